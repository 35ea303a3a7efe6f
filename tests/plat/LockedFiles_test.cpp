/*
 * Checks two kinds of file access against real files in a temporary folder: a writer that creates
 * its file and appends to it, and a hold that one owner at a time can have. The tests link the two
 * through lifetime, since a hold on a path fails while the writer or another holder of it lives.
 * Refusal takes two forms: the writer throws, the hold returns null.
 */
#include "plat/FileIO.h"
#include "plat/LockedFiles.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(LockedFiles, AnAppendOnlyFileIsNewPrivateAndHeldWhileOpen) {
  TempDir dir;
  const std::string path = dir.File("j");
  {
    // The block ends the writer's life, which the second half needs: TryHold succeeds on this path
    // once the writer is destroyed.
    plat::AppendOnlyFile file(path);
    file.Append("abc");
    file.Append("");
    file.Append("def");
    file.Sync();
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(plat::HeldFile::TryHold(path), nullptr) << "its writer still runs";
  }
  EXPECT_EQ(ReadBytes(path), "abcdef");
  auto held = plat::HeldFile::TryHold(path);
  ASSERT_NE(held, nullptr) << "its writer is gone";
  EXPECT_EQ(held->Path(), path);
  EXPECT_GT(held->ModifiedSeconds(), 0);
  // Asked while `held` is alive, so a second hold is refused even within one process.
  EXPECT_EQ(plat::HeldFile::TryHold(path), nullptr) << "one holder at a time";
}

TEST(LockedFiles, ATakenNameOrALinkIsNeverWrittenThrough) {
  TempDir dir;
  WriteBytes(dir.File("taken"), "keep");
  WriteBytes(dir.File("target"), "keep");
  fs::create_symlink(dir.File("target"), dir.File("link"));
  // Creating through this link would make "none", so its absence at the end shows that the link
  // was not followed.
  fs::create_symlink(dir.File("none"), dir.File("dangling"));
  for (const char *name : {"taken", "link", "dangling"}) {
    try {
      plat::AppendOnlyFile file(dir.File(name));
      ADD_FAILURE() << name << " was opened";
    } catch (const plat::FileError &e) {
      EXPECT_EQ(e.Errno, EEXIST) << name;
    }
  }
  EXPECT_EQ(ReadBytes(dir.File("target")), "keep");
  EXPECT_FALSE(fs::exists(dir.File("none")));
}

TEST(LockedFiles, OnlyAPlainFileOfTheUserIsHeld) {
  TempDir dir;
  WriteBytes(dir.File("target"), "x");
  fs::create_symlink(dir.File("target"), dir.File("link"));
  fs::create_directory(dir.File("folder"));
  EXPECT_EQ(plat::HeldFile::TryHold(dir.File("link")), nullptr);
  EXPECT_EQ(plat::HeldFile::TryHold(dir.File("folder")), nullptr);
  EXPECT_EQ(plat::HeldFile::TryHold(dir.File("missing")), nullptr);
  // The link's target can be held when named directly, so the null for the link comes from the
  // link itself.
  EXPECT_NE(plat::HeldFile::TryHold(dir.File("target")), nullptr);
}
