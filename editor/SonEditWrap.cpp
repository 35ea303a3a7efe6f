// ZIvoVodu: word wrap. The row fit, splitting logical lines into rows,
// wrapping and unwrapping the whole text, the local re-wrap after an edit and
// the conversion of positions between rows and logical lines.
#include "editor/SonEditWrap.h"

#include "editor/SonEdit.h"

#include "editor/SonEditViewRules.h"

#include "jtext/BigBytes.h"
#include "jtext/jconvert.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

// ---- measures -------------------------------------------------------------------

namespace {

// Buffers the row fit reuses, so that fitting a row allocates nothing once
// they have grown to a row's length.
std::vector<int> &WidthScratch() {
  thread_local std::vector<int> widths;
  return widths;
}
std::vector<int> &ColumnScratch() {
  thread_local std::vector<int> cols;
  return cols;
}
std::string &ExpandScratch() {
  thread_local std::string expanded;
  return expanded;
}

// Whether the bytes are all one-byte characters a row may end after: no
// tab, CR or NUL and (unless every byte is a character of its own) only
// ASCII. A row of Column such bytes is the usual row of a long line. Sixteen
// bytes at a time, the last sixteen overlapping the ones before.
bool PlainBytes(std::string_view s, bool singleByte) {
  using Bytes = unsigned char __attribute__((vector_size(16)));
  const auto bad = [&](const char *p) {
    Bytes v;
    std::memcpy(&v, p, sizeof v);
    const Bytes high = singleByte ? Bytes{} : v & 0x80;
    return (Bytes)(v == 0) | (Bytes)(v == '\t') | (Bytes)(v == '\r') | high;
  };
  const auto none = [](Bytes v) {
    std::uint64_t halves[2];
    std::memcpy(halves, &v, sizeof halves);
    return (halves[0] | halves[1]) == 0;
  };
  if (s.size() < sizeof(Bytes)) {
    char tail[sizeof(Bytes)];
    std::memset(tail, 'a', sizeof tail);
    std::memcpy(tail, s.data(), s.size());
    return none(bad(tail));
  }
  // Japanese text fails in the first sixteen bytes: the test stops there.
  for (std::size_t i = 0; i + sizeof(Bytes) <= s.size(); i += sizeof(Bytes))
    if (!none(bad(s.data() + i))) return false;
  return none(bad(s.data() + s.size() - sizeof(Bytes)));
}

// How many bytes at the start of `s` are PlainBytes, in steps of sixteen
// (a few plain bytes before the first that is not may be left out).
std::size_t PlainPrefix(std::string_view s, bool singleByte) {
  constexpr std::size_t kStep = 16;
  std::size_t i = 0;
  for (; i + 64 * kStep <= s.size(); i += 64 * kStep)
    if (!PlainBytes(s.substr(i, 64 * kStep), singleByte)) break;
  for (; i + kStep <= s.size(); i += kStep)
    if (!PlainBytes(s.substr(i, kStep), singleByte)) return i;
  return i;
}

} // namespace

int TSonEditWrap::ExpandedLength(std::string_view s) const {
  return ::ExpandedLength(s, FEd.FTabCount);
}

std::string TSonEditWrap::ExpandTabs(std::string_view s) const {
  return ::ExpandTabs(s, FEd.FTabCount);
}

// Bytes of `s` that fit in the pixel width of the text area, by halving the
// step instead of measuring every prefix, starting from as many bytes as
// average characters fill the area.
int TSonEditWrap::PixelFit(std::string_view s) const {
  const plat::TextMetrics &m = FEd.FHost.Metrics();
  const int area = FEd.TextAreaWidth();
  const int len = static_cast<int>(s.size());
  int n = std::min(len, area / std::max(1, m.AverageCharWidth()));
  int step = n / 2;
  enum { None, Grow, Shrink } last = None;
  while (step > 0 && n < len) {
    const int w = m.TextWidth(s.substr(0, n));
    if (w < area) {
      if (last == Shrink) step /= 2;
      n = std::min(len, n + step);
      last = Grow;
    } else if (w <= area) {
      break;
    } else {
      if (last == Grow) step /= 2;
      if (n - step < 1) {
        if (n == 1) break;
        step = n - 1;
      }
      n -= step;
      last = Shrink;
    }
  }
  return n;
}

