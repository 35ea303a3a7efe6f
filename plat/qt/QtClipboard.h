// The desktop clipboard as the program uses it: Shift-JIS text with CR LF.
//
// Writing offers two formats: "text/plain" (Unicode with LF line breaks, for
// other programs) and a private format with the exact Shift-JIS bytes. Reading
// prefers the private format, so copy and paste between the program's own
// windows never changes a byte (the CP932 round trip through Unicode is not
// one-to-one); plain text from elsewhere gets CR LF line breaks.
#pragma once

#include <string>
#include <string_view>

class QClipboard;
class QString;

namespace plat {

// The MIME type of the exact Shift-JIS bytes, and of what their codes mean
// in the document they came from (a document's codes of characters beyond
// Shift-JIS stand for other characters in another).
inline constexpr const char *kSjisMimeType = "application/x-torvel-sjis";
inline constexpr const char *kCodesMimeType = "application/x-torvel-codes";

// What the clipboard holds, as the program takes it.
struct ClipboardContent {
  bool exact = false;   // the program's own bytes
  std::string sjis;     // exact: the bytes, up to the first NUL
  std::string meanings; // exact: what their codes mean, as the program wrote it (may be empty)
  std::string utf8;     // not exact: the text, its line breaks CR LF, up to its first NUL
};

// LF and lone CR line breaks become CR LF; CR LF stays.
std::string ToCrLf(std::string_view text);
// CR LF becomes LF; other bytes stay.
std::string CrLfToLf(std::string_view text);
// Clipboard text is a C string, as the program always kept it: it ends at its
// first NUL byte (a NUL pasted into the rows would end the text there).
std::string UpToNul(std::string_view text);

// `text` as Shift-JIS with CR LF line breaks, up to its first NUL;
// `replaced` counts the characters that became "?".
std::string ClipboardTextToSjis(const QString &text, int *replaced);

class QtClipboard {
public:
  // `clipboard` defaults to the application's clipboard.
  explicit QtClipboard(QClipboard *clipboard = nullptr);

  bool HasText() const;
  // False when the clipboard holds no text. `replaced`, when given, is set
  // to the number of characters Shift-JIS cannot hold that became "?".
  bool ReadText(std::string &sjis, int *replaced = nullptr) const;
  // False when there is no clipboard to write to.
  bool WriteText(std::string_view sjis);

  // The clipboard as it is, for a document that converts it itself; false
  // when it holds no text.
  bool Read(ClipboardContent &content) const;
  // `sjis` for the program's windows (with `meanings`, when not empty) and
  // `utf8` (its Unicode, line breaks as they are) for every other program.
  bool Write(std::string_view sjis, std::string_view utf8, std::string_view meanings);

private:
  QClipboard *Board() const;
  QClipboard *clipboard_;
};

} // namespace plat
