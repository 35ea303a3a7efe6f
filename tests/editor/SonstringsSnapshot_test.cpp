// The rows' text taken for a reader on another thread: the loaded text as
// stretches of the arena, edited rows copied, the end marker left out, and
// nothing of what the rows do afterwards.
#include "editor/Sonstrings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Joined(const TSonStrings::TTextSnapshot &snapshot) {
  std::string text;
  snapshot.ForEach([&](std::string_view bytes) {
    text += bytes;
    return true;
  });
  return text;
}

} // namespace

TEST(SonstringsSnapshot, HoldsTheTextAsItWasWhateverTheRowsDoLater) {
  TSonStrings rows;
  std::string text;
  for (int i = 0; i < 1000; ++i)
    text += "row " + std::to_string(i) + "\r\n";
  rows.SetText(text + std::string("last\0\0", 6));
  const auto loaded = rows.Snapshot();
  EXPECT_EQ(Joined(loaded), text + "last");
  EXPECT_EQ(loaded.Size(), text.size() + 4);
  int stretches = 0;
  loaded.ForEach([&](std::string_view) { return ++stretches, true; });
  EXPECT_EQ(stretches, 1) << "a text as loaded is one stretch of the arena";

  // Edited rows are copied: the snapshot keeps their bytes as they were.
  rows.RowRef(3) = "edited\r\n";
  rows.Insert(500, "inserted\r\n");
  const auto edited = rows.Snapshot();
  const std::string expected = rows.GetText(); // without the end marker
  EXPECT_EQ(Joined(edited), expected);
  rows.RowRef(3) = "changed again\r\n";
  rows.Delete(600);
  EXPECT_EQ(Joined(edited), expected);

  // The rows let go of the arena; the snapshots keep it (ASan would see a
  // read of freed bytes).
  rows.SetText(std::string("new\0\0", 5));
  EXPECT_EQ(Joined(loaded), text + "last");
  EXPECT_EQ(Joined(edited), expected);
}

TEST(SonstringsSnapshot, StopsWhenTheReaderStops) {
  TSonStrings rows;
  rows.SetText("a\r\n");
  rows.RowRef(0) = "owned\r\n";
  rows.Add(std::string("\0\0", 2));
  const auto snapshot = rows.Snapshot();
  EXPECT_EQ(Joined(snapshot), "owned\r\n");
  EXPECT_FALSE(snapshot.ForEach([](std::string_view) { return false; }));
}