int TSonEditWrap::RowFit(std::string_view rest) const {
  const int len = static_cast<int>(rest.size());
  int n = std::min(len, FEd.FColumn);
  if (!FEd.FAutoWrap) {
    if (std::memchr(rest.data(), '\t', static_cast<std::size_t>(n)) == nullptr)
      return n; // without tabs every byte is one column
    // The longest prefix of at most n bytes whose tab-expanded length stays
    // within Column (the expanded length only grows with the prefix).
    int cols = 0;
    int k = 0;
    for (; k < n; ++k) {
      const int add = rest[k] == '\t' ? TabAdvance(cols, FEd.FTabCount) : 1;
      if (cols + add > FEd.FColumn) break;
      cols += add;
    }
    return k;
  }
  const plat::TextMetrics &m = FEd.FHost.Metrics();
  const int area = FEd.TextAreaWidth();
  const int minWidth = 10 * m.AverageCharWidth();
  const int columnFit = n;
  const int firstWidth = m.TextWidth(rest.substr(0, n));
  if (firstWidth > area && area > minWidth) n = PixelFit(rest);
  // Only the first Column bytes can stay within Column columns.
  n = std::min(n, columnFit);
  const auto tooWide = [&](int w) { return w > area && w > minWidth; };
  const std::string_view head = rest.substr(0, n);
  std::vector<int> &widths = WidthScratch();
  if (std::memchr(head.data(), '\t', head.size()) == nullptr) {
    if (n == columnFit && !tooWide(firstWidth)) return n; // the usual row: it fits
    widths.resize(head.size() + 1);
    m.ExactPrefixWidths(head, widths.data());
    while (n > 0 && tooWide(widths[n]))
      --n;
    return n;
  }
  // With tabs: the expansion of every shorter prefix is a prefix of the
  // expansion of `head`, so one expansion and one pass of widths measure
  // them all. cols[k] is the expanded length of the first k bytes.
  std::string &expanded = ExpandScratch();
  std::vector<int> &cols = ColumnScratch();
  expanded.clear();
  cols.assign(1, 0);
  for (char c : head) {
    if (c == '\t')
      expanded.append(
          static_cast<std::size_t>(TabAdvance(static_cast<int>(expanded.size()), FEd.FTabCount)),
          ' ');
    else
      expanded.push_back(c);
    cols.push_back(static_cast<int>(expanded.size()));
  }
  widths.resize(expanded.size() + 1);
  m.ExactPrefixWidths(expanded, widths.data());
  while (n > 0 && (cols[n] > FEd.FColumn || tooWide(widths[cols[n]])))
    --n;
  return n;
}

// Length of the next row cut from `rest`, the rest of a logical line
// (terminator included when `whole`; else only a long enough beginning).
// `lastRow` tells whether that row ends the logical line.
int TSonEditWrap::NextRowLength(std::string_view rest, bool whole, bool &lastRow) const {
  int j = RowFit(rest);
  const int len = static_cast<int>(rest.size());
  const int limit = whole ? (TSonStrings::RowEndsLine(rest) ? len - 1 : len) : len + 1;
  lastRow = j >= limit;
  if (lastRow) return len;
  if (j > 0 && (rest[j - 1] == '\r' || rest[j - 1] == '\0'))
    --j; // a line-end or end-of-text pair is never split
  if (j > 0 && FEd.ByteKind(rest, j - 1) == bkLead)
    --j; // a double-byte character moves whole to the next row
  if (j <= 0) {
    // Nothing fits (a pixel fit narrower than one character): the row takes
    // one character so that splitting always goes on.
    j = FEd.ByteKind(rest, 0) == bkLead && len > 1 ? 2 : 1;
  }
  return j;
}

bool TSonEditWrap::FitsOneRow(std::string_view line) const {
  if (!FEd.FAutoWrap && static_cast<int>(line.size()) <= FEd.FColumn &&
      line.find('\t') == std::string_view::npos)
    return true;
  bool last = false;
  NextRowLength(line, true, last);
  return last;
}

// ---- whole text -------------------------------------------------------------------

unsigned TSonEditWrap::WrapThreadsFor(std::size_t bytes, int lines) const {
  const unsigned threads = FThreads ? FThreads : ThreadsFor(bytes);
  return static_cast<unsigned>(std::clamp<long long>(threads, 1, std::max(lines, 1)));
}

