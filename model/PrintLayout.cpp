/*
 * Turns Shift-JIS text into the lines that go on paper and works out pages and banners.
 * ForEachPrintedLine drives the first part: the heading, then the rows through TPrintLineSplitter,
 * which finds the line breaks, then WrapPrintLine, which cuts to the paper width, and last the
 * caller's sink, which can stop the run by returning false. The page functions are independent
 * calculations on line counts. Text is handled by whole characters of one or two bytes, so that no
 * cut splits a pair.
 */
#include "model/PrintLayout.h"

#include "editor/Sonstrings.h"
#include "plat/CodePage.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// A lead byte at the very end has no partner and counts as one byte, which keeps offsets within
// the text.
std::size_t CharLength(std::string_view s, std::size_t i) {
  return plat::IsSjisLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

} // namespace

TPrintLineSplitter::TPrintLineSplitter(TPrintLineSink sink) : FSink(std::move(sink)) {}

void TPrintLineSplitter::Emit() {
  FSink(FLine);
  // The next line starts with one blank already in it, so FAnyText, not the length of FLine, tells
  // whether text has arrived.
  FLine.assign(1, ' ');
  FAnyText = false;
}

void TPrintLineSplitter::Byte(char c) {
  // The flag outlives the call, so a CR LF is one break even when its two bytes come in different
  // pieces. Two CRs in a row still make two lines.
  if (FPendingCr) {
    FPendingCr = false;
    if (c == '\n') return; // the LF of a CR LF: the line went out at the CR
  }
  if (c == '\r' || c == '\n') {
    Emit();
    FPendingCr = c == '\r';
    return;
  }
  FLine.push_back(c);
  FAnyText = true;
}

void TPrintLineSplitter::Feed(std::string_view piece) {
  for (char c : piece) {
    if (FEnded) return;
    // A NUL is judged only when the byte after it is known, which may be in the next piece.
    if (FPendingNul) {
      FPendingNul = false;
      if (c == '\0') continue; // a NUL NUL pair is removed
      FEnded = true;           // a lone NUL ends the text
      return;
    }
    if (c == '\0') {
      FPendingNul = true;
      continue;
    }
    Byte(c);
  }
}

void TPrintLineSplitter::Finish() {
  FEnded = true;
  // Sends a last line that has no break after it, also when a lone NUL ended the text. Text that
  // ends in a break yields no extra empty line.
  if (FAnyText) Emit();
}

std::string PrintHeading(const std::string &fileNameSjis) {
  return fileNameSjis.empty() ? std::string() : "<" + fileNameSjis + ">";
}

void WrapPrintLine(std::string_view line, double maxWidth,
                   const std::function<double(std::string_view)> &width,
                   const TPrintLineSink &sink) {
  // An empty line still reaches the sink once, so an empty heading takes up a line of its own.
  if (line.empty()) {
    sink(line);
    return;
  }
  // Widths are summed per character so that a line of megabytes costs one
  // measurement per character, not one per growing prefix.
  std::size_t start = 0;
  double used = 0;
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t len = CharLength(line, i);
    const double w = width(line.substr(i, len));
    // With maxWidth 10 and characters 4 wide, the third would reach 12 and starts a new piece. The
    // test i > start lets a character wider than the paper stand alone instead of sending an empty
    // piece before it.
    if (i > start && used + w > maxWidth) {
      sink(line.substr(start, i - start));
      start = i;
      used = 0;
    }
    used += w;
    i += len;
  }
  sink(line.substr(start));
}

void ForEachPrintedLine(const TSonStrings &rows, const std::string &heading, double maxWidth,
                        const TPrintCharWidth &width,
                        const std::function<bool(std::string_view line)> &sink) {
  bool going = true;
  const TPrintLineSink wrapped = [&](std::string_view piece) {
    // Splitter and wrapper run on to the end of the current row after a stop, so both callbacks
    // check the flag to keep the sink from being called again.
    if (going) going = sink(piece);
  };
  const TPrintLineSink line = [&](std::string_view text) {
    if (going) WrapPrintLine(text, maxWidth, width, wrapped);
  };
  line(heading);
  TPrintLineSplitter splitter(line);
  // The end of a row is no line break by itself: only CR and LF bytes divide lines, and rows
  // without them run together.
  for (int r = 0; r < rows.Count() && going && !splitter.Ended(); ++r)
    splitter.Feed(rows.Row(r));
  if (going) splitter.Finish();
}

TPrintBanner PrintBannerOf(std::int32_t setting) {
  switch (setting) {
  case 1:
    return TPrintBanner::Header;
  case 2:
    return TPrintBanner::Footer;
  default:
    return TPrintBanner::None;
  }
}

TPageLines PageLinesOf(int pageLines, TPrintBanner banner) {
  TPageLines lines;
  lines.body = std::max(1, pageLines);
  if (banner == TPrintBanner::None || pageLines < 3) return lines;
  lines.body = pageLines - 2;
  if (banner == TPrintBanner::Header) {
    lines.banner = 0;
    lines.bodyTop = 2;
  } else {
    lines.banner = pageLines - 1;
  }
  return lines;
}

int PrintPageCount(std::int64_t lines, int body) {
  body = std::max(1, body);
  // Rounds up, with at least one page: for a body of 58, 58 lines need 1 page, 59 need 2, and no
  // lines still give 1.
  return static_cast<int>(std::max<std::int64_t>(1, (lines + body - 1) / body));
}

TBannerText BannerTextOf(const std::string &fileNameSjis, int page, int pages,
                         const std::string &dateSjis) {
  return {fileNameSjis, std::to_string(page) + " / " + std::to_string(pages), dateSjis};
}

std::string PrintDateText(int year, int month, int day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
  return text;
}

namespace {

// The characters of a Shift-JIS text, as (offset, length).
std::vector<std::pair<std::size_t, std::size_t>> Characters(std::string_view s) {
  std::vector<std::pair<std::size_t, std::size_t>> chars;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = CharLength(s, i);
    chars.emplace_back(i, len);
    i += len;
  }
  return chars;
}

constexpr std::string_view kEllipsis = "\x81\x63"; // …

} // namespace

std::string ElideMiddle(std::string_view text, double maxWidth, const TPrintCharWidth &width) {
  const auto chars = Characters(text);
  std::vector<double> w;
  double total = 0;
  for (const auto &[at, len] : chars) {
    w.push_back(width(text.substr(at, len)));
    total += w.back();
  }
  if (total <= maxWidth) return std::string(text);
  // Characters are taken from the end and the start in turn, the end first
  // (the file name), while they fit beside the mark.
  double room = maxWidth - width(kEllipsis);
  std::size_t head = 0, tail = chars.size(); // chars [0, head) and [tail, n) kept
  // With maxWidth 10, a mark 2 wide and characters 1 wide, "abcdefghijkl" has room for 8 and
  // becomes "abcd…ijkl". The first character that does not fit ends the loop, even if one on the
  // other side would.
  for (bool fromEnd = true; head < tail; fromEnd = !fromEnd) {
    const std::size_t next = fromEnd ? tail - 1 : head;
    if (w[next] > room) break;
    room -= w[next];
    if (fromEnd)
      --tail;
    else
      ++head;
  }
  // Character counts become byte offsets here; an empty head or tail is handled apart because
  // there is no character to index.
  const std::size_t headBytes = head == 0 ? 0 : chars[head - 1].first + chars[head - 1].second;
  const std::size_t tailBytes = tail == chars.size() ? text.size() : chars[tail].first;
  return std::string(text.substr(0, headBytes)) + std::string(kEllipsis) +
         std::string(text.substr(tailBytes));
}
