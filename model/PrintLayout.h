// The text of a printed document, made line by line so that a long document
// is streamed to the printer instead of being laid out whole first.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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
