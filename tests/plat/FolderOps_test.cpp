#include "plat/FolderOps.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

TEST(FolderOps, TheWorkingFolderIsUnknownOnceDeleted) {
  const std::optional<std::string> before = plat::WorkingFolder();
  ASSERT_TRUE(before);
  TempDir dir;
  const std::string gone = dir.File("gone");
  std::filesystem::create_directory(gone);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  EXPECT_EQ(plat::WorkingFolder(), gone);
  std::filesystem::remove(gone);
  EXPECT_FALSE(plat::WorkingFolder());
  ASSERT_EQ(::chdir(before->c_str()), 0);
}