TSonEditWrap::TSureFit TSonEditWrap::SureFit() const {
  TSureFit sure;
  if (!FEd.FAutoWrap) {
    sure.On = true;
    return sure;
  }
  sure.Bounds = FEd.FHost.Metrics().WidthBounds();
  sure.On = sure.Bounds != nullptr;
  // Bytes whose bounds sum to at most the area are at most that wide, and
  // so is their width in whole pixels, rounded.
  if (sure.On) sure.Budget = std::int64_t{FEd.TextAreaWidth()} * 64 - sure.Bounds->Extra;
  return sure;
}

int TSonEditWrap::CutLine(std::string_view line, std::vector<std::uint32_t> &lens,
                          const TSureFit &sure, bool tabFree) const {
  if (sure.On && SurelyOneRow(line, sure, tabFree)) return 1;
  // The first row's fit tells whether the line fits; a line that does not
  // goes on from that first row.
  bool last = !FEd.FAutoWrap && FitsOneRow(line);
  const int first = last ? 0 : NextRowLength(line, true, last);
  if (last) return 1;
  lens.push_back(static_cast<std::uint32_t>(first));
  std::string_view rest = line.substr(static_cast<std::size_t>(first));
  int pieces = 2;
  for (;; ++pieces) {
    const int j = NextRowLength(rest, true, last);
    if (last) return pieces;
    lens.push_back(static_cast<std::uint32_t>(j));
    rest.remove_prefix(static_cast<std::size_t>(j));
  }
}

// What NextRowLength finds for a row that fits, without measuring: the
// first Column bytes reach the line's terminator (whose LF may hang over),
// hold no tab and, wrapped by the width, their bounds fit the area.
bool TSonEditWrap::SurelyOneRow(std::string_view line, const TSureFit &sure, bool tabFree) const {
  const std::size_t n = std::min<std::size_t>(line.size(), static_cast<std::size_t>(FEd.FColumn));
  const std::size_t limit = line.size() - (TSonStrings::RowEndsLine(line) ? 1 : 0);
  if (n < limit || (!tabFree && std::memchr(line.data(), '\t', n) != nullptr)) return false;
  if (!sure.Bounds) return true;
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < n; ++i)
    sum += sure.Bounds->PerByte[static_cast<unsigned char>(line[i])];
  return sum <= sure.Budget;
}

// Notes where the lines [from, to) (each a whole row) are cut: only the
// lines that need more than one row, with the lengths of their rows.
void TSonEditWrap::WrapLines(int from, int to, const TSureFit &sure, TSonStrings::TRowCuts &cuts,
                             int &done) const {
  for (int i = from; i < to; ++i, ++done) {
    const std::size_t mark = cuts.lens.size();
    try {
      const int pieces = CutLine(FEd.FLines.Row(i), cuts.lens, sure);
      if (pieces == 1) continue;
      cuts.pieces.push_back(pieces);
      cuts.rows.push_back(i);
    } catch (...) {
      cuts.lens.resize(mark);
      cuts.pieces.resize(cuts.rows.size());
      throw;
    }
  }
}

TSonEditWrap::TMeasuredFont TSonEditWrap::MeasuredFont(const TSonEditFont &font) {
  return {font.Name, font.PixelHeight(), font.Bold, font.Italic};
}

TSonEditWrap::TBasis TSonEditWrap::BasisNow() const {
  std::optional<TMeasuredFont> font;
  if (FEd.FAppliedFont) font = MeasuredFont(*FEd.FAppliedFont);
  return {FEd.FAutoWrap,      FEd.FColumn,     FEd.FTabCount,
          FEd.SingleByteMode, std::move(font), FEd.FAutoWrap ? FEd.TextAreaWidth() : -1,
          FEd.FCharWidth};
}

void TSonEditWrap::NoteWholeWrap() {
  FWrapped = BasisNow();
  ++FWholeWraps;
}

void TSonEditWrap::NoteWrappedWhileLoading() {
  FEd.FWordWrap = true;
  NoteWholeWrap();
}

