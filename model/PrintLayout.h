// The text of a printed document, made line by line so that a long document
// is streamed to the printer instead of being laid out whole first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TSonStrings;

// Receives one printed line (Shift-JIS, without a line break).
using TPrintLineSink = std::function<void(std::string_view line)>;

// Splits a document's text, given in pieces of any size (the editor's rows),
// into printed lines: every NUL NUL pair is removed, a NUL left alone ends the
// text, and lines break at CR LF, CR or LF. Each line goes to the sink with
// one leading space; an empty text prints no line. The first line, the
// document's name, is the caller's.
class TPrintLineSplitter {
public:
  explicit TPrintLineSplitter(TPrintLineSink sink);
  void Feed(std::string_view piece);
  // Ends the text: the last line goes out if it holds anything.
  void Finish();
  bool Ended() const { return FEnded; }

private:
  void Byte(char c);
  void Emit();

  TPrintLineSink FSink;
  std::string FLine = " ";
  bool FPendingNul = false; // a NUL whose partner may follow
  bool FPendingCr = false;  // a CR whose LF may follow
  bool FAnyText = false;    // the current line was started by a byte or break
  bool FEnded = false;
};

// The heading line: "<" + the file name + ">" for a named document, else empty.
std::string PrintHeading(const std::string &fileNameSjis);

// Breaks one printed line into pieces no wider than `maxWidth` (as measured
// by `width`), never inside a double-byte character; each piece holds at
// least one character. A line that fits comes back whole; an empty line
// comes back as one empty piece.
void WrapPrintLine(std::string_view line, double maxWidth,
                   const std::function<double(std::string_view)> &width,
                   const TPrintLineSink &sink);

// The width of one character (one or two Shift-JIS bytes) on the page.
using TPrintCharWidth = std::function<double(std::string_view ch)>;

// Every line that goes on paper, in order: the heading, then each line of
// the text of `rows` (TPrintLineSplitter), both wrapped at `maxWidth`
// (WrapPrintLine). `sink` returns false to stop.
void ForEachPrintedLine(const TSonStrings &rows, const std::string &heading, double maxWidth,
                        const TPrintCharWidth &width,
                        const std::function<bool(std::string_view line)> &sink);

// ---- the header or footer of a printed page (the setting PrintBanner)

enum class TPrintBanner { None = 0, Header = 1, Footer = 2 };
// The setting's value as a place; anything but 1 and 2 is none.
TPrintBanner PrintBannerOf(std::int32_t setting);

// Where the lines of a page go, counted in printed lines from its top.
struct TPageLines {
  int body = 1;    // lines of the text on a page
  int bodyTop = 0; // the first of them
  int banner = -1; // the line of the header or footer; -1: none
};
// A page of `pageLines` lines: a header takes its first line, a footer its
// last, each with a blank line between it and the text. A page too short
// for that (fewer than 3 lines) gets no header or footer.
TPageLines PageLinesOf(int pageLines, TPrintBanner banner);
// The pages `lines` printed lines take at `body` lines a page; at least 1.
int PrintPageCount(std::int64_t lines, int body);

// What a header or footer says, Shift-JIS: the file name at the left, the
// page in the middle ("2 / 5"), the date at the right.
struct TBannerText {
  std::string left, middle, right;
};
TBannerText BannerTextOf(const std::string &fileNameSjis, int page, int pages,
                         const std::string &dateSjis);
// The date of printed pages: "2024/02/03".
std::string PrintDateText(int year, int month, int day);

// `text` cut in its middle to fit `maxWidth`, the cut marked by "…" (a
// path keeps its start and its file name); never inside a double-byte
// character. A text that fits comes back whole; with no room even for the
// mark, the mark alone.
std::string ElideMiddle(std::string_view text, double maxWidth, const TPrintCharWidth &width);
