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

// The MIME type of the exact Shift-JIS bytes.
inline constexpr const char *kSjisMimeType = "application/x-torvel-sjis";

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

private:
  QClipboard *Board() const;
  QClipboard *clipboard_;
};

} // namespace plat
