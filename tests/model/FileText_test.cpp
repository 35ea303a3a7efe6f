/*
 * Checks two text helpers: one joins a text's lines with CR LF and drops the last break, the other
 * reads a file's raw bytes and tells success by its result.
 */
#include "model/FileText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

struct JoinCase {
  std::string in;
  std::string out;
};

TEST(LinesJoinedCrLf, EveryBreakBecomesCrLfAndTheLastIsDropped) {
  const JoinCase cases[] = {
      {"", ""},
      {"a", "a"},
      {"a\r\n", "a"},
      {"a\nb\n", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\r\r\nb\n\r", "a\r\n\r\nb\r\n"}, // CR, CR LF, LF, CR: four lines
      {"a\n\n", "a\r\n"},
      {"\n", ""},
      {std::string("ab\0cd\r\n", 7), "ab"}, // a NUL ends the text
      {"\x93\xFA\r\n\x96\x7B", "\x93\xFA\r\n\x96\x7B"},
  };
  for (const JoinCase &c : cases)
    EXPECT_EQ(LinesJoinedCrLf(c.in), c.out) << "input: " << ::testing::PrintToString(c.in);
}

TEST(ReadFileText, ReadsBytesOrFails) {
  std::string path = ::testing::TempDir() + "filetext_test.bin";
  // The length 4 keeps the NUL and what follows it; built from the literal alone the string would
  // end after the x.
  const std::string bytes("x\0\xFF\r", 4);
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the read.
  std::ofstream(path, std::ios::binary) << bytes;
  std::string got;
  ASSERT_TRUE(ReadFileText(path, got));
  EXPECT_EQ(got, bytes);
  std::remove(path.c_str());
  EXPECT_FALSE(ReadFileText(path, got));
  EXPECT_FALSE(ReadFileText("/", got)) << "a folder is not a file";
}

} // namespace
