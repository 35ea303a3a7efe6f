// The document's file changed by another program after it was loaded or
// saved: written in place, replaced by another file, deleted, moved away, or
// swapped for a symbolic link to another file; each met on activation (the
// notice, once per change, with reload / keep) and on saving (the question
// before overwriting, whose preselected answer writes nothing).
#include "DocumentFixture.h"

#include "model/DiskCheck.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Original = "original\r\n";
const std::string Theirs = "changed by another program\r\n";

struct DiskCase {
  const char *name;
  // What the other program does to `file`; `dir` may hold its other files.
  std::function<void(const std::string &file, const TempDir &dir)> act;
  TDiskChange change;
  bool link;
};

void AppendTheirs(const std::string &file, const TempDir &) {
  std::ofstream(file, std::ios::binary | std::ios::app) << Theirs;
}
void ReplaceByRename(const std::string &file, const TempDir &dir) {
  WriteBytes(dir.File(".new"), Theirs);
  ASSERT_EQ(std::rename(dir.File(".new").c_str(), file.c_str()), 0);
}
void Delete(const std::string &file, const TempDir &) {
  fs::remove(file);
}
void MoveAway(const std::string &file, const TempDir &dir) {
  fs::rename(file, dir.File("moved.txt"));
}
void SwapForLink(const std::string &file, const TempDir &dir) {
  WriteBytes(dir.File("other.txt"), Theirs);
  fs::remove(file);
  fs::create_symlink(dir.File("other.txt"), file);
}

const DiskCase Cases[] = {
    {"WrittenInPlace", AppendTheirs, TDiskChange::Changed, false},
    {"ReplacedByRename", ReplaceByRename, TDiskChange::Replaced, false},
    {"Deleted", Delete, TDiskChange::Gone, false},
    {"MovedAway", MoveAway, TDiskChange::Gone, false},
    {"SwappedForALink", SwapForLink, TDiskChange::Replaced, true},
};

class DiskChangeTest : public DocumentTest, public ::testing::WithParamInterface<DiskCase> {
protected:
  void SetUp() override {
    DocumentTest::SetUp();
    File = Loaded("doc.txt", Original);
  }
  void Act() { GetParam().act(File, Dir); }
  bool Gone() const { return GetParam().change == TDiskChange::Gone; }
  std::string File;
};

TEST_P(DiskChangeTest, ActivationSaysSoOncePerChange) {
  const DiskCase &c = GetParam();
  Act();
  EXPECT_EQ(Doc->LookOnDisk().change, c.change);
  EXPECT_EQ(Doc->LookOnDisk().link, c.link);
  if (!Gone()) Answers = {2}; // keep editing
  Doc->CheckOnDisk();
  if (Gone()) {
    ASSERT_EQ(Told.size(), 1u);
    EXPECT_EQ(Told[0], GoneFromDiskText("doc.txt"));
    EXPECT_TRUE(Questions.empty());
  } else {
    ASSERT_EQ(Questions.size(), 1u);
    EXPECT_EQ(Questions[0].text, ChangedOnDiskQuestion("doc.txt", Doc->LookOnDisk(), false));
    EXPECT_EQ(Questions[0].choices,
              (std::vector<std::string>{"読み込み直す", "このまま編集を続ける"}));
    EXPECT_TRUE(Told.empty());
  }
  EXPECT_EQ(Ed.GetText(), Original) << "nothing loaded unasked";
  // Activated again, and again: the same change is not told twice.
  Doc->CheckOnDisk();
  Doc->CheckOnDisk();
  EXPECT_EQ(Questions.size() + Told.size(), 1u);
}

