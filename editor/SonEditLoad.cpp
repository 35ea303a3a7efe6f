#include "editor/SonEditLoad.h"

#include "editor/SonEdit.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::string_view kEndMarker = TSonStrings::EndMarker;

// Bulk loads reserve one slot per this many bytes: the slots a text of the
// usual short lines needs, and room in the address space for shorter ones.
constexpr std::size_t kBytesPerSlot = 28;

static_assert(std::endian::native == std::endian::little, "the byte scan reads words");

// Bytes equal to zero in `w`: the lowest set bit marks the first exactly
// (bits above it may be set for bytes that are not).
constexpr std::uint64_t ZeroBytes(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  return (w - kOnes) & ~w & (kOnes << 7);
}

// The first CR or NUL byte at or after p before end (end when there is
// none); `tab` says whether a tab comes before it. Eight bytes at a time:
// a row of the usual length is a few words.
const char *NextRowEnd(const char *p, const char *end, bool &tab) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  tab = false;
  for (std::uint64_t w; end - p >= 8; p += 8) {
    std::memcpy(&w, p, 8);
    const std::uint64_t stops = ZeroBytes(w) | ZeroBytes(w ^ (kOnes * '\r'));
    const std::uint64_t tabs = ZeroBytes(w ^ (kOnes * '\t'));
    if (stops != 0) {
      const int at = std::countr_zero(stops) / 8;
      tab = tab || (tabs != 0 && std::countr_zero(tabs) / 8 < at);
      return p + at;
    }
    tab = tab || tabs != 0;
  }
  for (; p < end && *p != '\r' && *p != '\0'; ++p)
    tab = tab || *p == '\t';
  return p;
}

} // namespace

std::string &TSonEditLoad::Begin(std::string &&text, std::size_t expected) {
  FOld = FEd.FLineIndex.TotalBytes();
  FEd.ResetState();
  FWrapLater = FEd.FWordWrap && FEd.FWrap.WaitsForSize();
  FWrap = FEd.FWordWrap && !FWrapLater;
  FEd.FWordWrap = false; // the rows are cut here, by the whole wrap's rule
  FEd.FLineIndex.Clear();
  const auto rows = static_cast<int>(
      std::min<std::size_t>(expected / kBytesPerSlot + 64, TSonStrings::MaxListSize));
  FBegun = true;
  FCutEnd = 0;
  return FEd.FLines.BeginGrowing(std::move(text), rows);
}

std::string &TSonEditLoad::Text() {
  return FEd.FLines.Growing();
}

const std::string &TSonEditLoad::Text() const {
  return FEd.FLines.Growing();
}

// The rows of [from, to) of the text at `base`, each given to `add` as its
// offset and length (a line wrapped into several rows gives each); stops
// before a row whose end is not all there. Returns where the rows end.
// Taken afresh for each stretch: the metrics' bounds may have become known
// meanwhile (MeasureBounds), and cut what they cut, only faster.
TSonEditWrap::TSureFit TSonEditLoad::Sure() const {
  return FWrap ? FEd.FWrap.SureFit() : TSonEditWrap::TSureFit{};
}

void TSonEditLoad::MeasureBounds() const {
  if (FWrap && FEd.FAutoWrap) FEd.FHost.Metrics().MeasureWidthBounds();
}

template <typename Add>
std::size_t TSonEditLoad::Rows(const char *base, std::size_t from, std::size_t to,
                               std::vector<std::uint32_t> &lens, Add &&add) const {
  const TSonEditWrap::TSureFit sure = Sure();
  const char *p = base + from;
  const char *end = base + to;
  while (p < end) {
    bool tab = false;
    const char *stop = NextRowEnd(p, end, tab);
    if (end - stop < 2) break; // the row's end is not all there yet
    auto offset = static_cast<std::size_t>(p - base);
    auto len = static_cast<std::size_t>(stop + 2 - p);
    p = stop + 2;
    if (!FWrap) {
      add(offset, len);
      continue;
    }
    lens.clear();
    const int pieces = FEd.FWrap.CutLine(std::string_view(base + offset, len), lens, sure, !tab);
    for (int k = 0; k + 1 < pieces; ++k) {
      const std::uint32_t n = lens[static_cast<std::size_t>(k)];
      add(offset, std::size_t{n});
      offset += n;
      len -= n;
    }
    add(offset, len);
  }
  return static_cast<std::size_t>(p - base);
}

std::size_t TSonEditLoad::Cut(std::size_t to) {
  const std::string &text = Text();
  to = std::min(to, text.size());
  if (FCutEnd == 0 && (to == 0 || text[0] == '\0')) return 0;
  if (to <= FCutEnd) return FCutEnd;
  FCutEnd = Rows(text.data(), FCutEnd, to, FLens,
                 [this](std::size_t offset, std::size_t len) { AddPiece(offset, len); });
  return FCutEnd;
}

void TSonEditLoad::CutRange(std::size_t from, std::size_t to,
                            std::vector<std::size_t> &ends) const {
  std::vector<std::uint32_t> lens;
  Rows(Text().data(), from, to, lens,
       [&](std::size_t offset, std::size_t len) { ends.push_back(offset + len); });
}

void TSonEditLoad::Take(const std::vector<std::size_t> &ends) {
  for (const std::size_t end : ends) {
    AddPiece(FCutEnd, end - FCutEnd);
    FCutEnd = end;
  }
}

void TSonEditLoad::AddPiece(std::size_t offset, std::size_t len) {
  FEd.FLines.AppendSlice(offset, len);
  const std::string_view row(Text().data() + offset, len);
  FEd.FLineIndex.Append(TSonStrings::RowEndsLine(row), static_cast<std::uint32_t>(len));
}

// The end as SetTextGiven makes it: a text that is empty or starts with a NUL
// byte is the marker alone; a final NUL gets its partner; otherwise the
// marker is added (a last row ending in CR takes a NUL and the marker gets
// a row of its own).
void TSonEditLoad::End() {
  std::string &text = Text();
  if (FCutEnd == 0 && (text.empty() || text.front() == '\0')) {
    text.assign(kEndMarker);
  } else if (text.back() == '\0') {
    if (text.size() < 2 || text[text.size() - 2] != '\0') text.push_back('\0');
  } else {
    text.append(kEndMarker);
  }
  Cut(text.size());
  if (FCutEnd < text.size()) {
    // A final CR or NUL whose partner would lie past the end pairs with a
    // zero, as in SetTextGiven.
    text.push_back('\0');
    Cut(text.size());
  }
  FEd.FLines.EndGrowing();
  FEd.FLineIndex.EndAppend();
  if (FWrap) {
    FEd.FWrap.NoteWrappedWhileLoading();
  } else if (FWrapLater) {
    FEd.FWrap.WrapAll(); // notes that the wrap waits for the width
  }
  FBegun = false;
  FEd.NotifyReset(FOld);
  FEd.ShowNewRows();
}
