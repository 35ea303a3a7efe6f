/*
 * Checks what an uninstall may take away and what it must leave. Two tests cover the helpers that
 * read a dpkg answer and cut a path to its parent folder. The others run RemoveUninstallLeftovers
 * on a state and a cache folder in a temporary tree, then compare the disk with its result: Kept,
 * the folders to name to the user, and Error, empty on success.
 */
#include "model/Uninstall.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The name counts only as a whole entry in the comma-separated list before the colon. The failed
// search holds "torvel" too, but only inside the path, so it gives false, as does an empty answer.
TEST(PackageHoldsFile, ThePackageIsNamedBeforeThePath) {
  const struct {
    const char *answer;
    bool held;
  } cases[] = {
      {"torvel: /usr/bin/torvel\n", true},
      {"diversion by x from: /usr/bin/torvel\ntorvel: /usr/bin/torvel\n", true},
      {"other, torvel: /usr/share/doc/torvel\n", true},
      {"torvel-extra: /usr/bin/torvel\n", false}, // another package's name
      {"dpkg-query: no path found matching pattern /home/u/build/app/torvel\n", false},
      {"", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(PackageHoldsFile(c.answer, PackageName), c.held) << c.answer;
}

// A trailing slash makes no difference. A folder directly under the root has "/" as its parent,
// and a path without any slash gives the empty string.
TEST(ParentFolder, TheFolderAPathLiesIn) {
  EXPECT_EQ(ParentFolder("/s/KM271954-jp,Torvel/recovery"), "/s/KM271954-jp,Torvel");
  EXPECT_EQ(ParentFolder("/s/KM271954-jp,Torvel/recovery/"), "/s/KM271954-jp,Torvel");
  EXPECT_EQ(ParentFolder("/top"), "/");
  EXPECT_EQ(ParentFolder("relative"), "");
}

class Leftovers : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(State + "/recovery");
    fs::create_directories(Cache + "/backup");
  }
  // Must stay above State and Cache: members are initialised in the order they are declared, and
  // both paths come from Root.File.
  TempDir Root;
  const std::string State = Root.File("state/KM271954-jp,Torvel");
  const std::string Cache = Root.File("cache/KM271954-jp,Torvel");
};

TEST_F(Leftovers, EmptyFoldersAndQtsFileDialogStateGo) {
  WriteBytes(State + "/QtProject.conf", "[FileDialog]\n");
  WriteBytes(State + "/QtProject.conf.lock", "");
  const TLeftoverRemoval r = RemoveUninstallLeftovers(State, Cache + "/");
  EXPECT_TRUE(r.Kept.empty());
  EXPECT_EQ(r.Error, "");
  EXPECT_FALSE(fs::exists(State));
  EXPECT_FALSE(fs::exists(Cache));
  // The shared parents are the user's.
  EXPECT_TRUE(fs::is_directory(Root.File("state")));
  EXPECT_TRUE(fs::is_directory(Root.File("cache")));
}

// Without a runtime folder the running instance's lock and socket lie in
// the cache folder: they stay, and are not named as the user's work.
TEST_F(Leftovers, TheFoldersOfRunningInstancesStayUnnamed) {
  fs::create_directories(Cache + "/runtime-host1");
  WriteBytes(Cache + "/runtime-host1/lock", "");
  const TLeftoverRemoval r = RemoveUninstallLeftovers(State, Cache);
  EXPECT_TRUE(r.Kept.empty());
  EXPECT_EQ(r.Error, "");
  EXPECT_FALSE(fs::exists(Cache + "/backup"));
  EXPECT_TRUE(fs::exists(Cache + "/runtime-host1/lock"));
}

TEST_F(Leftovers, CopiesOfTheUsersWorkStayAndAreNamedOnce) {
  WriteBytes(State + "/recovery/123-4.journal", "unsaved");
  WriteBytes(Cache + "/backup/a.txt.20260101-000000", "old text");
  WriteBytes(State + "/QtProject.conf", "x");
  const TLeftoverRemoval r = RemoveUninstallLeftovers(State, Cache);
  // The comparison fixes the order too, state before cache. State itself also remains, but only
  // because recovery is still in it, so it is not listed as well.
  EXPECT_EQ(r.Kept, (std::vector<std::string>{State + "/recovery", Cache + "/backup"}));
  EXPECT_EQ(r.Error, "");
  EXPECT_EQ(ReadBytes(State + "/recovery/123-4.journal"), "unsaved");
  EXPECT_EQ(ReadBytes(Cache + "/backup/a.txt.20260101-000000"), "old text");
  EXPECT_FALSE(fs::exists(State + "/QtProject.conf"));
}

TEST_F(Leftovers, WhatIsNotOursStaysAndItsFolderIsNamed) {
  WriteBytes(State + "/notes.txt", "mine");
  fs::create_directory(State + "/QtProject.conf"); // a folder with our file's name
  // The link dangles until the next line writes its target, which create_symlink allows. The
  // target must still read "kept" at the end, so the link may not be followed.
  fs::create_symlink(Root.File("target"), Cache + "/backup/link");
  WriteBytes(Root.File("target"), "kept");
  const TLeftoverRemoval r = RemoveUninstallLeftovers(State, Cache);
  // State is named itself because notes.txt and the QtProject.conf folder lie directly in it.
  EXPECT_EQ(r.Kept, (std::vector<std::string>{State, Cache + "/backup"}));
  EXPECT_EQ(r.Error, "");
  EXPECT_EQ(ReadBytes(State + "/notes.txt"), "mine");
  EXPECT_FALSE(fs::exists(State + "/recovery"));
  EXPECT_EQ(ReadBytes(Root.File("target")), "kept");
}

TEST_F(Leftovers, MissingFoldersAreNoErrorAndAFailureIsReported) {
  const TLeftoverRemoval none = RemoveUninstallLeftovers(Root.File("gone"), "");
  EXPECT_TRUE(none.Kept.empty());
  EXPECT_EQ(none.Error, "");
  // A file where the recovery folder should be cannot be listed: said, and
  // the rest goes on.
  fs::remove(State + "/recovery");
  // The folder made by SetUp had to go first, as a file cannot be written where a directory
  // stands.
  WriteBytes(State + "/recovery", "not a folder");
  const TLeftoverRemoval r = RemoveUninstallLeftovers(State, Cache);
  EXPECT_NE(r.Error.find(State + "/recovery: "), std::string::npos) << r.Error;
  EXPECT_EQ(ReadBytes(State + "/recovery"), "not a folder");
  EXPECT_FALSE(fs::exists(Cache));
}

} // namespace
