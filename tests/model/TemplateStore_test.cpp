#include "model/TemplateStore.h"

#include "conf/SettingsFiles.h"
#include "plat/FileIO.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

const std::string Stored = "A\r\n<\r\nT\r\nbody\r\n>\r\n";

class Store : public testing::Test {
protected:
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

// A file that cannot be read on the first read (here a folder in its place):
// the tree stays empty and unloaded, and no change is ever written.
TEST_F(Store, FirstReadFailureNeverWrites) {
  std::filesystem::create_directory(Part2());
  TemplateStore::Result r = store.ReadT();
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find(Part2()), std::string::npos) << r.error;
  EXPECT_FALSE(store.TemplatesLoaded());
  store.ReadFailureSeen();
  Change();
  EXPECT_TRUE(store.WriteT().ok); // nothing tried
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

// After a good read, a failed re-read keeps the tree in memory and writes
// nothing until the report is seen; then the tree (the last one read, with
// the user's changes) is written again.
TEST_F(Store, LaterReadFailureBlocksWritesUntilSeen) {
  WriteBytes(Part2(), Stored);
  ASSERT_TRUE(store.ReadT().ok);
  WriteBytes(Part2(), std::string("x\0", 2));
  EXPECT_FALSE(store.ReadT().ok);
  EXPECT_TRUE(store.ReadFailurePending());
  EXPECT_EQ(store.Tree.NodeCount(), 2u); // still the tree read before
  Change();
  EXPECT_TRUE(store.WriteT().ok);
  EXPECT_EQ(ReadBytes(Part2()), std::string("x\0", 2));
  store.ReadFailureSeen();
  EXPECT_TRUE(store.WriteT().ok);
  EXPECT_EQ(store.Tree.NodeCount(), 3u);
  EXPECT_EQ(ParseTemplateText(ReadBytes(Part2())), store.Tree.ToForest());
}

TEST_F(Store, LaterSuccessfulReadClearsTheFailure) {
  WriteBytes(Part2(), std::string("x\0", 2));
  EXPECT_FALSE(store.ReadT().ok);
  WriteBytes(Part2(), Stored);
  EXPECT_TRUE(store.ReadT().ok);
  EXPECT_FALSE(store.ReadFailurePending());
  EXPECT_TRUE(store.WritesAllowed());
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
