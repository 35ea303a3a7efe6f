// The find dialog's history: the last 20 texts, most recent first, in
// "part5"; multi-line texts and backslashes (also the trail byte 0x5C of a
// double-byte character) survive the file; a file that cannot be read is not
// written over unasked.
#include "conf/FindHistory.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

TEST(FindHistory, RememberPutsATextFirstOnceAndKeepsTwenty) {
  struct {
    const char *name;
    List before;
    std::string text;
    List after;
    bool changed;
  } cases[] = {
      {"into an empty list", {}, "a", {"a"}, true},
      {"a new text goes first", {"a", "b"}, "c", {"c", "a", "b"}, true},
      {"a known text moves first", {"a", "b", "c"}, "c", {"c", "a", "b"}, true},
      {"the first again is no change", {"a", "b"}, "a", {"a", "b"}, false},
      {"an empty text is not kept", {"a"}, "", {"a"}, false},
  };
  for (auto &c : cases) {
    List list = c.before;
    EXPECT_EQ(TFindHistory::Remember(list, c.text), c.changed) << c.name;
    EXPECT_EQ(list, c.after) << c.name;
  }
  List list;
  for (int i = 0; i < 25; ++i)
    TFindHistory::Remember(list, std::to_string(i));
  ASSERT_EQ(list.size(), TFindHistory::Limit);
  EXPECT_EQ(list.front(), "24");
  EXPECT_EQ(list.back(), "5");
}

TEST(FindHistory, EntriesSurviveTheFileByteForByte) {
  TempDir dir;
  TFindHistory history;
  history.Find = {"two\r\nlines", "back\\slash", "\x83\x5C\x83\x5C", // ソソ: trail bytes 0x5C
                  "\\n is no break", "\x93\xfa\x96\x7b\x8c\xea"};    // 日本語
  history.Replace = {"x"};
  ASSERT_EQ(history.Save(dir.Path), "");
  EXPECT_EQ(ReadBytes(dir.File("part5")),
            "[find]\r\ntwo\\nlines\r\nback\\\\slash\r\n\x83\x5C\x83\x5C\r\n\\\\n is no break\r\n"
            "\x93\xfa\x96\x7b\x8c\xea\r\n[replace]\r\nx\r\n");
  TFindHistory again;
  EXPECT_EQ(again.Load(dir.Path), "");
  EXPECT_EQ(again.Find, history.Find);
  EXPECT_EQ(again.Replace, history.Replace);
}

TEST(FindHistory, AFileIsReadWhateverItsLineBreaksAndAtMostTwentyEach) {
  TempDir dir;
  std::string text = "stray\n[replace]\rr1\n\n[find]\r\nf1\r\nf1\r\n";
  for (int i = 0; i < 30; ++i)
    text += "n" + std::to_string(i) + "\n";
  WriteBytes(dir.File("part5"), text);
  TFindHistory history;
  EXPECT_EQ(history.Load(dir.Path), "");
  EXPECT_EQ(history.Replace, List{"r1"});
  ASSERT_EQ(history.Find.size(), TFindHistory::Limit);
  EXPECT_EQ(history.Find[0], "f1"); // the repeated line once
  EXPECT_EQ(history.Find[1], "n0");
}

TEST(FindHistory, AMissingFileIsAnEmptyHistory) {
  TempDir dir;
  TFindHistory history;
  history.Find = {"old"};
  EXPECT_EQ(history.Load(dir.Path), "");
  EXPECT_TRUE(history.Find.empty());
}

// Bytes that are not Shift-JIS text: reported once, the history starts
// empty, and the file is kept until the user agrees to write over it.
TEST(FindHistory, AnUnreadableFileIsReportedOnceAndNotWrittenOverUnasked) {
  TempDir dir;
  WriteBytes(dir.File("part5"), std::string("[find]\r\nab\0c\r\n", 12));
  TFindHistory history;
  const std::string told = history.Load(dir.Path);
  EXPECT_NE(told.find("検索履歴のファイル"), std::string::npos) << told;
  EXPECT_NE(told.find(KeptUntilAskedText), std::string::npos) << told;
  EXPECT_TRUE(history.Find.empty());
  EXPECT_EQ(history.Load(dir.Path), ""); // not news any more
  TFindHistory::Remember(history.Find, "new");
  int asked = 0;
  auto no = [&](const std::string &, const std::vector<std::string> &, int) { return ++asked, 2; };
  EXPECT_EQ(history.Save(dir.Path, no), "");
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ReadBytes(dir.File("part5")), std::string("[find]\r\nab\0c\r\n", 12));
  TFindHistory later; // a run of its own: asked again, and this time it may
  later.Load(dir.Path);
  later.FileGuard(dir.Path).Stamp = [] { return std::string("20250101-000000"); };
  later.Find = {"new"};
  auto yes = [](const std::string &, const std::vector<std::string> &, int) { return 1; };
  EXPECT_EQ(later.Save(dir.Path, yes), "");
  EXPECT_EQ(ReadBytes(dir.File("part5")), "[find]\r\nnew\r\n[replace]\r\n");
  EXPECT_EQ(ReadBytes(dir.File("part5-20250101-000000.broken")),
            std::string("[find]\r\nab\0c\r\n", 12));
}

TEST(FindHistory, AFailedWriteIsToldWithTheFile) {
  TempDir dir;
  TFindHistory history;
  history.Find = {"x"};
  const std::string told = history.Save(dir.Path + "missing/");
  EXPECT_NE(told.find("missing/part5"), std::string::npos) << told;
}

} // namespace