TEST_P(DiskChangeTest, SavingOverItAsksFirstAndThePreselectedAnswerWritesNothing) {
  Type("mine ");
  const std::string mine = Ed.GetText();
  Act();
  const std::string onDisk = Gone() ? std::string() : ReadBytes(File);
  if (Gone()) {
    // Deleted or moved: saving writes it anew where it was, unasked.
    EXPECT_TRUE(Doc->FileSave());
    EXPECT_TRUE(Questions.empty());
    EXPECT_EQ(ReadBytes(File), mine);
    EXPECT_TRUE(Requests.empty()) << "no save dialog";
    return;
  }
  Answers = {OverwriteNothing};
  EXPECT_FALSE(Doc->FileSave());
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_EQ(Questions[0].text, OverwriteChangedQuestion("doc.txt", Doc->LookOnDisk()));
  EXPECT_EQ(Questions[0].defaultIndex, OverwriteNothing);
  EXPECT_EQ(ReadBytes(File), onDisk) << "their change stays";
  EXPECT_TRUE(Doc->Modified());
  // Saving over it once asked: written, and the next save asks nothing.
  Answers = {1};
  EXPECT_TRUE(Doc->FileSave());
  EXPECT_EQ(ReadBytes(File), mine);
  EXPECT_FALSE(Doc->Modified());
  Type("more ");
  EXPECT_TRUE(Doc->FileSave());
  EXPECT_EQ(Questions.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Changes, DiskChangeTest, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DocumentTest, ReloadingLoadsTheirTextAndKeepingAsksAgainOnlyForANewChange) {
  const std::string file = Loaded("doc.txt", Original);
  AppendTheirs(file, Dir);
  Answers = {1};
  Doc->CheckOnDisk();
  EXPECT_EQ(Ed.GetText(), Original + Theirs);
  EXPECT_FALSE(Doc->Modified());
  Doc->CheckOnDisk();
  EXPECT_EQ(Questions.size(), 1u) << "the file as reloaded is what the document knows";

  AppendTheirs(file, Dir);
  Answers = {2};
  Doc->CheckOnDisk();
  EXPECT_EQ(Questions.size(), 2u);
  Doc->CheckOnDisk();
  EXPECT_EQ(Questions.size(), 2u);
  AppendTheirs(file, Dir);
  Answers = {2};
  Doc->CheckOnDisk();
  EXPECT_EQ(Questions.size(), 3u) << "a further change is news";
}

// With unsaved changes the question says that reloading discards them, and
// its preselected answer keeps them.
TEST_F(DocumentTest, TheReloadQuestionWarnsOfUnsavedChanges) {
  const std::string file = Loaded("doc.txt", Original);
  Type("mine ");
  const std::string mine = Ed.GetText();
  AppendTheirs(file, Dir);
  Answers = {2};
  Doc->CheckOnDisk();
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].text.find("保存していない変更は失われます"), std::string::npos);
  EXPECT_EQ(Questions[0].choices[0], "読み込み直す（変更を破棄）");
  EXPECT_EQ(Questions[0].defaultIndex, 2);
  EXPECT_EQ(Ed.GetText(), mine);
  EXPECT_TRUE(Doc->Modified());
}

// A link that was there when the file was opened is followed as always; one
// made to lead elsewhere since is news.
TEST_F(DocumentTest, ALinkOpenedAsALinkIsSavedThroughUnaskedUntilItLeadsElsewhere) {
  WriteBytes(Dir.File("target.txt"), Original);
  fs::create_symlink(Dir.File("target.txt"), Dir.File("link.txt"));
  Doc->EditLoad(Dir.File("link.txt"));
  Type("a");
  Doc->CheckOnDisk();
  EXPECT_TRUE(Doc->FileSave());
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(ReadBytes(Dir.File("target.txt")), Ed.GetText());
  EXPECT_TRUE(fs::is_symlink(Dir.File("link.txt")));

  WriteBytes(Dir.File("elsewhere.txt"), Theirs);
  fs::remove(Dir.File("link.txt"));
  fs::create_symlink(Dir.File("elsewhere.txt"), Dir.File("link.txt"));
  Type("b");
  Answers = {OverwriteNothing};
  EXPECT_FALSE(Doc->FileSave());
  ASSERT_EQ(Questions.size(), 1u);
  EXPECT_NE(Questions[0].text.find("リンク先：" + Dir.File("elsewhere.txt")), std::string::npos);
  EXPECT_EQ(ReadBytes(Dir.File("elsewhere.txt")), Theirs);
}

TEST_F(DocumentTest, ANewOrEmptiedDocumentHasNoFileToWatch) {
  Doc->CheckOnDisk();
  const std::string file = Loaded("doc.txt", Original);
  Doc->Empty();
  fs::remove(file);
  Doc->CheckOnDisk();
  EXPECT_TRUE(Questions.empty());
  EXPECT_TRUE(Told.empty());
}

// A killed save leaves its temporary file, as large as the file, beside it:
// opening a file of that folder removes it.
TEST_F(DocumentTest, OpeningAFileRemovesWhatKilledSavesLeftInItsFolder) {
  WriteBytes(Dir.File(".other.txt.torvel-AbC123"), "as large as the file");
  Loaded("doc.txt", Original);
  EXPECT_FALSE(fs::exists(Dir.File(".other.txt.torvel-AbC123")));
  EXPECT_EQ(Ed.GetText(), Original);
}

} // namespace
