/*
 * Checks that removing the settings deletes only entries the program recognises as its own, by
 * name and by kind, and then the folder if nothing is left in it. The result tells whether the
 * folder went, which entries were kept and what failed, so each test compares it with what is
 * really on the disk.
 */
#include "conf/SettingsRemoval.h"

#include "../support/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(SettingsRemoval, RemovesOurFilesAndTheEmptyFolder) {
  TempDir root;
  const std::string dir = root.File("KM271954-jp,Torvel/");
  fs::create_directory(dir);
  // The last two names have the form of temporary files, with six characters at the end, and must
  // go as well or the folder would not be empty.
  for (const char *name : {"part1", "part2", "part3", "part4", "part5", "part6", ".part2.a1B2c3",
                           ".part6.torvel-a1B2c3"})
    WriteBytes(dir + name, "x");
  const TSettingsRemoval r = RemoveSettingsFolder(dir);
  EXPECT_TRUE(r.FolderRemoved);
  EXPECT_TRUE(r.Kept.empty());
  EXPECT_EQ(r.Error, "");
  EXPECT_FALSE(fs::exists(dir));
}

TEST(SettingsRemoval, KeepsWhatIsNotOursAndNeverFollowsALink) {
  TempDir root;
  const std::string dir = root.File("settings/");
  fs::create_directory(dir);
  const std::string outside = root.File("precious.txt");
  WriteBytes(outside, "keep me");
  WriteBytes(dir + "part1", "x");
  ASSERT_EQ(::symlink(outside.c_str(), (dir + "part2").c_str()), 0);
  fs::create_directory(dir + "sub");
  fs::create_directory(dir + "part3"); // a folder with our name is not ours
  WriteBytes(dir + "notes.txt", "mine");
  // Eight characters follow the last dot instead of six, so the name does not match and the file
  // stays.
  WriteBytes(dir + ".part1.toolong7", "not a temporary of ours");

  const TSettingsRemoval r = RemoveSettingsFolder(dir);
  EXPECT_FALSE(r.FolderRemoved);
  // The kept names are expected in sorted order. "part2" is missing because the link itself was
  // removed while its target stayed, and keeping entries is not an error.
  EXPECT_EQ(r.Kept, (std::vector<std::string>{".part1.toolong7", "notes.txt", "part3", "sub"}));
  EXPECT_EQ(r.Error, "");
  EXPECT_FALSE(fs::exists(dir + "part1"));
  EXPECT_FALSE(fs::is_symlink(dir + "part2"));
  EXPECT_EQ(ReadBytes(outside), "keep me");
  EXPECT_EQ(ReadBytes(dir + "notes.txt"), "mine");
}

TEST(SettingsRemoval, AMissingFolderIsReported) {
  TempDir root;
  const TSettingsRemoval r = RemoveSettingsFolder(root.File("nothing-here/"));
  EXPECT_FALSE(r.FolderRemoved);
  EXPECT_NE(r.Error.find("nothing-here"), std::string::npos);
}

} // namespace
