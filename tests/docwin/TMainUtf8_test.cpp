// The document window with UTF-8 files: opened converted, saved back byte for
// byte, and characters Shift-JIS cannot hold never lost without a question.
#include "TMainFixture.h"

#include "docwin/SideBar.h"
#include "model/DocCodec.h"
#include "model/Utf8Document.h"

#include <QComboBox>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

const std::string Utf8Emoji = "ok\n\xE3\x81\x82\xF0\x9F\x98\x80\n"; // ok / あ😀
const std::string Utf8EmojiKept = "ok\n\xE3\x81\x82\xE3\x80\x93\n"; // ok / あ〓

TEST_F(TMainTest, Utf8FileOpensConvertedAndIsSavedBackByteForByte) {
  const std::string japanese = ReadBytes(std::string(TORVEL_TEST_DATA) + "/utf8-japanese-lf.txt");
  ASSERT_FALSE(japanese.empty());
  for (const std::string &mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
    const std::string file = Dir.File("utf8.txt");
    WriteBytes(file, mark + japanese);
    Main->EditLoad(file);
    EXPECT_EQ(Main->JCodeIndex(), mark.empty() ? jciUtf8 : jciUtf8Bom);
    EXPECT_EQ(Main->RightPanel->JCode->currentText(), mark.empty() ? "UTF-8" : "UTF-8 (BOM)");
    EXPECT_EQ(Main->RCodeIndex(), rciLf);
    EXPECT_NE(Main->Edit().GetText().find("\x81\x60"), std::string::npos); // 〜 in Shift-JIS
    ASSERT_TRUE(Main->FileSave());
    EXPECT_EQ(ReadBytes(file), mark + japanese);
  }
  EXPECT_TRUE(Core.Told.empty());
  EXPECT_TRUE(Core.Questions.empty());
  EXPECT_TRUE(Dialog.Requests.empty());
}

TEST_F(TMainTest, SaveSettingsOfferUtf8AfterTheOtherCodes) {
  QStringList items;
  for (int i = 0; i < Main->RightPanel->JCode->count(); ++i)
    items << Main->RightPanel->JCode->itemText(i);
  EXPECT_EQ(items, (QStringList{"デフォルト", "Shift-JIS", "EUC-JP", "UTF-8", "UTF-8 (BOM)"}));
  // A Shift-JIS document saved as UTF-8 with the mark, in its line break.
  Type(SjisJp + "\r\n");
  Main->SetJCodeIndex(jciUtf8Bom);
  Main->SetRCodeIndex(rciLf);
  const std::string file = Dir.File("bom.txt");
  ASSERT_TRUE(Main->EditSaveToFile(file));
  EXPECT_EQ(ReadBytes(file), "\xEF\xBB\xBF\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\n");
}

// An emoji: the warning with the count and place, the placeholder, and the
// question before the original is overwritten; another name is free.
TEST_F(TMainTest, LossyUtf8FileWarnsAndAsksBeforeOverwritingTheOriginal) {
  const std::string file = Dir.File("emoji.txt");
  WriteBytes(file, Utf8Emoji);
  Main->EditLoad(file);
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_EQ(Core.Told[0], LostOnOpenText(1, {2, 2}));
  EXPECT_EQ(Main->Edit().GetText(), "ok\r\n\x82\xA0\x81\xAC\r\n");
  EXPECT_EQ(Main->JCodeIndex(), jciUtf8);

  // Declined: the file stays, and save as is offered instead (cancelled).
  Core.Answers = {2};
  EXPECT_FALSE(Main->FileSave());
  ASSERT_EQ(Core.Questions.size(), 1u);
  EXPECT_EQ(Core.Questions[0].text, LostOnSaveQuestion("emoji.txt", 1));
  EXPECT_EQ(Core.Questions[0].choices, (std::vector<std::string>{"上書き保存する", "保存しない"}));
  EXPECT_EQ(Core.Questions[0].defaultIndex, 2);
  EXPECT_EQ(Dialog.Requests.size(), 1u);
  EXPECT_EQ(ReadBytes(file), Utf8Emoji);

  const std::string other = Dir.File("other.txt");
  ASSERT_TRUE(Main->EditSaveToFile(other));
  EXPECT_EQ(Core.Questions.size(), 1u);
  EXPECT_EQ(ReadBytes(other), Utf8EmojiKept);

  // Back over the original: asked again; once agreed, the file holds the
  // placeholder and later saves ask nothing.
  Core.Answers = {1};
  ASSERT_TRUE(Main->EditSaveToFile(file));
  EXPECT_EQ(Core.Questions.size(), 2u);
  EXPECT_EQ(ReadBytes(file), Utf8EmojiKept);
  ASSERT_TRUE(Main->FileSave());
  EXPECT_EQ(Core.Questions.size(), 2u);
}

// Bytes that are no character (a binary file shown as it is) cannot be
// written in UTF-8: saving so asks first, and declined writes nothing.
TEST_F(TMainTest, SavingBytesThatAreNoCharacterAsUtf8AsksFirst) {
  const std::string file = Dir.File("binary.bin");
  WriteBytes(file, Binary);
  Main->EditLoad(file);
  ASSERT_TRUE(Main->OpenedUnconverted());
  Main->SetJCodeIndex(jciUtf8);
  const std::string target = Dir.File("binary.txt");
  Core.Answers = {2, 1};
  EXPECT_FALSE(Main->EditSaveToFile(target));
  EXPECT_FALSE(fs::exists(target));
  ASSERT_EQ(Core.Questions.size(), 1u);
  EXPECT_EQ(Core.Questions[0].text, UnwritableQuestion("binary.txt", 1));
  EXPECT_EQ(Core.Questions[0].defaultIndex, 2);
  ASSERT_TRUE(Main->EditSaveToFile(target));
  EXPECT_EQ(ReadBytes(target), std::string("ab\x01\x02") + "\xEF\xBF\xBD\r\n");
}

TEST_F(TMainTest, LossyUtf8FileInAnotherCodeOrReplacedByANewDocumentIsNotAsked) {
  const std::string file = Dir.File("emoji.txt");
  WriteBytes(file, Utf8Emoji);
  Main->EditLoad(file);
  Main->SetJCodeIndex(jciSjis);
  ASSERT_TRUE(Main->EditSaveToFile(file));
  EXPECT_EQ(ReadBytes(file), "ok\n\x82\xA0\x81\xAC\n");

  WriteBytes(file, Utf8Emoji);
  Main->EditLoad(file);
  Main->CmdNew();
  Type("x");
  ASSERT_TRUE(Main->EditSaveToFile(file));
  EXPECT_TRUE(Core.Questions.empty());
  EXPECT_EQ(Core.Told.size(), 2u); // the two openings
}

} // namespace
