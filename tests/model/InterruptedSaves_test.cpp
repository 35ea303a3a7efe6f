// What the next start does with the copy a save in place left when it never
// ended: asks, puts the old content back or keeps the file as it is, and
// removes the copy either way; a copy whose restore fails stays and is told
// of; the copy of a save still running is not offered.
#include "model/InterruptedSaves.h"
#include "plat/FileIO.h"
#include "plat/SaveBackup.h"
#include "tests/support/ScopedCache.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct InterruptedSaveTest : ::testing::Test {
  ScopedCache cache;
  TempDir dir;
  std::string file = dir.File("doc.txt");
  std::deque<int> answers;
  std::vector<std::string> asked, told;

  // A save in place of `file` that got as far as damaging it: its copy and
  // note stay, their lock gone (as after a kill). Returns the copy's path.
  std::string Interrupted(const std::string &before, const std::string &damaged) {
    WriteBytes(file, before);
    const int fd = open(file.c_str(), O_RDWR);
    std::string copy;
    {
      plat::SaveBackup backup(fd, file, file);
      copy = backup.Path();
    }
    close(fd);
    WriteBytes(file, damaged);
    return copy;
  }
  int Offer() {
    return OfferInterruptedSaves(
        [this](const std::string &text, const std::vector<std::string> &choices, int def) {
          asked.push_back(text);
          EXPECT_EQ(choices, (std::vector<std::string>{"保存する前の内容に戻す",
                                                       "今のファイルのままにする"}));
          EXPECT_EQ(def, 1);
          const int a = answers.empty() ? def : answers.front();
          if (!answers.empty()) answers.pop_front();
          return a;
        },
        [this](const std::string &text) { told.push_back(text); });
  }
  bool BackupsGone() const { return fs::is_empty(plat::BackupFolder()); }
};

} // namespace

TEST_F(InterruptedSaveTest, RestoringPutsTheOldContentBackAndRemovesTheCopy) {
  const std::string copy = Interrupted("old content\n", "new bytes, then the ol");
  answers = {1};
  EXPECT_EQ(Offer(), 1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], InterruptedSaveQuestion(file, copy));
  EXPECT_EQ(ReadBytes(file), "old content\n");
  EXPECT_TRUE(BackupsGone());
  EXPECT_EQ(Offer(), 0);
  EXPECT_EQ(asked.size(), 1u) << "offered once";
}

TEST_F(InterruptedSaveTest, KeepingLeavesTheFileAndRemovesTheCopy) {
  Interrupted("old content\n", "new content\n");
  answers = {2};
  EXPECT_EQ(Offer(), 0);
  EXPECT_EQ(ReadBytes(file), "new content\n");
  EXPECT_TRUE(BackupsGone());
}

TEST_F(InterruptedSaveTest, AFailedRestoreIsToldAndTheCopyStays) {
  const std::string copy = Interrupted("old content\n", "damaged");
  fs::remove(file);
  fs::create_directory(file); // nothing can be written there now
  answers = {1};
  EXPECT_EQ(Offer(), 0);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(copy), std::string::npos) << told[0];
  EXPECT_EQ(ReadBytes(copy), "old content\n");
}

TEST_F(InterruptedSaveTest, TheCopyOfASaveStillRunningIsNotOffered) {
  WriteBytes(file, "old content\n");
  const int fd = open(file.c_str(), O_RDWR);
  auto running = std::make_unique<plat::SaveBackup>(fd, file, file);
  EXPECT_EQ(Offer(), 0);
  EXPECT_TRUE(asked.empty());
  running->Remove();
  running.reset();
  close(fd);
  EXPECT_TRUE(BackupsGone());
}
