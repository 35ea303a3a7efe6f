// Reopening a document's file in a code the user names: the text and save
// code each code gives (nothing asked or warned, what is lost still told),
// the question before unsaved changes go, and a file reopened as JIS
// written back as JIS.
#include "DocumentFixture.h"

#include "model/ReopenCodes.h"

#include <filesystem>

namespace {

const std::string Utf8Jp = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"; // 日本語

struct ReopenCase {
  const char *name;
  std::string bytes;
  TReadAs as;
  int jcode;
  std::string shown;
  std::size_t told;
};

class ReopenTest : public DocumentTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(ReopenTest, TheNamedCodeDecidesTheTextAndTheSaveCode) {
  const ReopenCase &c = GetParam();
  Settings.Dialog = false; // opened first as judged, without a question
  const std::string file = Loaded("in.txt", c.bytes);
  Told.clear();
  Answers.clear();

  Doc->ReopenAs(c.as);

  EXPECT_EQ(Ed.GetText(), c.shown);
  EXPECT_EQ(Doc->JCode(), c.jcode);
  EXPECT_FALSE(Doc->Unconverted());
  EXPECT_EQ(Told.size(), c.told);
  EXPECT_TRUE(Questions.empty()) << Questions.front().text;
  EXPECT_EQ(Doc->FileName(), file);
  EXPECT_FALSE(Doc->Modified());
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ReopenTest,
    ::testing::Values(
        // Judged EUC-JP, named Shift-JIS: the bytes as they are.
        ReopenCase{"EucAsSjis", EucJp + "\r\n", TReadAs::Sjis, jciSjis, EucJp + "\r\n", 0},
        // Undecided, taken as EUC-JP: named Shift-JIS.
        ReopenCase{"AmbiguousAsSjis", Ambiguous, TReadAs::Sjis, jciSjis, Ambiguous, 0},
        // JIS, shown unconverted when judged, converted when named.
        ReopenCase{"JisConverted", Jis, TReadAs::JisConverted, jciJis, "\x88\x9F\r\n", 0},
        ReopenCase{"Utf8WithTheMark", Utf8Jp + "\r\n", TReadAs::Utf8Bom, jciUtf8Bom,
                   SjisJp + "\r\n", 0},
        // Shift-JIS named UTF-8: the bytes that are no UTF-8 become 〓, and
        // that is told.
        ReopenCase{"SjisAsUtf8", "a" + SjisJp, TReadAs::Utf8, jciUtf8,
                   "a\x81\xAC\x81\xAC\x81\xAC{\x81\xAC\x81\xAC", 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentTest, ReopeningWithUnsavedChangesAsksFirst) {
  Loaded("doc.txt", SjisJp);
  Type("x");
  Answers = {2};
  Doc->ReopenAs(TReadAs::Euc);
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].text, ReopenDiscardingQuestion("doc.txt"));
  EXPECT_EQ(Questions[0].defaultIndex, 2);
  EXPECT_EQ(Ed.GetText(), "x" + SjisJp) << "the changes stay";
  EXPECT_EQ(Doc->JCode(), jciSjis);

  Answers = {1};
  Doc->ReopenAs(TReadAs::Sjis);
  EXPECT_EQ(Ed.GetText(), SjisJp);
  EXPECT_FALSE(Doc->Modified());
}

TEST_F(DocumentTest, ReopeningWithoutAFileDoesNothingAndAGoneOneIsTold) {
  Type("x");
  Doc->ReopenAs(TReadAs::Euc);
  EXPECT_TRUE(Questions.empty());
  EXPECT_TRUE(Told.empty());
  const std::string file = Loaded("gone.txt", "a");
  std::filesystem::remove(file);
  Doc->ReopenAs(TReadAs::Euc);
  EXPECT_EQ(Told, std::vector<std::string>{"ファイルが見つかりません"});
  EXPECT_EQ(Ed.GetText(), "a");
}

// A JIS file reopened converted is saved back as JIS, byte for byte; a
// character JIS has no room for is asked about first and written as 〓.
TEST_F(DocumentTest, AFileReopenedAsJisIsSavedBackAsJis) {
  const std::string file = Loaded("mail.txt", Jis);
  Doc->ReopenAs(TReadAs::JisConverted);
  Type("a");
  ASSERT_TRUE(Doc->FileSave());
  EXPECT_EQ(ReadBytes(file), "a" + Jis);

  Ed.SetSelText("\xFA\x40"); // an IBM extension
  Answers = {2};
  EXPECT_FALSE(Doc->FileSave());
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].text, JisUnwritableQuestion("mail.txt", 1));
  EXPECT_EQ(ReadBytes(file), "a" + Jis) << "kept";
  Answers = {1};
  ASSERT_TRUE(Doc->FileSave());
  EXPECT_EQ(ReadBytes(file), "a\x1B$B\x22\x2E\x30\x21\x1B(B\r\n");
}

} // namespace
