// ZIvoVodu: re-wrapping a set of whole logical lines at once, the long ones
// shared out to threads (see TSonEditWrap::RewrapLines).
#include "editor/SonEditWrap.h"

#include "editor/SonEdit.h"

#include "jtext/BigBytes.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// One line to re-wrap: its rows now, and the lengths of its new rows.
struct TLineCut {
  int first = 0, count = 0;
  std::size_t bytes = 0;
  std::vector<std::uint32_t> lens;
  bool failed = false; // too long, or no memory for the cut: the line is left to Rewrap
};

// The longest line copied whole to be cut on a thread.
constexpr std::size_t kMaxCopied = std::size_t{64} << 20;

} // namespace

// How a line is cut depends on that line and the measures alone, so the
// lines are measured side by side (the metrics serve several threads, as
// for a whole wrap); the rows are recut afterwards, from the last line up so
// that the rows of the lines before stay where they were noted.
void TSonEditWrap::RewrapLines(const std::vector<int> &lines) {
  if (lines.empty()) return;
  if (FEd.FAutoWrap && FWrapped && FWrapped->width != FEd.TextAreaWidth()) FWrapped.reset();
  const TSonLineIndex &index = FEd.FLineIndex;
  const int count = FEd.FLines.Count();
  std::vector<TLineCut> cuts(lines.size());
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TLineCut &c = cuts[i];
    c.first = std::min(index.FirstRowOfLine(lines[i]), count - 1);
    c.count = std::clamp(index.FirstRowOfLine(lines[i] + 1), c.first + 1, count) - c.first;
    c.bytes =
        static_cast<std::size_t>(index.OffsetOfRow(c.first + c.count) - index.OffsetOfRow(c.first));
    bytes += c.bytes;
  }
  const unsigned threads = WrapThreadsFor(bytes, static_cast<int>(lines.size()));
  const TSureFit sure = SureFit();
  std::atomic<std::size_t> nextLine{0};
  RunEach(threads, [&](std::size_t) {
    std::string joined;
    for (std::size_t i; (i = nextLine.fetch_add(1)) < cuts.size();) {
      TLineCut &c = cuts[i];
      if (c.bytes > kMaxCopied) {
        c.failed = true; // a line of that size is not copied: Rewrap streams it
        continue;
      }
      try {
        joined.clear();
        joined.reserve(c.bytes);
        for (int r = c.first; r < c.first + c.count; ++r)
          joined += FEd.FLines.Row(r);
        CutLine(joined, c.lens, sure);
        // The last row takes what the others leave.
        std::uint64_t cut = 0;
        for (const std::uint32_t len : c.lens)
          cut += len;
        c.lens.push_back(static_cast<std::uint32_t>(joined.size() - cut));
      } catch (...) {
        c.failed = true;
      }
    }
  });

  const std::int64_t caretAt = FEd.TextOffset(FEd.FCaret.Col, FEd.FCaret.Row);
  for (std::size_t i = cuts.size(); i-- > 0;) {
    const TLineCut &c = cuts[i];
    if (c.failed) {
      Rewrap(c.first, c.first + c.count - 1, false, true);
      continue;
    }
    // Soft rows hold no line end: only the last row of the line can end it.
    std::vector<std::uint8_t> ends(c.lens.size(), 0);
    ends.back() = TSonStrings::RowEndsLine(FEd.FLines.Row(c.first + c.count - 1)) ? 1 : 0;
    const int n = static_cast<int>(c.lens.size());
    FEd.FLines.RecutRows(c.first, c.count, c.lens.data(), n);
    FEd.FLineIndex.Replace(c.first, c.count, ends.data(), c.lens.data(), n);
  }
  FEd.PosAtOffset(caretAt, FEd.FCaret.Col, FEd.FCaret.Row);
  FEd.FCaret.AnchorRow = FEd.FCaret.SelEndRow = FEd.FCaret.Row;
  FEd.FCaret.AnchorCol = FEd.FCaret.SelEndCol = FEd.FCaret.Col;
  FEd.FCaret.X = FEd.XOfColumn(FEd.FCaret.Row, FEd.FCaret.Col) - FEd.FHorzOffset;
  FEd.SetGoal();
}
