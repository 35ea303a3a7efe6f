// A document's characters beyond Shift-JIS as the world outside meets them:
// the clipboard's Unicode, text pasted from other programs and from the
// program's other windows, and the search text.
#include "model/DocCodes.h"

#include "editor/Sonstrings.h"
#include "model/Utf8Document.h"

#include <gtest/gtest.h>

namespace {

const std::string kGrin = "\xF0\x9F\x98\x80";  // 😀
const std::string kSushi = "\xF0\x9F\x8D\xA3"; // 🍣
const std::string kWave = "\xE3\x80\x9C";      // 〜 WAVE DASH
const std::string kTilde = "\xEF\xBD\x9E";     // ～ FULLWIDTH TILDE

// A document opened from `file` (UTF-8) or holding Shift-JIS `sjis`, saved
// in UTF-8 (`utf8`) or not.
struct Doc {
  TUtf8Origin origin;
  TSonStrings rows;
  bool utf8 = true;
  int changes = 0;
  TDocCodes codes{origin, [this] { return utf8; }, [this] { ++changes; }, rows};

  static std::unique_ptr<Doc> Utf8File(const std::string &file) {
    auto doc = std::make_unique<Doc>();
    auto opened = OpenAsUtf8(file, nullptr);
    doc->origin = std::move(opened->origin);
    doc->rows.SetText(opened->text + std::string(TSonStrings::EndMarker));
    return doc;
  }
  static std::unique_ptr<Doc> Sjis(const std::string &sjis) {
    auto doc = std::make_unique<Doc>();
    doc->utf8 = false;
    doc->codes.Surveyed(false);
    doc->rows.SetText(sjis + std::string(TSonStrings::EndMarker));
    return doc;
  }
};

std::string Code(int code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The clipboard text of a code of the user-defined area is the character it
// stands for, and that text comes back as the same code, taking none anew.
TEST(DocCodes, TheClipboardTextOfACodeIsItsCharacterAndComesBackAsIt) {
  auto doc = Doc::Utf8File("a" + kGrin + "\n");
  const std::string grin = Code(0xF9FC);
  EXPECT_EQ(doc->codes.TextOf(0xF9FC), kGrin);
  EXPECT_EQ(doc->codes.ToUtf8("x" + grin + "\r\n"), "x" + kGrin + "\r\n");
  long replaced = -1;
  EXPECT_EQ(doc->codes.FromUtf8(kGrin, &replaced), grin);
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(doc->changes, 0);
  EXPECT_EQ(doc->origin.table.Size(), 1u);
}

// Pasting from other programs: a document saved in UTF-8 keeps a new emoji
// (a new code, told) and the second form of a pair; one saved in Shift-JIS
// puts "?" for the emoji and takes either form of the pair as 0x8160.
TEST(DocCodes, PastingKeepsNewCharactersOnlyInAUtf8Document) {
  auto utf8 = Doc::Utf8File("a" + kWave + "\n");
  long replaced = -1;
  const std::string pasted = utf8->codes.FromUtf8(kSushi + kTilde + kWave, &replaced);
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(pasted, Code(0xF9FC) + Code(0xF9FB) + "\x81\x60");
  EXPECT_GT(utf8->changes, 0);
  EXPECT_EQ(utf8->codes.ToUtf8(pasted), kSushi + kTilde + kWave);

  auto sjis = Doc::Sjis("a\r\n");
  EXPECT_EQ(sjis->codes.FromUtf8(kSushi + kTilde + kWave, &replaced), "?\x81\x60\x81\x60");
  EXPECT_EQ(replaced, 1);
  EXPECT_TRUE(sjis->origin.table.Empty());
}

// Between the program's windows the bytes travel with what their codes
// mean: a code that stands for another character in the receiving document
// is taken by its character.
TEST(DocCodes, TextFromAnotherWindowIsTakenByWhatItsCodesMean) {
  auto from = Doc::Utf8File(kGrin + "\n");
  auto to = Doc::Utf8File(kSushi + "\n");
  const std::string copied = Code(0xF9FC) + "b";
  const std::string meanings = from->codes.Meanings(copied);
  long replaced = -1;
  const std::string pasted = to->codes.FromOther(copied, meanings, &replaced);
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(pasted, Code(0xF9FB) + "b");
  EXPECT_EQ(to->codes.ToUtf8(pasted), kGrin + "b");
  // The same document: the bytes as they are.
  EXPECT_EQ(from->codes.FromOther(copied, meanings, &replaced), copied);
}

// The search text: a character of the table is found as its code; one the
// document has no code for becomes a code the text does not hold, and the
// table is left as it was; a Shift-JIS document's own user-defined
// characters keep their codes.
TEST(DocCodes, SearchTextFindsCharactersAsThemselvesAndAddsNothing) {
  auto doc = Doc::Utf8File("a" + kGrin + kWave + "\n");
  EXPECT_EQ(doc->codes.ForSearch(kGrin), Code(0xF9FC));
  const std::string none = doc->codes.ForSearch(kSushi);
  EXPECT_EQ(none, Code(0xF040));
  EXPECT_EQ(doc->origin.table.Size(), 1u);
  EXPECT_EQ(doc->codes.ForSearch(kWave), "\x81\x60");
  EXPECT_NE(doc->codes.ForSearch(kTilde), "\x81\x60");

  auto own = Doc::Sjis("\xF0\x40\xF9\xFC\r\n"); // the file's own user-defined characters
  own->utf8 = true;                             // saved as UTF-8 from now on
  EXPECT_EQ(own->codes.FromUtf8(kGrin, nullptr), Code(0xF9FB));
  EXPECT_EQ(own->codes.ForSearch(kSushi), Code(0xF041));
}

} // namespace
