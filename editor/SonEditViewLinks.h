// Finding URLs and "tag:" references in the editor's rows.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class TSonStrings;

// How many rows back the link scan looks for a link that runs on.
constexpr int kLinkScanRows = 256;

// What is open at the start of a row: a link continued from the previous
// soft row, and in which part of it.
enum class TLinkState : std::uint8_t {
  None,
  Url,     // a URL runs on
  TagName, // a "tag:" reference before its first "."
  TagRest, // a "tag:" reference after its first "."
};

// A link's bytes within one row: columns [begin, end).
struct TLinkSpan {
  int begin = 0;
  int end = 0;
  friend bool operator==(const TLinkSpan &, const TLinkSpan &) = default;
};

// Scans one row (terminator included) for links, given what is open at its
// start; `next` is the following row, consulted only for a prefix broken
// across a soft row end. Appends the row's spans to `spans` and returns what
// is open at the start of the next row.
TLinkState ScanRowLinks(std::string_view row, std::string_view next, TLinkState open,
                        bool singleByte, std::vector<TLinkSpan> *spans);

// What is open at the start of `row`, found by scanning forward from the
// first row of its logical line, `lineStart`. The scan goes back at most
// `maxRows` rows, so painting a page deep inside a long wrapped line costs
// the same as anywhere else; only a link longer than that is not continued.
TLinkState LinkStateAtRow(const TSonStrings &rows, int row, int lineStart, bool singleByte,
                          int maxRows = kLinkScanRows);
