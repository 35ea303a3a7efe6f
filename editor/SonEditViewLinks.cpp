#include "editor/SonEditViewLinks.h"

#include "editor/Sonstrings.h"
#include "plat/CodePage.h"

#include <algorithm>
#include <string>

namespace {

unsigned char At(std::string_view s, int i) {
  return static_cast<unsigned char>(s[i]);
}

bool IsLead(std::string_view s, int i, bool singleByte) {
  return !singleByte && plat::IsSjisLeadByte(At(s, i));
}

// A byte that ends a URL (besides the bytes of a double-byte character).
bool EndsUrl(unsigned char b) {
  switch (b) {
  case 0x09:
  case 0x20:
  case 0x22:
  case 0x3C:
  case 0x3E:
  case 0x5B:
  case 0x5C:
  case 0x5D:
  case 0x60:
  case 0x7B:
  case 0x7C:
  case 0x7D:
    return true;
  default:
    return false;
  }
}

// A byte that ends a tag reference after its first ".".
bool EndsTag(unsigned char b) {
  switch (b) {
  case 0x09:
  case 0x22:
  case 0x2A:
  case 0x2C:
  case 0x2F:
  case 0x3A:
  case 0x3B:
  case 0x3C:
  case 0x3E:
  case 0x3F:
  case 0x7C:
    return true;
  default:
    return false;
  }
}

// The row's text with ASCII letters lowered; for a soft row the first bytes
// of the next row follow, so that a prefix split by the row end is found.
std::string LoweredForPrefixes(std::string_view text, std::string_view next, bool soft) {
  std::string s(text);
  if (soft) s.append(next.substr(0, 6));
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool StartsUrl(std::string_view s) {
  for (std::string_view prefix : {"http://", "https:/", "mailto:", "mail:"})
    if (s.starts_with(prefix)) return true;
  return false;
}

struct RowScan {
  std::string_view text; // without terminator
  bool soft;
  bool singleByte;
  std::vector<TLinkSpan> *spans;

  int Len() const { return static_cast<int>(text.size()); }

  int UrlEnd(int p) const {
    while (p < Len() && !IsLead(text, p, singleByte) && !EndsUrl(At(text, p)))
      ++p;
    return p;
  }
  int TagRestEnd(int p) const {
    while (p < Len() && !EndsTag(At(text, p)))
      p += IsLead(text, p, singleByte) && p + 1 < Len() ? 2 : 1;
    return p;
  }
  // Adds [begin, end); tells whether the link runs on into the next row.
  bool Add(int begin, int end) const {
    if (end > begin) spans->push_back({begin, end});
    return end >= Len() && soft;
  }
  // A tag reference from `begin`, scanning from `from` in `phase`; returns
  // the open state after it and sets `end`.
  TLinkState Tag(int begin, int from, TLinkState phase, int *end) const {
    int p = from;
    if (phase == TLinkState::TagName) {
      const auto dot = text.find('.', std::min<std::size_t>(p, text.size()));
      if (dot == std::string_view::npos) {
        *end = Len();
        return Add(begin, Len()) ? TLinkState::TagName : TLinkState::None;
      }
      p = static_cast<int>(dot);
    }
    *end = TagRestEnd(p);
    return Add(begin, *end) ? TLinkState::TagRest : TLinkState::None;
  }
};

} // namespace

TLinkState ScanRowLinks(std::string_view row, std::string_view next, TLinkState open,
                        bool singleByte, std::vector<TLinkSpan> *spans) {
  const bool soft = !TSonStrings::RowEndsLine(row);
  const RowScan scan{soft ? row : row.substr(0, row.size() - 2), soft, singleByte, spans};
  if (scan.Len() == 0) return TLinkState::None; // a bare line end ends any link

  int p = 0;
  if (open == TLinkState::Url) {
    p = scan.UrlEnd(0);
    if (scan.Add(0, p)) return TLinkState::Url;
  } else if (open != TLinkState::None) {
    const TLinkState after = scan.Tag(0, 0, open, &p);
    if (after != TLinkState::None) return after;
  }

  const std::string lowered = LoweredForPrefixes(scan.text, next, soft);
  const std::string_view low(lowered);
  while (p < scan.Len()) {
    if (IsLead(scan.text, p, singleByte)) {
      p += 2;
    } else if (StartsUrl(low.substr(p))) {
      const int end = std::max(scan.UrlEnd(p), p + 1);
      if (scan.Add(p, end)) return TLinkState::Url;
      p = end;
    } else if (low.substr(p).starts_with("tag:")) {
      int end = 0;
      const TLinkState after = scan.Tag(p, p + 4, TLinkState::TagName, &end);
      if (after != TLinkState::None) return after;
      p = std::max(end, p + 1);
    } else {
      ++p;
    }
  }
  return TLinkState::None;
}

TLinkState LinkStateAtRow(const TSonStrings &rows, int row, int lineStart, bool singleByte,
                          int maxRows) {
  TLinkState open = TLinkState::None;
  std::vector<TLinkSpan> ignored;
  for (int r = std::max(lineStart, row - maxRows); r < row; ++r) {
    ignored.clear();
    open = ScanRowLinks(rows.Row(r), rows.Row(r + 1), open, singleByte, &ignored);
  }
  return open;
}