// Every row holds a whole logical line, and how a line is cut depends on
// that line and the measures alone: stretches of lines are measured on
// several threads (the metrics prepared for it) and give the cuts one
// thread gives. The rows are then cut in place: pieces of a row that is a
// slice of the loaded text are slices too.
void TSonEditWrap::WrapAll() {
  if (WaitsForSize()) {
    // The rows stay whole lines until the real width is known.
    FEd.FWordWrap = true;
    FWrapped.reset();
    FEd.FReflowPending = true;
    FEd.NormalizeCaret();
    return;
  }
  const int n = FEd.FLines.Count();
  const unsigned threads = WrapThreadsFor(static_cast<std::size_t>(FEd.FLineIndex.TotalBytes()), n);
  auto firstLine = [&](std::size_t k) {
    return static_cast<int>(static_cast<long long>(n) * static_cast<long long>(k) / threads);
  };
  const TSureFit sure = SureFit();
  std::vector<TSonStrings::TRowCuts> parts(threads);
  std::vector<int> done(threads, 0);
  std::vector<std::uint8_t> failed(threads, 0);
  RunEach(threads, [&](std::size_t k) {
    try {
      WrapLines(firstLine(k), firstLine(k + 1), sure, parts[k], done[k]);
    } catch (...) {
      failed[k] = 1;
    }
  });
  bool ok = std::find(failed.begin(), failed.end(), 1) == failed.end();
  bool cut = false;
  for (const auto &part : parts)
    cut = cut || !part.rows.empty();
  FEd.FWordWrap = true;
  if (ok && !cut) {
    // Every line fits in one row: the rows and their index stay as they are.
    NoteWholeWrap();
    FEd.FCaret.SelEndCol = FEd.FCaret.Col;
    FEd.FCaret.SelEndRow = FEd.FCaret.Row;
    FEd.NormalizeCaret();
    return;
  }
  try {
    FEd.FLines.SplitRows(parts);
  } catch (...) {
    ok = false; // the rows stay as they were
  }
  FEd.RebuildIndex();
  if (!ok) {
    // The lines measured so far are wrapped, the rest stay whole.
    FEd.FHost.ShowErrorBox("Error:OC004");
    FEd.NormalizeCaret();
    return;
  }
  NoteWholeWrap();
  FEd.ToRowPos(FEd.FCaret.Col, FEd.FCaret.Row);
  FEd.ToRowPos(FEd.FCaret.AnchorCol, FEd.FCaret.AnchorRow);
  FEd.FCaret.SelEndCol = FEd.FCaret.Col;
  FEd.FCaret.SelEndRow = FEd.FCaret.Row;
  FEd.NormalizeCaret();
}

// The rows of each logical line are joined in place: rows cut from one
// slice of the loaded text join into that slice again.
void TSonEditWrap::UnwrapAll() {
  FWrapped.reset();
  FEd.ToLogicalPos(FEd.FCaret.Col, FEd.FCaret.Row);
  FEd.ToLogicalPos(FEd.FCaret.AnchorCol, FEd.FCaret.AnchorRow);
  FEd.FCaret.SelEndCol = FEd.FCaret.Col;
  FEd.FCaret.SelEndRow = FEd.FCaret.Row;
  if (FEd.FLineIndex.LineEndCount() == FEd.FLines.Count()) {
    FEd.FWordWrap = false; // no soft rows: every row is already a whole line
    return;
  }
  FEd.FWordWrap = false;
  try {
    FEd.FLines.JoinRows([&](int row) { return FEd.FLineIndex.EndsLine(row); });
  } catch (...) {
    FEd.RebuildIndex();
    FEd.FHost.ShowErrorBox("Error:OC004");
    FEd.FCaret.Row = FEd.FCaret.Col = FEd.FCaret.AnchorRow = FEd.FCaret.AnchorCol =
        FEd.FCaret.SelEndRow = FEd.FCaret.SelEndCol = 0;
    return;
  }
  FEd.RebuildIndex();
}

void TSonEditWrap::AfterWholeWrap(bool repaint) {
  FEd.FHorzOffset = 0;
  FEd.FCaret.X = FEd.XOfColumn(FEd.FCaret.Row, FEd.FCaret.Col);
  const bool scrolled = FEd.ScrollCaretIntoView(0);
  if (repaint && !scrolled) {
    FEd.UpdateScrollBars();
    FEd.FHost.InvalidateAll();
  }
  FEd.UpdateCaret();
}

// ---- re-wrap after an edit ----------------------------------------------------------

