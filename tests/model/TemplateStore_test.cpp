#include "model/TemplateStore.h"

#include "conf/SettingsFiles.h"
#include "plat/FileIO.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

const std::string Stored = "A\r\n<\r\nT\r\nbody\r\n>\r\n";

class Store : public testing::Test {
protected:
  void SetUp() override {
    store.FileGuard().Stamp = [] { return std::string("20250131-235959"); };
  }
  void TearDown() override { plat::SetWriteFaultForTesting({}); }
  std::string Part2() const { return SettingsFilePath(dir.Path, TemplateFile); }
  // A change a user makes: a new group.
  void Change() { store.Tree.NewGroup(); }
  TempDir dir;
  TemplateStore store{dir.Path};
};

TEST_F(Store, NothingIsWrittenBeforeTheFileWasRead) {
  Change();
  EXPECT_TRUE(store.WriteT().ok);
  EXPECT_FALSE(std::filesystem::exists(Part2()));
}

TEST_F(Store, MissingFileGivesTheDefaultTreeAndIsWrittenOnTheNextChangeOnly) {
  EXPECT_TRUE(store.ReadT().ok);
  EXPECT_TRUE(store.TemplatesLoaded());
  EXPECT_EQ(store.Tree.ToForest(), DefaultTemplateTree());
  EXPECT_FALSE(std::filesystem::exists(Part2()));
  Change();
  EXPECT_TRUE(store.WriteT().ok);
  EXPECT_TRUE(std::filesystem::exists(Part2()));
}

TEST_F(Store, EmptyFileGivesAnEmptyTree) {
  WriteBytes(Part2(), "");
  EXPECT_TRUE(store.ReadT().ok);
  EXPECT_TRUE(store.Tree.Empty());
}

TEST_F(Store, ChangesReachTheFile) {
  WriteBytes(Part2(), Stored);
  ASSERT_TRUE(store.ReadT().ok);
  store.Tree.SelectOnly(store.Tree.Children(TemplateTree::None)[0]);
  store.Tree.DeleteSelection();
  ASSERT_TRUE(store.WriteT().ok);
  EXPECT_EQ(ReadBytes(Part2()), "");
}

// Answers every question with its preselected choice (writing nothing) and
// keeps the questions.
struct Declining {
  std::vector<std::string> asked;
  TSettingsAsk Fn() {
    return [this](const std::string &text, const std::vector<std::string> &, int preselected) {
      asked.push_back(text);
      return preselected;
    };
  }
};

TSettingsAsk Agreeing() {
  return [](const std::string &, const std::vector<std::string> &, int) { return 1; };
}

// A file that cannot be read on the first read (here a folder in its place):
// the tree stays empty and unloaded, and no change is written unasked.
TEST_F(Store, FirstReadFailureWritesNothingUnlessTheUserAgrees) {
  std::filesystem::create_directory(Part2());
  TemplateStore::Result r = store.ReadT();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(Part2()), std::string::npos) << r.error;
  EXPECT_FALSE(store.TemplatesLoaded());
  Change();
  Declining no;
  EXPECT_TRUE(store.WriteT(no.Fn()).ok);
  EXPECT_TRUE(store.WriteT(no.Fn()).ok);
  EXPECT_EQ(no.asked.size(), 1u); // once for the run
  EXPECT_TRUE(std::filesystem::is_directory(Part2()));
}

// Bytes that are not Shift-JIS text count as a failed read as well.
TEST_F(Store, DamagedFileIsNotTakenAndNotOverwritten) {
  std::string damaged = Stored + std::string("\0\xFF", 2);
  WriteBytes(Part2(), damaged);
  EXPECT_FALSE(store.ReadT().ok);
  EXPECT_TRUE(store.Tree.Empty());
  Change();
  store.WriteT();
  EXPECT_EQ(ReadBytes(Part2()), damaged);
}

// After a good read, a failed re-read keeps the tree in memory, is reported
// once, and nothing is written over the file until the user agrees; then the
// file is kept beside it and the tree (with the user's changes) written.
TEST_F(Store, LaterReadFailureKeepsTheTreeAndTheFileUntilTheUserAgrees) {
  WriteBytes(Part2(), Stored);
  ASSERT_TRUE(store.ReadT().ok);
  const std::string damaged("x\0", 2);
  WriteBytes(Part2(), damaged);
  TemplateStore::Result first = store.ReadT();
  EXPECT_FALSE(first.ok);
  EXPECT_NE(first.error, "");
  TemplateStore::Result again = store.ReadT();
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.error, "");            // told already
  EXPECT_EQ(store.Tree.NodeCount(), 2u); // still the tree read before
  Change();
  Declining no;
  EXPECT_TRUE(store.WriteT(no.Fn()).ok);
  EXPECT_EQ(ReadBytes(Part2()), damaged);
  ASSERT_EQ(no.asked.size(), 1u);
  EXPECT_NE(no.asked[0].find(Part2() + "-20250131-235959.broken"), std::string::npos)
      << no.asked[0];

  TemplateStore later{dir.Path}; // another run, where the user agrees
  later.FileGuard().Stamp = [] { return std::string("20250131-235959"); };
  EXPECT_FALSE(later.ReadT().ok);
  later.Tree.NewGroup();
  EXPECT_TRUE(later.WriteT(Agreeing()).ok);
  EXPECT_EQ(ReadBytes(Part2() + "-20250131-235959.broken"), damaged);
  EXPECT_EQ(ParseTemplateText(ReadBytes(Part2())), later.Tree.ToForest());
}

TEST_F(Store, LaterSuccessfulReadClearsTheFailure) {
  WriteBytes(Part2(), std::string("x\0", 2));
  EXPECT_FALSE(store.ReadT().ok);
  WriteBytes(Part2(), Stored);
  EXPECT_TRUE(store.ReadT().ok);
  Change();
  EXPECT_TRUE(store.WriteT().ok); // nobody asked
  EXPECT_EQ(ParseTemplateText(ReadBytes(Part2())), store.Tree.ToForest());
}

TEST_F(Store, FailedWriteIsReportedAndKeepsFileAndTree) {
  WriteBytes(Part2(), Stored);
  ASSERT_TRUE(store.ReadT().ok);
  Change();
  plat::SetWriteFaultForTesting([](size_t) { return ENOSPC; });
  TemplateStore::Result r = store.WriteT();
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(ReadBytes(Part2()), Stored);
  EXPECT_EQ(store.Tree.NodeCount(), 3u);
}

} // namespace
