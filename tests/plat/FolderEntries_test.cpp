// Listing a folder for a walk: names sorted, each entry's kind and a file's
// size, links to files taken as files, links to folders never followed;
// the kernel's own file systems told apart.
#include "plat/FolderEntries.h"

#include "plat/FileIO.h"

#include "../support/TempFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

using plat::TEntryKind;

// One entry of each sort is put in the folder, and the table gives the kind and size it must be
// listed with. Only files and links to files carry a size; the rest report 0.
TEST(FolderEntries, KindsSizesAndOrder) {
  TempDir dir;
  // b.txt is made before a, yet a must come first in the list, so order of creation would not
  // pass.
  WriteBytes(dir.File("b.txt"), "12345");
  std::filesystem::create_directory(dir.File("a"));
  std::filesystem::create_symlink(dir.File("b.txt"), dir.File("c-link"));
  std::filesystem::create_directory_symlink(dir.File("a"), dir.File("d-folder-link"));
  // The target does not exist, so there is nothing to take a kind from: the entry is still listed,
  // as Other.
  std::filesystem::create_symlink(dir.File("gone"), dir.File("e-dangling"));
  ASSERT_EQ(::mkfifo(dir.File("f-pipe").c_str(), 0600), 0);
  std::vector<plat::TFolderEntry> entries;
  ASSERT_EQ(plat::ListFolderEntries(dir.Path, entries), 0);
  struct {
    const char *name;
    TEntryKind kind;
    long long size;
  } expected[] = {{"a", TEntryKind::Folder, 0},         {"b.txt", TEntryKind::File, 5},
                  {"c-link", TEntryKind::File, 5},      {"d-folder-link", TEntryKind::Other, 0},
                  {"e-dangling", TEntryKind::Other, 0}, {"f-pipe", TEntryKind::Other, 0}};
  // This has to stop the test on a mismatch, because the loop indexes the table by the number of
  // entries found.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t k = 0; k < entries.size(); ++k) {
    EXPECT_EQ(entries[k].name, expected[k].name);
    EXPECT_EQ(entries[k].kind, expected[k].kind) << expected[k].name;
    EXPECT_EQ(entries[k].size, expected[k].size) << expected[k].name;
  }
}

TEST(FolderEntries, AMissingFolderGivesItsErrno) {
  TempDir dir;
  // The list starts with one element, so finding it empty afterwards proves that a failed call
  // clears what the caller passed in.
  std::vector<plat::TFolderEntry> entries(1);
  EXPECT_EQ(plat::ListFolderEntries(dir.File("missing"), entries), ENOENT);
  EXPECT_TRUE(entries.empty());
  WriteBytes(dir.File("file"), "x");
  EXPECT_EQ(plat::ListFolderEntries(dir.File("file"), entries), ENOTDIR);
}

TEST(FolderEntries, TellsTheKernelsFileSystems) {
  TempDir dir;
  EXPECT_FALSE(plat::OnKernelFileSystem(dir.Path));
  // Not every system has /proc mounted, so the positive case runs only where it is.
  if (plat::IsFolder("/proc/self")) {
    EXPECT_TRUE(plat::OnKernelFileSystem("/proc/self/"));
  }
  EXPECT_FALSE(plat::OnKernelFileSystem(dir.File("missing")));
}

} // namespace
