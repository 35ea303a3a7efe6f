/*
 * Checks a list of left and right enclosing texts, where each entry is one Shift-JIS string with
 * its two parts divided by a space. A new list starts with the built-in defaults; Load replaces
 * them with the lines of "part3" in the given folder, and Save writes one line per entry. Most
 * tests save or write that file in a temporary folder and load it into a second object, so that
 * nothing left in memory can hide a loss. Both calls answer with a text that is empty when there
 * is nothing to tell.
 */
#include "conf/KakomiPairs.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(KakomiPairs, TheDefaultListHoldsTheTwentyEightPairsInShiftJis) {
  std::vector<std::string> pairs = TKakomiPairs::DefaultPairs();
  ASSERT_EQ(pairs.size(), 28u);
  EXPECT_EQ(pairs[0], "\x81\x75 \x81\x76");                  // 「 」
  EXPECT_EQ(pairs[9], "\x81\x60 \x81\x60");                  // ～ ～ (CP932 0x8160)
  EXPECT_EQ(pairs[11], "\xA2 \xA3");                         // half-width corners
  EXPECT_EQ(pairs[16], "\" \"");                             // the double quotation mark
  EXPECT_EQ(pairs[22], "::: :::");                           //
  EXPECT_EQ(pairs[27], "\x81\x9E\x81\x9F \x81\x9E\x81\x9F"); // ◇◆ ◇◆
  for (const std::string &entry : pairs) {
    // Every default entry is left part, one space, right part, both non-empty.
    EXPECT_FALSE(TKakomiPairs::LeftPart(entry).empty()) << entry;
    // Together these two checks prove that a default entry holds exactly one space, so it can
    // split in only one way.
    EXPECT_EQ(TKakomiPairs::LeftPart(entry) + " " + TKakomiPairs::RightPart(entry), entry);
    EXPECT_EQ(TKakomiPairs::RightPart(entry).find(' '), std::string::npos) << entry;
  }
  EXPECT_EQ(TKakomiPairs().Pairs, pairs);
}

// Only the first space divides: "a b c" gives "a" and "b c". Without a space the whole entry is
// the right part and the left is empty.
TEST(KakomiPairs, PartsSplitAtTheFirstSpace) {
  struct Case {
    std::string entry, left, right;
  } cases[] = {
      {"( )", "(", ")"},     {"<b> </b>", "<b>", "</b>"},
      {"a b c", "a", "b c"}, {"noSpace", "", "noSpace"},
      {" x", "", "x"},       {"", "", ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(TKakomiPairs::LeftPart(c.entry), c.left) << c.entry;
    EXPECT_EQ(TKakomiPairs::RightPart(c.entry), c.right) << c.entry;
  }
}

TEST(KakomiPairs, AMissingFileKeepsTheDefaults) {
  TempDir dir;
  TKakomiPairs pairs;
  EXPECT_EQ(pairs.Load(dir.Path), "");
  EXPECT_EQ(pairs.Pairs, TKakomiPairs::DefaultPairs());
}

TEST(KakomiPairs, TheFileReplacesTheListWhateverItsLineBreaks) {
  TempDir dir;
  // CR LF, a lone LF and a lone CR each end one line. If CR LF counted as two breaks, an empty
  // entry would follow the first pair.
  WriteBytes(dir.File("part3"), "\x81\x75 \x81\x76\r\n<b> </b>\n( )\r[ ]\r\n");
  TKakomiPairs pairs;
  EXPECT_EQ(pairs.Load(dir.Path), "");
  EXPECT_EQ(pairs.Pairs, (std::vector<std::string>{"\x81\x75 \x81\x76", "<b> </b>", "( )", "[ ]"}));
}

TEST(KakomiPairs, AnEmptyFileMeansAnEmptyList) {
  TempDir dir;
  WriteBytes(dir.File("part3"), "");
  TKakomiPairs pairs;
  pairs.Load(dir.Path);
  // An empty file is a choice of no pairs, unlike a missing file, which leaves the defaults in
  // place.
  EXPECT_TRUE(pairs.Pairs.empty());
}

TEST(KakomiPairs, SavingWritesCrLfLinesThatReadBackTheSame) {
  TempDir dir;
  TKakomiPairs pairs;
  pairs.Pairs = {"\xA2 \xA3", "x y", "last"};
  EXPECT_EQ(pairs.Save(dir.Path), "");
  EXPECT_EQ(ReadBytes(dir.File("part3")), "\xA2 \xA3\r\nx y\r\nlast\r\n");
  TKakomiPairs again;
  again.Load(dir.Path);
  EXPECT_EQ(again.Pairs, pairs.Pairs);
}

TEST(KakomiPairs, TheDefaultsSurviveARoundTripByteForByte) {
  TempDir dir;
  ASSERT_EQ(TKakomiPairs().Save(dir.Path), "");
  TKakomiPairs again;
  // Cleared first, as a Load that did nothing would otherwise pass on the constructor's defaults.
  again.Pairs.clear();
  again.Load(dir.Path);
  EXPECT_EQ(again.Pairs, TKakomiPairs::DefaultPairs());
}

TEST(KakomiPairs, ALineBreakInsideAnEntryCannotSplitIt) {
  TempDir dir;
  TKakomiPairs pairs;
  // The file has one entry per line, so the CR and LF are dropped on saving. Written as they are,
  // they would come back as two entries, "a" and "b c".
  pairs.Pairs = {"a\r\nb c"};
  pairs.Save(dir.Path);
  TKakomiPairs again;
  again.Load(dir.Path);
  EXPECT_EQ(again.Pairs, (std::vector<std::string>{"ab c"}));
}

TEST(KakomiPairs, FailuresAreReportedAndKeepTheList) {
  TempDir dir;
  // "part3" is a folder: it cannot be read, and is not replaced unasked.
  ASSERT_EQ(::mkdir((dir.Path + "part3").c_str(), 0700), 0);
  TKakomiPairs pairs;
  std::string loadError = pairs.Load(dir.Path);
  EXPECT_NE(loadError.find("part3"), std::string::npos) << loadError;
  EXPECT_EQ(pairs.Pairs, TKakomiPairs::DefaultPairs());
  // Without anyone to ask, the write is held back and still returns an empty text, so an empty
  // answer does not prove that the file was written.
  EXPECT_EQ(pairs.Save(dir.Path), "");
  EXPECT_TRUE(std::filesystem::is_directory(dir.Path + "part3"));
  std::string noFolder = pairs.Save(dir.Path + "missing/");
  EXPECT_NE(noFolder.find("missing"), std::string::npos) << noFolder;
}
