// A document's characters beyond Shift-JIS across its life: an EUC-JP file's
// JIS X 0212 characters told and saved back as they were, and a UTF-8
// document's table kept in the recovery journal and recovered with its text.
#include "DocumentFixture.h"

#include "model/DocCodes.h"
#include "model/DocJournal.h"
#include "model/RecoveryJournal.h"
#include "model/Utf8Document.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// 亜 in EUC-JP, then 丂 乚 (JIS X 0212, CP932 lacks them) and 髙 (JIS X 0212
// as EUC-JP-MS writes the IBM extension 0xFBFC).
const std::string kEucThreeByte = "\xB0\xA1\x8F\xB0\xA1\x8F\xB0\xB4\x8F\xF4\xFB\n"
                                  "\xB0\xA1\x8F\xB0\xA1\n";

TEST_F(DocumentTest, AnEucFilesJisX0212CharactersAreToldAndSavedBackAsTheyWere) {
  const std::string file = Loaded("x0212.txt", kEucThreeByte);
  EXPECT_EQ(Doc->JCode(), jciEuc);
  EXPECT_EQ(Notices, std::vector<std::string>{ThreeByteNotice(4)});
  EXPECT_TRUE(Told.empty());
  const std::string text = Ed.GetText();
  EXPECT_NE(text.find("\xFB\xFC"), std::string::npos) << "髙 is CP932's own";
  EXPECT_EQ(Doc->Utf8().table.Size(), 2u); // 丂 and 乚
  ASSERT_TRUE(Doc->FileSave());
  EXPECT_EQ(ReadBytes(file), kEucThreeByte);
  EXPECT_TRUE(Questions.empty());

  // In Shift-JIS 丂 and 乚 cannot be written: asked, naming the first.
  Doc->SetJCode(jciSjis);
  Answers = {1};
  const std::string sjis = Dir.File("sjis.txt");
  ASSERT_TRUE(Doc->EditSaveToFile(sjis));
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].text,
            CharactersUnwritableQuestion("sjis.txt", "Shift-JIS", 3, 1, "\xE4\xB8\x82"));
  EXPECT_EQ(ReadBytes(sjis), "\x88\x9F\x81\xAC\x81\xAC\xFB\xFC\n\x88\x9F\x81\xAC\n");
}

class JournaledBeyondSjis : public DocumentTest {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    Remake(Folder);
  }
  TempDir State;
  std::string Folder = State.File("recovery");
};

// An emoji typed into a UTF-8 document takes a code that the journal keeps
// with the text: recovered into a new document, the text saves as it was.
TEST_F(JournaledBeyondSjis, TheTableIsJournaledAndRecoveredWithTheText) {
  const std::string file = Loaded("emoji.txt", "a\xF0\x9F\x98\x80\n");
  Ed.InsertText(0, 0, Doc->Codes().FromUtf8("\xF0\x9F\x8D\xA3", nullptr)); // 🍣 pasted
  Doc->Journal().Flush();
  auto recovered = ReplayJournal(ReadBytes(Doc->Journal().Path()));
  ASSERT_TRUE(recovered);
  EXPECT_TRUE(recovered->whole);
  EXPECT_EQ(recovered->table.Size(), 2u);

  Remake(State.File("other"));
  Doc->Restore(std::move(*recovered));
  const std::string target = Dir.File("recovered.txt");
  ASSERT_TRUE(Doc->EditSaveToFile(target));
  EXPECT_EQ(ReadBytes(target), "\xF0\x9F\x8D\xA3"
                               "a\xF0\x9F\x98\x80\n");
}

} // namespace
