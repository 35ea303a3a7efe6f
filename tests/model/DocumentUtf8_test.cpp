// A document opened from a UTF-8 file: converted on opening, saved back byte
// for byte, and characters Shift-JIS cannot hold never lost without a
// question.
#include "DocumentFixture.h"

#include "model/DocCodec.h"
#include "model/Utf8Document.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string Utf8Emoji = "ok\n\xE3\x81\x82\xF0\x9F\x98\x80\n"; // ok / あ😀
// More kinds of characters beyond Shift-JIS than the document has codes
// for: the last one is lost.
const std::string Utf8Crowded = "ok\n\xE3\x81\x82" + Hangul(kUdcCodes + 1) + "\n";
const std::string Utf8CrowdedKept = "ok\n\xE3\x81\x82" + Hangul(kUdcCodes) + "\xE3\x80\x93\n";

std::string Repeated(std::string_view s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += s;
  return out;
}

TEST_F(DocumentTest, Utf8FileOpensConvertedAndIsSavedBackByteForByte) {
  const std::string japanese = ReadBytes(std::string(TORVEL_TEST_DATA) + "/utf8-japanese-lf.txt");
  ASSERT_FALSE(japanese.empty());
  for (const std::string &mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
    const std::string file = Loaded("utf8.txt", mark + japanese);
    EXPECT_EQ(Doc->JCode(), mark.empty() ? jciUtf8 : jciUtf8Bom);
    EXPECT_EQ(Doc->RCode(), rciLf);
    EXPECT_NE(Ed.GetText().find("\x81\x60"), std::string::npos); // 〜 in Shift-JIS
    ASSERT_TRUE(Doc->FileSave());
    EXPECT_EQ(ReadBytes(file), mark + japanese);
  }
  EXPECT_TRUE(Told.empty());
  EXPECT_TRUE(Questions.empty());
  EXPECT_TRUE(Requests.empty());
}

TEST_F(DocumentTest, AShiftJisDocumentIsSavedAsUtf8WithTheMarkInItsLineBreak) {
  Type(SjisJp + "\r\n");
  Doc->SetJCode(jciUtf8Bom);
  Doc->SetRCode(rciLf);
  const std::string file = Dir.File("bom.txt");
  ASSERT_TRUE(Doc->EditSaveToFile(file));
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n");
}

// An emoji takes a code of its own: no warning, the file saved back as it
// was; in Shift-JIS the question names it, and declined writes nothing.
TEST_F(DocumentTest, EmojiIsKeptAndShiftJisAsksNamingIt) {
  const std::string file = Loaded("emoji.txt", Utf8Emoji);
  EXPECT_TRUE(Told.empty());
  EXPECT_EQ(Ed.GetText(), "ok\r\n\x82\xA0\xF9\xFC\r\n");
  ASSERT_TRUE(Doc->FileSave());
  EXPECT_EQ(ReadBytes(file), Utf8Emoji);
  EXPECT_TRUE(Questions.empty());

  Doc->SetJCode(jciSjis);
  const std::string sjis = Dir.File("sjis.txt");
  Answers = {2, 1};
  EXPECT_FALSE(Doc->EditSaveToFile(sjis));
  EXPECT_FALSE(fs::exists(sjis));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].text,
            CharactersUnwritableQuestion("sjis.txt", "Shift-JIS", 1, 2, "\xF0\x9F\x98\x80"));
  EXPECT_EQ(Questions[0].defaultIndex, 2);
  ASSERT_TRUE(Doc->EditSaveToFile(sjis));
  EXPECT_EQ(ReadBytes(sjis), "ok\n\x82\xA0\x81\xAC\n");
}

// More kinds of characters than codes: the warning with the count and place,
// the placeholder, and the question before the original is overwritten;
// another name is free.
TEST_F(DocumentTest, LossyUtf8FileWarnsAndAsksBeforeOverwritingTheOriginal) {
  const std::string file = Loaded("crowded.txt", Utf8Crowded);
  ASSERT_EQ(Told.size(), 1u);
  EXPECT_EQ(Told[0], LostOnOpenText(1, {2, 2 + kUdcCodes}));
  EXPECT_TRUE(Ed.GetText().ends_with("\x81\xAC\r\n"));
  EXPECT_EQ(Doc->JCode(), jciUtf8);
  EXPECT_EQ(Doc->Utf8().lost, 1);

  // Declined: the file stays, and save as is offered instead (cancelled).
  Answers = {2};
  EXPECT_FALSE(Doc->FileSave());
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].text, LostOnSaveQuestion("crowded.txt", 1));
  EXPECT_EQ(Questions[0].choices, (std::vector<std::string>{"上書き保存する", "保存しない"}));
  EXPECT_EQ(Questions[0].defaultIndex, 2);
  EXPECT_EQ(Requests.size(), 1u);
  EXPECT_EQ(ReadBytes(file), Utf8Crowded);

  const std::string other = Dir.File("other.txt");
  ASSERT_TRUE(Doc->EditSaveToFile(other));
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_EQ(ReadBytes(other), Utf8CrowdedKept);

  // Back over the original: asked again; once agreed, the file holds the
  // placeholder and later saves ask nothing.
  Answers = {1};
  ASSERT_TRUE(Doc->EditSaveToFile(file));
  EXPECT_EQ(Questions.size(), 2u);
  EXPECT_EQ(ReadBytes(file), Utf8CrowdedKept);
  ASSERT_TRUE(Doc->FileSave());
  EXPECT_EQ(Questions.size(), 2u);
}

// Bytes that are no character (a binary file shown as it is) cannot be
// written in UTF-8: saving so asks first, and declined writes nothing.
TEST_F(DocumentTest, SavingBytesThatAreNoCharacterAsUtf8AsksFirst) {
  Loaded("binary.bin", Binary);
  ASSERT_TRUE(Doc->Unconverted());
  Doc->SetJCode(jciUtf8);
  const std::string target = Dir.File("binary.txt");
  Answers = {2, 1};
  EXPECT_FALSE(Doc->EditSaveToFile(target));
  EXPECT_FALSE(fs::exists(target));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].text, UnwritableQuestion("binary.txt", 1));
  EXPECT_EQ(Questions[0].defaultIndex, 2);
  ASSERT_TRUE(Doc->EditSaveToFile(target));
  EXPECT_EQ(ReadBytes(target), std::string("ab\x01\x02") + "\xEF\xBF\xBD\r\n");
}

// In another code the characters Shift-JIS lacks are asked about as such
// (once), not as characters lost on opening; a new document asks nothing.
TEST_F(DocumentTest, LossyUtf8FileInAnotherCodeOrReplacedByANewDocumentIsNotAsked) {
  const std::string file = Loaded("crowded.txt", Utf8Crowded);
  Doc->SetJCode(jciSjis);
  Answers = {1};
  ASSERT_TRUE(Doc->EditSaveToFile(file));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].text,
            CharactersUnwritableQuestion("crowded.txt", "Shift-JIS", kUdcCodes, 2, Hangul(1)));
  EXPECT_EQ(ReadBytes(file), "ok\n\x82\xA0" + Repeated("\x81\xAC", kUdcCodes + 1) + "\n");

  WriteBytes(file, Utf8Crowded);
  Doc->EditLoad(file);
  Doc->Empty();
  Type("x");
  ASSERT_TRUE(Doc->EditSaveToFile(file));
  EXPECT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Told.size(), 2u); // the two openings
}

} // namespace
