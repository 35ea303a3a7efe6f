/*
 * Checks where the user's folders are looked up and how a private one is made. The lookup is
 * tested as a pure function of two strings, then once through the real environment. The creation
 * tests build small trees in a temporary folder and compare permission bits, or expect a refusal
 * with a message.
 */
#include "plat/UserFolders.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using plat::TUserFolder;

TEST(UserFolders, EachFolderFollowsItsVariableElseItsDefaultUnderHome) {
  struct Case {
    TUserFolder kind;
    // Null stands for an unset variable. An unset, empty or relative `xdg` falls back to `home`,
    // and an empty `expected` means that there is no usable folder.
    const char *xdg, *home, *expected;
  } cases[] = {
      {TUserFolder::Config, "/x/cfg", "/home/u", "/x/cfg"},
      {TUserFolder::Config, "/x/cfg/", "/home/u", "/x/cfg"},
      {TUserFolder::Config, nullptr, "/home/u", "/home/u/.config"},
      {TUserFolder::Config, "", "/home/u/", "/home/u/.config"},
      {TUserFolder::Config, "relative/cfg", "/home/u", "/home/u/.config"}, // ignored
      {TUserFolder::Config, nullptr, nullptr, ""},
      {TUserFolder::Config, nullptr, "", ""},
      {TUserFolder::Config, "rel", "rel-home", ""},
      {TUserFolder::State, "/s", "/home/u", "/s"},
      {TUserFolder::State, nullptr, "/home/u", "/home/u/.local/state"},
      {TUserFolder::Cache, "/c/", "/home/u", "/c"},
      {TUserFolder::Cache, "", "/home/u", "/home/u/.cache"},
      {TUserFolder::Runtime, "/run/user/7", "/home/u", "/run/user/7"},
      {TUserFolder::Runtime, nullptr, "/home/u", ""}, // only the session gives one
      {TUserFolder::Runtime, "run", "/home/u", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(plat::UserFolderFrom(c.kind, c.xdg, c.home), c.expected)
        << static_cast<int>(c.kind) << " " << (c.xdg ? c.xdg : "(unset)") << " "
        << (c.home ? c.home : "(unset)");
}

TEST(UserFolders, TheProgramsFolderIsNamedAfterTheInstance) {
  TempDir dir;
  // Copied into a string before setenv, which may invalidate the pointer getenv returned. An empty
  // value is treated as unset when the variable is put back.
  const std::string old = std::getenv("XDG_STATE_HOME") ? std::getenv("XDG_STATE_HOME") : "";
  setenv("XDG_STATE_HOME", dir.Path.c_str(), 1);
  EXPECT_EQ(plat::ProgramFolder(TUserFolder::State),
            plat::UserFolder(TUserFolder::State) + "/KM271954-jp,Torvel");
  // The temporary folder's path ends in a slash, which UserFolder drops, so one is added to
  // compare them.
  EXPECT_EQ(plat::UserFolder(TUserFolder::State) + "/", dir.Path);
  if (old.empty())
    unsetenv("XDG_STATE_HOME");
  else
    setenv("XDG_STATE_HOME", old.c_str(), 1);
}

namespace {

mode_t ModeOf(const std::string &path) {
  struct stat st {};
  // lstat reports on a link itself, not on its target. A failure gives 0, which cannot pass for
  // the expected 0700.
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

} // namespace

TEST(UserFolders, APrivateFolderIsMadeWithTheMissingFoldersAboveIt) {
  TempDir dir;
  const std::string folder = dir.File("a/b/ours/inner");
  std::string error;
  // Depth 2 covers "ours" and "inner", whose modes are checked below; "a" and "b" are created too
  // but lie above the private part.
  ASSERT_TRUE(plat::EnsurePrivateFolder(folder, 2, &error)) << error;
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_EQ(ModeOf(dir.File("a/b/ours")), 0700u);
  // Made again: nothing to do.
  EXPECT_TRUE(plat::EnsurePrivateFolder(folder + "/", 2, &error)) << error;
}

// Only the folder's own parts must be private; the ones above it may be
// shared, as a home folder or /run/user is.
TEST(UserFolders, WhatOthersCouldReachOrRedirectIsRefused) {
  struct Case {
    const char *what;
    // Counts path parts from the end of shared/ours/inner: 1 is "inner" alone, 2 is "ours" and
    // "inner".
    int ownDepth;
    void (*make)(const TempDir &dir);
    bool accepted;
  } cases[] = {
      {"shared parent above our parts", 2,
       [](const TempDir &d) {
         // Just "shared" exists beforehand, so the call has to make both "ours" and "inner".
         fs::create_directories(d.File("shared"));
         ::chmod(d.File("shared").c_str(), 0755);
       },
       true},
      {"our parent open to others", 2,
       [](const TempDir &d) {
         fs::create_directories(d.File("shared/ours"));
         ::chmod(d.File("shared/ours").c_str(), 0755);
       },
       false},
      {"our folder open to the group", 1,
       [](const TempDir &d) {
         fs::create_directories(d.File("shared/ours/inner"));
         ::chmod(d.File("shared/ours/inner").c_str(), 0770);
       },
       false},
      {"a link in our place", 1,
       [](const TempDir &d) {
         // The link's target is itself a 0700 folder, so its mode cannot be the cause of the
         // refusal.
         fs::create_directories(d.File("elsewhere"));
         ::chmod(d.File("elsewhere").c_str(), 0700);
         fs::create_directories(d.File("shared/ours"));
         fs::create_directory_symlink(d.File("elsewhere"), d.File("shared/ours/inner"));
       },
       false},
      {"a file in our place", 1,
       [](const TempDir &d) {
         fs::create_directories(d.File("shared/ours"));
         WriteBytes(d.File("shared/ours/inner"), "x");
       },
       false},
  };
  for (const Case &c : cases) {
    // A fresh folder for each case, as they all build under the same "shared" name.
    TempDir dir;
    c.make(dir);
    std::string error;
    EXPECT_EQ(plat::EnsurePrivateFolder(dir.File("shared/ours/inner"), c.ownDepth, &error),
              c.accepted)
        << c.what;
    if (!c.accepted) {
      EXPECT_NE(error.find("not a private folder"), std::string::npos) << c.what;
    }
  }
}