namespace {

// The re-wrap's lists, kept from one edit to the next: an edit in a long
// logical line goes through every row after it, and lists grown afresh for
// each keystroke would cost more than the rows.
struct TRewrapScratch {
  std::vector<std::uint8_t> newEnds;
  std::vector<std::uint32_t> newLens;
  std::vector<std::int64_t> oldStarts;
  std::string pend;
  void Clear() {
    newEnds.clear();
    newLens.clear();
    oldStarts.clear();
    pend.clear();
  }
};

constexpr int kRunRetryRows = 32;

TRewrapScratch &RewrapScratch() {
  thread_local TRewrapScratch scratch;
  return scratch;
}

} // namespace

void TSonEditWrap::Rewrap(int first, int last, bool show, bool rowsMoved) {
  // Rows cut for another width than the whole wrap's: a later size of that
  // width must wrap again.
  if (FEd.FAutoWrap && FWrapped && FWrapped->width != FEd.TextAreaWidth()) FWrapped.reset();
  const int count = FEd.FLines.Count();
  first = std::clamp(first, 0, count - 1);
  last = std::clamp(last, first, count - 1);
  int start = first;
  if (start > 0 && !FEd.FLineIndex.EndsLine(start - 1)) --start; // that row may take text back
  const bool caretInside = FEd.FCaret.Row >= start;
  const std::int64_t caretAt = FEd.FLineIndex.OffsetOfRow(FEd.FCaret.Row) + FEd.FCaret.Col;

  // The loop notes the new rows' lengths; the rows are cut at the end.
  TRewrapScratch &scratch = RewrapScratch();
  scratch.Clear();
  std::vector<std::uint8_t> &newEnds = scratch.newEnds;
  std::vector<std::uint32_t> &newLens = scratch.newLens;
  std::vector<std::int64_t> &oldStarts = scratch.oldStarts; // start offset of each pulled old row
  std::string &pend = scratch.pend; // pulled text; from `pos` on not yet cut into rows
  std::size_t pos = 0;
  std::size_t plainFrom = 0; // pend is PlainBytes from here to its end
  bool pendEnds = false;     // pend reaches the end of its logical line
  int next = start;          // next old row to pull
  std::int64_t pulled = 0;   // bytes pulled, from the start row on
  std::int64_t cut = 0;      // bytes cut into new rows
  // Once a new row ends where an old row after `last` starts, the old rows
  // from there on are what a new split gives: the re-wrap stops there.
  std::size_t mark = 0; // first pulled old row starting at or after `cut`
  const int columns = FEd.FAutoWrap ? FEd.TextAreaWidth() / std::max(1, FEd.FCharWidth) : 0;
  std::size_t want = static_cast<std::size_t>(2 * std::max(FEd.FColumn, columns) + 64);
  int stop = count;
  // The step over a long plain run is tried at the start and then once every
  // few rows pulled: an edit in short lines pulls only a row or two.
  int runTried = start - kRunRetryRows;
  for (;;) {
    if (!FEd.FAutoWrap && !pendEnds && pos >= plainFrom && next < count &&
        next - runTried >= kRunRetryRows) {
      runTried = next;
      if (RewrapRun(start, last, next, pulled, cut, mark, stop, pend, pos)) {
        plainFrom = 0;
        if (stop < count) break;
      }
    }
    while (!pendEnds && pend.size() - pos < want && next < count) {
      if (pos > 4096) {
        pend.erase(0, pos);
        plainFrom -= std::min(plainFrom, pos);
        pos = 0;
      }
      const std::string_view r = FEd.FLines.Row(next);
      oldStarts.push_back(pulled);
      pend += r;
      if (!PlainBytes(r, FEd.SingleByteMode)) plainFrom = pend.size();
      pulled += static_cast<std::int64_t>(r.size());
      pendEnds = TSonStrings::RowEndsLine(r);
      ++next;
    }
    const std::string_view rest = std::string_view(pend).substr(pos);
    if (rest.empty()) {
      stop = next;
      break;
    }
    const bool whole = pendEnds || next >= count;
    bool lastRow = false;
    // Column plain bytes with more after them are a row: what the row fit
    // gives them, found without measuring.
    const int j = !FEd.FAutoWrap && pos >= plainFrom &&
                          rest.size() >= static_cast<std::size_t>(FEd.FColumn) + 4
                      ? FEd.FColumn
                      : NextRowLength(rest, whole, lastRow);
    if (!whole && static_cast<std::size_t>(j) + 4 > rest.size()) {
      want *= 2; // the fit reached the end of what was pulled: pull more
      continue;
    }
    newEnds.push_back(lastRow && TSonStrings::RowEndsLine(rest) ? 1 : 0); // soft rows hold no CR
    newLens.push_back(static_cast<std::uint32_t>(j));
    pos += j;
    cut += j;
    if (lastRow) {
      pendEnds = false;
      pend.clear();
      pos = plainFrom = 0;
      if (next > last) {
        stop = next;
        break;
      }
      continue;
    }
    while (mark < oldStarts.size() && oldStarts[mark] < cut)
      ++mark;
    if (mark < oldStarts.size() && oldStarts[mark] == cut &&
        start + static_cast<int>(mark) > last) {
      stop = start + static_cast<int>(mark);
      break;
    }
  }
  const int newCount = static_cast<int>(newLens.size());
  const int oldCount = stop - start;
  // The text is the same, only its row boundaries moved: the store cuts the
  // rows anew in place (rows within a run of slices stay slices, no byte
  // moving), and the index takes the new rows. (Every row is replaced, even
  // one whose length stayed: its bytes changed, and the index keeps per-row
  // counts of them.)
  FEd.FLines.RecutRows(start, oldCount, newLens.data(), newCount);
  FEd.FLineIndex.Replace(start, oldCount, newEnds.data(), newLens.data(), newCount);
  if (caretInside) {
    const int row = std::min(FEd.FLineIndex.RowAtOffset(caretAt), FEd.FLines.Count() - 1);
    FEd.FCaret.Row = row;
    FEd.FCaret.Col = static_cast<int>(caretAt - FEd.FLineIndex.OffsetOfRow(row));
  }
  FEd.FCaret.AnchorRow = FEd.FCaret.SelEndRow = FEd.FCaret.Row;
  FEd.FCaret.AnchorCol = FEd.FCaret.SelEndCol = FEd.FCaret.Col;
  FEd.FCaret.X = FEd.XOfColumn(FEd.FCaret.Row, FEd.FCaret.Col) - FEd.FHorzOffset;
  FEd.SetGoal();
  if (show) ShowRewrap(first, start, newCount, rowsMoved || newCount != oldCount);
}

