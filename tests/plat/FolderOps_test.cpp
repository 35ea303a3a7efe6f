/*
 * Checks the folder helpers against real entries in a temporary folder: the working folder, the
 * end of a chain of links, and a rename that refuses to overwrite. The helpers report failure by
 * value, as an empty optional or an errno, so the tests compare results and then look at what is
 * left on disk.
 */
#include "plat/FolderOps.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <unistd.h>

TEST(FolderOps, TheWorkingFolderIsUnknownOnceDeleted) {
  // The working folder belongs to the whole process, so it is kept here and set back at the end;
  // otherwise later tests would run in a deleted folder.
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

namespace fs = std::filesystem;

TEST(FinalLinkTarget, FollowsAChainOfLinksToItsEndEvenWhenNothingIsThere) {
  TempDir dir;
  fs::create_directory(dir.File("sub"));
  fs::create_symlink("sub/b", dir.File("a"));           // relative to the link's folder
  fs::create_symlink(dir.File("c"), dir.File("sub/b")); // absolute
  // The chain runs a to sub/b to c. The first link's text, sub/b, only resolves when joined to the
  // folder that holds a.
  EXPECT_EQ(plat::FinalLinkTarget(dir.File("a")), dir.File("c"));
  EXPECT_FALSE(plat::EntryExists(dir.File("c")));
  EXPECT_TRUE(plat::EntryExists(dir.File("a"))); // the link itself is there
  EXPECT_TRUE(plat::IsSymlink(dir.File("a")));

  WriteBytes(dir.File("plain"), "x");
  EXPECT_EQ(plat::FinalLinkTarget(dir.File("plain")), dir.File("plain"));
  EXPECT_FALSE(plat::IsSymlink(dir.File("plain")));

  fs::create_symlink(dir.File("loop"), dir.File("loop"));
  // A link to itself has no end, so the call must give up by itself; it then answers with the path
  // it was given.
  EXPECT_EQ(plat::FinalLinkTarget(dir.File("loop")), dir.File("loop")); // stops
}

TEST(RenameNoReplace, NeverReplacesWhatIsThere) {
  TempDir dir;
  WriteBytes(dir.File("from"), "mine");
  WriteBytes(dir.File("taken"), "other");
  // The result is an errno, and the next two checks make sure that the refused rename left both
  // files as they were.
  EXPECT_EQ(plat::RenameNoReplace(dir.File("from"), dir.File("taken")), EEXIST);
  EXPECT_EQ(ReadBytes(dir.File("from")), "mine");
  EXPECT_EQ(ReadBytes(dir.File("taken")), "other");
  EXPECT_EQ(plat::RenameNoReplace(dir.File("from"), dir.File("free")), 0);
  EXPECT_EQ(ReadBytes(dir.File("free")), "mine");
  fs::create_directory(dir.File("folder"));
  EXPECT_EQ(plat::RenameNoReplace(dir.File("folder"), dir.File("folder2")), 0);
  EXPECT_TRUE(fs::is_directory(dir.File("folder2")));
}
