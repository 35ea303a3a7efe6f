// The document window's caption, with the mark of unsaved changes.
#include "model/WindowCaption.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowCaption, NamesTheFileAndMarksUnsavedChangesInFront) {
  const struct {
    const char *file;
    bool modified;
    const char *caption;
  } cases[] = {
      {"", false, "Torvel"},
      {"", true, "* Torvel"},
      {"/home/u/メモ.txt", false, "/home/u/メモ.txt on Torvel"},
      {"/home/u/メモ.txt", true, "* /home/u/メモ.txt on Torvel"},
      // A name with a star of its own keeps it: the mark is the first one.
      {"/tmp/*a", true, "* /tmp/*a on Torvel"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(WindowCaption(c.file, c.modified), c.caption) << c.file << " " << c.modified;
}

} // namespace