// The re-wrap's step over a long run of plain rows: while the rows from
// `next` on are slices lying one after another in the arena and hold only
// plain bytes, the new rows are Column bytes each (what the row fit gives,
// as in the loop) and are noted without pulling the old rows' bytes into
// `pend`; only the bytes left over, fewer than a row and its look-ahead,
// go there. The old rows' starts and the early stop are as in the loop.
// False when there is no such run (nothing changed).
bool TSonEditWrap::RewrapRun(int start, int last, int &next, std::int64_t &pulled,
                             std::int64_t &cut, std::size_t &mark, int &stop, std::string &pend,
                             std::size_t &pos) {
  constexpr int kMinRows = 64; // a shorter run goes through the loop
  // A row that ends its line holds a CR or NUL: no plain run starts there
  // (the usual case of an edit in short lines).
  if (TSonStrings::RowEndsLine(FEd.FLines.Row(next))) return false;
  TRewrapScratch &scratch = RewrapScratch();
  std::vector<std::int64_t> &oldStarts = scratch.oldStarts;
  const std::size_t before = oldStarts.size();
  const std::size_t column = static_cast<std::size_t>(FEd.FColumn);
  std::size_t offset = 0;
  // First a cheap look at the next rows: slices in a row, and plain.
  const std::string_view probe =
      FEd.FLines.SliceRun(next, next + kMinRows, pulled, oldStarts, offset);
  const bool enoughRows = oldStarts.size() - before == static_cast<std::size_t>(kMinRows);
  oldStarts.resize(before);
  if (!enoughRows ||
      PlainPrefix(probe, FEd.SingleByteMode) < std::min(probe.size(), 2 * column + 64))
    return false;
  // The run goes no further than the logical line.
  const int limit = FEd.FLineIndex.FirstRowOfLine(FEd.FLineIndex.LineEndsBefore(next) + 1);
  const std::string_view run = FEd.FLines.SliceRun(next, limit, pulled, oldStarts, offset);
  const int runRows = static_cast<int>(oldStarts.size() - before);
  const std::size_t plain = runRows < kMinRows ? 0 : KnownPlainPrefix(run, offset);
  // The old rows wholly within the plain bytes: those whose end (the next
  // row's start, or the run's end) is at most `plain`.
  const auto starts = oldStarts.begin() + static_cast<std::ptrdiff_t>(before);
  const int startsIn = static_cast<int>(
      std::upper_bound(starts, oldStarts.end(), pulled + static_cast<std::int64_t>(plain)) -
      starts);
  const int rows = run.size() <= plain ? runRows : std::max(0, startsIn - 1);
  const std::size_t taken =
      rows == runRows ? run.size() : static_cast<std::size_t>(starts[rows] - pulled);
  if (taken < column + 4) { // the bytes left over must come from the run
    oldStarts.resize(before);
    return false;
  }
  oldStarts.resize(before + static_cast<std::size_t>(rows));
  const std::size_t total = pend.size() - pos + taken;
  const std::size_t made = (total - column - 4) / column + 1;
  const std::size_t left = total - made * column; // fewer than a row and its look-ahead
  pend.assign(run.substr(taken - left, left));
  pos = 0;
  next += rows;
  pulled += static_cast<std::int64_t>(taken);
  for (std::size_t k = 0; k < made; ++k) {
    scratch.newEnds.push_back(0);
    scratch.newLens.push_back(static_cast<std::uint32_t>(column));
    cut += FEd.FColumn;
    while (mark < oldStarts.size() && oldStarts[mark] < cut)
      ++mark;
    if (mark < oldStarts.size() && oldStarts[mark] == cut &&
        start + static_cast<int>(mark) > last) {
      stop = start + static_cast<int>(mark);
      return true;
    }
  }
  return true;
}

