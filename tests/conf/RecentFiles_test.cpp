// The list of recent files: its order and its ten places, the carets it
// keeps, the file "part6" (any path survives it, a line it does not write
// makes it unreadable) and the guard's rule for a file that cannot be read.
#include "conf/RecentFiles.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Paths(const TRecentFiles &list) {
  std::vector<std::string> paths;
  for (const TRecentFile &e : list.Entries())
    paths.push_back(e.path);
  return paths;
}

TEST(RecentFiles, TheLastOpenedComesFirstAndTheEleventhGoes) {
  TRecentFiles list;
  for (int i = 1; i <= 11; ++i)
    EXPECT_TRUE(list.Opened("/f" + std::to_string(i)));
  ASSERT_EQ(list.Entries().size(), TRecentFiles::Capacity);
  EXPECT_EQ(list.Entries().front().path, "/f11");
  EXPECT_EQ(list.Entries().back().path, "/f2");
  EXPECT_EQ(list.Find("/f1"), nullptr);

  EXPECT_TRUE(list.Left("/f5", 12, 34));
  EXPECT_FALSE(list.Left("/f5", 12, 34)) << "nothing changed";
  EXPECT_FALSE(list.Left("/f1", 1, 1)) << "not listed";
  EXPECT_TRUE(list.Opened("/f5"));
  EXPECT_FALSE(list.Opened("/f5")) << "first already";
  EXPECT_EQ(list.Entries().front(), (TRecentFile{"/f5", 12, 34})) << "its caret stays";
  EXPECT_EQ(Paths(list)[1], "/f11");
  EXPECT_TRUE(list.Remove("/f11"));
  EXPECT_EQ(list.Find("/f11"), nullptr);
}

TEST(RecentFiles, AnyPathSurvivesTheFile) {
  const std::vector<TRecentFile> entries = {
      {"/home/u/日本語 メモ.txt", 12, 34},
      {"/tmp/100%/a&b#c?d", 1, 1},
      {std::string("/bytes/\xFF\x81\x40", 10), 3, 9},
      {"/tmp/tab\there/line\nbreak", 2, 2},
  };
  const std::string bytes = TRecentFiles::Format(entries);
  EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
            "12\t34\tfile:///home/u/%E6%97%A5%E6%9C%AC%E8%AA%9E%20%E3%83%A1%E3%83%A2.txt");
  for (unsigned char c : bytes)
    EXPECT_LT(c, 0x80) << "ASCII only, whatever the paths hold";
  EXPECT_EQ(TRecentFiles::Parse(bytes), entries);
}

TEST(RecentFiles, ALineThisProgramDoesNotWriteMakesTheFileUnreadable) {
  const char *const lines[] = {
      "1\t1",                    // no address
      "0\t1\tfile:///a",         // lines count from 1
      "1\tx\tfile:///a",         // no number
      "1\t1\thttp://host/a",     // another scheme
      "1\t1\tfile://relative/a", // no absolute path
      "1\t1\tfile:///a%4",       // a broken escape
      "1\t1\tfile:///a%00b",     // a NUL byte
      "1\t1\tfile:///a b",       // a space unescaped
      "",                        // an empty line
  };
  for (const char *line : lines) {
    std::string problem;
    EXPECT_FALSE(TRecentFiles::Parse("1\t1\tfile:///ok\r\n" + std::string(line) + "\r\n", &problem))
        << line;
    EXPECT_EQ(problem, "2 行目が読めません") << line;
  }
  EXPECT_EQ(TRecentFiles::Parse(""), std::vector<TRecentFile>{});
  // A file of the same file twice or of more than ten keeps the first ten.
  std::string many;
  for (int i = 0; i < 12; ++i)
    many += "1\t1\tfile:///f" + std::to_string(i % 11) + "\n";
  ASSERT_TRUE(TRecentFiles::Parse(many));
  EXPECT_EQ(TRecentFiles::Parse(many)->size(), 10u);
}

TEST(RecentFiles, TheFileIsWrittenAndReadBack) {
  TempDir dir;
  TRecentFiles list;
  EXPECT_EQ(list.Load(dir.Path), "") << "no file: an empty list";
  list.Opened("/a.txt");
  list.Left("/a.txt", 3, 4);
  list.Opened("/b.txt");
  EXPECT_EQ(list.Save(dir.Path), "");
  EXPECT_EQ(ReadBytes(dir.File("part6")), "1\t1\tfile:///b.txt\r\n3\t4\tfile:///a.txt\r\n");
  TRecentFiles back;
  EXPECT_EQ(back.Load(dir.Path), "");
  EXPECT_EQ(back.Entries(), list.Entries());
}

// A file with a line it cannot read is told once, kept, and replaced only
// with the user's consent, after it was kept under a dated name.
TEST(RecentFiles, AnUnreadableFileIsOverwrittenOnlyWithConsent) {
  TempDir dir;
  const std::string damaged = "1\t1\tfile:///a\r\ngarbage\r\n";
  WriteBytes(dir.File("part6"), damaged);
  TRecentFiles list;
  const std::string told = list.Load(dir.Path);
  EXPECT_NE(told.find(dir.File("part6")), std::string::npos) << told;
  EXPECT_NE(told.find("2 行目が読めません"), std::string::npos) << told;
  EXPECT_TRUE(list.Entries().empty());

  list.Opened("/new.txt");
  std::vector<std::string> asked;
  const auto answer = [&](int choice) {
    return [&asked, choice](const std::string &text, const std::vector<std::string> &, int) {
      asked.push_back(text);
      return choice;
    };
  };
  EXPECT_EQ(list.Save(dir.Path, answer(2)), "");
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(ReadBytes(dir.File("part6")), damaged) << "declined: nothing written";

  TRecentFiles again;
  again.Load(dir.Path);
  again.Opened("/new.txt");
  again.FileGuard(dir.Path).Stamp = [] { return std::string("20250131-235959"); };
  EXPECT_EQ(again.Save(dir.Path, answer(1)), "");
  EXPECT_EQ(ReadBytes(dir.File("part6-20250131-235959.broken")), damaged);
  EXPECT_EQ(ReadBytes(dir.File("part6")), "1\t1\tfile:///new.txt\r\n");
}

} // namespace
