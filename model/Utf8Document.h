// What a document opened from a UTF-8 file keeps of it, and the decisions
// built on that: the side bar's UTF-8 save settings, the warning when the
// file held characters the document cannot, and the questions before such a
// document is saved over the file it came from, or in a code that cannot
// hold its characters.
#pragma once

#include "jtext/UdcTable.h"
#include "jtext/Utf8Text.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The save settings' JCode indexes of UTF-8, after Shift-JIS and EUC-JP.
enum : int { jciUtf8 = 3, jciUtf8Bom = 4 };

inline bool IsUtf8JCode(int jcode) {
  return jcode == jciUtf8 || jcode == jciUtf8Bom;
}

// What a document keeps of the characters beyond Shift-JIS of the file it
// was opened from (a UTF-8 file, or an EUC-JP file with JIS X 0212
// characters), and of those taken in since.
struct TUtf8Origin {
  TUtf8Pairs pairs;     // the form each paired character is written back in
  TUdcTable table;      // the user-defined-area codes that stand for other characters
  long lost = 0;        // characters shown as 〓 because no code was left for them
  TTextPlace firstLost; // where the first of them is (line 0: not known)
  int JCode = jciUtf8;  // the code it was read in
  long threeByte = 0;   // EUC-JP: the JIS X 0212 (three-byte) characters read
};

struct TUtf8Opened {
  std::string text; // Shift-JIS
  int JCode = jciUtf8;
  TUtf8Origin origin;
};

// The text of a file (its line breaks CR LF) read as UTF-8 when it is UTF-8,
// whole (the document's loader converts in place what this gives);
// nothing otherwise. When characters are lost, `tell` says how many and
// where the first one is.
std::optional<TUtf8Opened> OpenAsUtf8(std::string_view text,
                                      const std::function<void(const std::string &)> &tell);
// The same for a text the user names UTF-8 (`jcode` jciUtf8 or jciUtf8Bom,
// what it is saved as), whatever its bytes: a byte sequence that is no
// character is lost as well, and told.
TUtf8Opened ReadAsUtf8(std::string_view text, int jcode,
                       const std::function<void(const std::string &)> &tell);

// The bytes of a document (Shift-JIS with the codes of `table`) in UTF-8,
// with the byte-order mark for jciUtf8Bom; `unwritable`, when given, is set
// to the number of bytes that are no Shift-JIS character and became U+FFFD.
std::string EncodeUtf8(std::string_view sjis, int jcode, const TUtf8Pairs &pairs,
                       const TUdcTable &table, long *unwritable = nullptr);

// The warning on opening a file with `lost` characters the document cannot
// keep (more kinds of them than the codes it has for them).
std::string LostOnOpenText(long lost, const TTextPlace &first);
// The note on opening an EUC-JP file with `count` JIS X 0212 characters.
std::string ThreeByteNotice(long count);
// The warning on opening an EUC-JP file whose `lost` JIS X 0212 characters
// the document cannot keep.
std::string ThreeByteLostText(long lost);
// The same for a file read as UTF-8 because the user said so: bytes that are
// no UTF-8 character are lost too.
std::string LostOnReadingAsUtf8Text(long lost, const TTextPlace &first);
// The question before saving over the original, and its choices (the
// second, keeping the file, is preselected).
std::string LostOnSaveQuestion(const std::string &name, long lost);
inline constexpr const char *LostOnSaveChoices[] = {"上書き保存する", "保存しない"};
// The question before saving a document in `codeName` ("Shift-JIS",
// "EUC-JP"), which cannot write `count` of its characters, the first of them
// `first` (UTF-8) on line `line`; the choices are UnwritableChoices.
std::string CharactersUnwritableQuestion(const std::string &name, const std::string &codeName,
                                         long count, long line, const std::string &first);
// The question before saving a document with `unwritable` bytes that are no
// character in UTF-8, and its choices (the second, not saving, preselected).
std::string UnwritableQuestion(const std::string &name, long unwritable);
inline constexpr const char *UnwritableChoices[] = {"保存する", "保存しない"};

// Whether saving the document to `fileName` in `jcode` has to ask first: it
// lost characters when it was opened from `originFile`, it is written over
// that file, and in the code it was read in. Another name or another code is
// free.
bool AsksBeforeSaving(const TUtf8Origin &origin, const std::string &originFile,
                      const std::string &fileName, int jcode);
// After the document was saved to `fileName`: once it has replaced the file
// it came from, nothing is left there to lose.
void SavedTo(TUtf8Origin &origin, const std::string &originFile, const std::string &fileName);