// PlainPrefix of a run of arena bytes at `offset`. The arena's bytes never
// change, so the stretch of it found plain last time is not looked at again:
// typing in a long line re-wraps nearly the same run at every key.
std::size_t TSonEditWrap::KnownPlainPrefix(std::string_view run, std::size_t offset) {
  TPlainSpan &known = FPlainKnown;
  const std::uint64_t arena = FEd.FLines.ArenaId();
  // Typing moves the run's start back a byte at a time.
  if (known.arena == arena && known.singleByte == FEd.SingleByteMode && offset < known.from &&
      known.from - offset <= run.size() &&
      PlainBytes(run.substr(0, known.from - offset), FEd.SingleByteMode))
    known.from = offset;
  if (known.arena != arena || known.singleByte != FEd.SingleByteMode || offset < known.from ||
      offset > known.to)
    known = TPlainSpan{arena, FEd.SingleByteMode, offset, offset};
  std::size_t plain = std::min(run.size(), known.to - offset);
  if (plain == known.to - offset && plain < run.size()) {
    plain += PlainPrefix(run.substr(plain), FEd.SingleByteMode);
    known.to = offset + plain;
  }
  return plain;
}

// After a re-wrap from `start`: the caret into view, one more scroll when it
// moved down into the page's lower margin, and the changed rows repainted:
// the `newCount` rewritten rows, or everything to the bottom of the page
// when the rows below moved.
void TSonEditWrap::ShowRewrap(int first, int start, int newCount, bool rowsMoved) {
  const bool scrolled = FEd.ScrollCaretIntoView(0);
  const int moved = FEd.FCaret.Row - first;
  const int rpp = FEd.RowsPerPage();
  if (!scrolled && moved > 0 && FEd.FCaret.Row >= FEd.FTopRow + rpp - FEd.PageMarginRows() &&
      FEd.FCaret.Row < FEd.FTopRow + rpp) {
    const int top = std::min(FEd.MaxTopRow(), FEd.FTopRow + moved);
    if (top != FEd.FTopRow) {
      FEd.FTopRow = top;
      FEd.FHost.InvalidateAll();
    }
  }
  FEd.UpdateScrollBars();
  if (!scrolled) FEd.InvalidateRows(start, rowsMoved ? -1 : start + newCount - 1);
  FEd.UpdateCaret();
}

bool TSonEditWrap::WaitsForSize() const {
  return FSizePending && FEd.FAutoWrap;
}
