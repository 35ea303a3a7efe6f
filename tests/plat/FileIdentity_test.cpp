#include "plat/FileIdentity.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <time.h>

namespace fs = std::filesystem;

namespace {

// Sets the file's modification time to `seconds` and `nanoseconds`.
void SetModified(const std::string &path, long seconds, long nanoseconds) {
  const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(FileIdentity, SaysWhatTheSystemSaysOfTheFile) {
  TempDir dir;
  const std::string file = dir.File("a.txt");
  WriteBytes(file, "12345");
  SetModified(file, 1700000000, 123456789);
  const auto id = plat::FileIdentityOf(file);
  ASSERT_TRUE(id);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(id->Device, static_cast<std::uint64_t>(st.st_dev));
  EXPECT_EQ(id->Inode, static_cast<std::uint64_t>(st.st_ino));
  EXPECT_EQ(id->Size, 5);
  EXPECT_EQ(id->ModifiedSeconds, 1700000000);
  EXPECT_EQ(id->ModifiedNanoseconds, 123456789);
  EXPECT_EQ(plat::FileIdentityOf(file), id) << "nothing changed: the same identity";
}

// Each thing that can tell two states of a file apart makes them unequal:
// a new size, a time that differs only in its nanoseconds, another file put
// in its place under the same name.
TEST(FileIdentity, AnyChangeOfTheFileMakesAnotherIdentity) {
  TempDir dir;
  const std::string file = dir.File("a.txt");
  WriteBytes(file, "12345");
  SetModified(file, 1700000000, 5);
  const auto before = plat::FileIdentityOf(file);
  ASSERT_TRUE(before);

  SetModified(file, 1700000000, 6);
  EXPECT_NE(plat::FileIdentityOf(file), before);

  SetModified(file, 1700000000, 5);
  ASSERT_EQ(plat::FileIdentityOf(file), before);
  WriteBytes(file, "1234");
  SetModified(file, 1700000000, 5);
  EXPECT_NE(plat::FileIdentityOf(file), before);

  const std::string other = dir.File("b.txt");
  WriteBytes(other, "12345");
  SetModified(other, 1700000000, 5);
  fs::rename(other, file);
  const auto replaced = plat::FileIdentityOf(file);
  ASSERT_TRUE(replaced);
  EXPECT_NE(replaced->Inode, before->Inode);
  EXPECT_NE(replaced, before);
}

TEST(FileIdentity, NothingWhenThereIsNoFile) {
  TempDir dir;
  EXPECT_FALSE(plat::FileIdentityOf(dir.File("missing.txt")));
  EXPECT_FALSE(plat::FileIdentityOf(""));
}

} // namespace
