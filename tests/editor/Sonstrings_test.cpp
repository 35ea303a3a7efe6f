/*
 * Runs the TSonStrings row store through loading, splitting, joining, saving and editing, and
 * compares the rows it holds with rows written out by hand. Those rows spell out their endings: CR
 * LF closes a line, two NULs mark the end of the document, and a row with neither is a soft row
 * that joins the next one. Tables of cases feed the file loader, SetText and the comma text
 * parser, while random edits are mirrored in a plain vector. Tests that touch files work inside a
 * TempDir, and most row comparisons go through Visible so that control bytes show in a failure.
 */
#include "editor/Sonstrings.h"
#include "tests/support/TempFiles.h"

#include "plat/FileIO.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Reads through Get by index, so a comparison sees the rows in logical order whatever the inner
// layout of the store is.
std::vector<std::string> RowsOf(const TSonStrings &s) {
  std::vector<std::string> rows;
  for (int i = 0; i < s.Count(); ++i)
    rows.push_back(s.Get(i));
  return rows;
}

// Shows NUL, CR and LF so that a failing comparison can be read.
std::string Visible(const std::string &bytes) {
  std::string out;
  for (char c : bytes) {
    if (c == '\0')
      out += "<NUL>";
    else if (c == '\r')
      out += "<CR>";
    else if (c == '\n')
      out += "<LF>";
    else
      out += c;
  }
  return out;
}

// Converts row by row instead of joining, so two lists with the same bytes but different row
// boundaries still compare unequal.
std::vector<std::string> Visible(const std::vector<std::string> &rows) {
  std::vector<std::string> out;
  for (const auto &r : rows)
    out.push_back(Visible(r));
  return out;
}

// The s suffix keeps both bytes; a plain literal would be read up to its first NUL and give an
// empty string.
const std::string Nul2 = "\0\0"s;

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores and no duplicates. The file member holds raw bytes as written to disk; rows holds
// what Get must return, terminators included.
struct LoadCase {
  const char *name;
  std::string file;
  std::vector<std::string> rows;
};

// The first CR or LF chooses how the file is read. LF and CR files have their breaks turned into
// CR LF and their NULs dropped. A CR LF file keeps its bytes, and a lone CR or NUL there pairs
// with the byte after it, so "b\rcd\r\n" becomes "b\rc" and "d\r\n". A file that ends in a break
// gets a separate last row for the marker.
std::vector<LoadCase> LoadCases() {
  std::string x2000(2000, 'x');
  // With 16383 bytes in front, the CR is byte 16384 and its LF is byte 16385, which puts the pair
  // on both sides of a 16384-byte read.
  std::string x16383(16383, 'x');
  // These 16000 bytes and their LF leave 383 bytes of the first 16384, so the line of 1000 bytes
  // after them begins in one read and ends in the next.
  std::string a16000(16000, 'a');
  std::string b1000(1000, 'b');
  return {
      {"EmptyFile", "", {Nul2}},
      {"CrLfWithoutFinalBreak", "a\r\nb", {"a\r\n", "b" + Nul2}},
      {"CrLfWithFinalBreak", "a\r\nb\r\n", {"a\r\n", "b\r\n", Nul2}},
      {"LfFile", "a\nb\n", {"a\r\n", "b\r\n", Nul2}},
      {"LfWithoutFinalBreak", "a\nb", {"a\r\n", "b" + Nul2}},
      {"CrFile", "a\rb", {"a\r\n", "b" + Nul2}},
      {"NoBreakAtAll", x2000, {x2000 + Nul2}},
      {"CrLfLoneLfStaysInRow", "a\r\nb\nc\r\n", {"a\r\n", "b\nc\r\n", Nul2}},
      {"CrLfLoneCrTakesNextByte", "a\r\nb\rcd\r\n", {"a\r\n", "b\rc", "d\r\n", Nul2}},
      {"CrLfNulTakesNextByte", "a\r\nb\0cd"s, {"a\r\n", "b\0c"s, "d" + Nul2}},
      {"CrLfEndingInNul", "a\r\nb\0"s, {"a\r\n", "b" + Nul2}},
      // The lone CR takes the appended NUL; the marker still gets a row, so
      // GetText keeps the CR.
      {"CrLfEndingInLoneCr", "a\r\nb\r", {"a\r\n", "b\r\0"s, Nul2}},
      {"LfFileKeepsCrAsContent", "a\nb\rc\n", {"a\r\n", "b\rc\r\n", Nul2}},
      {"CrFileKeepsLfAsContent", "a\rb\nc", {"a\r\n", "b\nc" + Nul2}},
      {"LfFileDropsNuls", "a\n\0b\0c\n\0"s, {"a\r\n", "bc\r\n", Nul2}},
      // A NUL is no line break: the first CR or LF chooses the reader, so a
      // CR LF file keeps its LFs in place.
      {"NulBeforeFirstBreakCrLf", "\0a\r\nb"s, {"\0a"s, "\r\n", "b" + Nul2}},
      {"NulBeforeFirstBreakLf", "a\0b\nc\n"s, {"ab\r\n", "c\r\n", Nul2}},
      {"OnlyNuls", "\0\0\0"s, {Nul2}},
      {"LongFirstLineCrLf", x2000 + "\r\ny\r\n", {x2000 + "\r\n", "y\r\n", Nul2}},
      {"LongFirstLineLf", x2000 + "\ny", {x2000 + "\r\n", "y" + Nul2}},
      {"LongFirstLineCr", x2000 + "\ry\r", {x2000 + "\r\n", "y\r\n", Nul2}},
      // The CR is the last byte of the first read; its LF comes in the next.
      {"CrLfSplitAcrossReads", x16383 + "\r\nz", {x16383 + "\r\n", "z" + Nul2}},
      {"CrAtEndOfFile", x16383 + "\r", {x16383 + "\r\n", Nul2}},
      {"LineStraddlesWindow",
       a16000 + "\n" + b1000 + "\nc\n",
       {a16000 + "\r\n", b1000 + "\r\n", "c\r\n", Nul2}},
  };
}

class LoadFromFileTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadFromFileTest, GivesRows) {
  TempDir dir;
  std::string path = dir.File("doc.txt");
  WriteBytes(path, GetParam().file);
  TSonStrings s;
  s.LoadFromFile(path);
  EXPECT_EQ(Visible(RowsOf(s)), Visible(GetParam().rows));
  // Loading must leave no spare slots, unlike Add, which grows the store in steps.
  EXPECT_EQ(s.Capacity(), s.Count());
}

INSTANTIATE_TEST_SUITE_P(Files, LoadFromFileTest, ::testing::ValuesIn(LoadCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(LoadFromFile, LargeFilesOfEachLineBreak) {
  // Rows of every length from 0 to 299 bytes, so that row ends fall on every
  // offset of the reading window; the LF and CR readers drop the NUL bytes
  // sprinkled through the content, wherever a window boundary falls.
  for (std::string lineBreak : {"\n", "\r", "\r\n"}) {
    std::string file, expectedText;
    for (int i = 0; i < 3000; ++i) {
      std::string line(static_cast<size_t>(i % 300), static_cast<char>('a' + i % 26));
      // The expected text takes the line before a NUL is put into it, because the LF and CR
      // readers must give the line back without that NUL.
      expectedText += line + "\r\n";
      // CR LF files are left out because their reader keeps a NUL and pairs it with the next byte,
      // which would change the row count. The size check keeps the insert position, 0 to 4, inside
      // the line.
      if (lineBreak != "\r\n" && line.size() > 5) line.insert(static_cast<size_t>(i % 5), 1, '\0');
      file += line + lineBreak;
    }
    TempDir dir;
    std::string path = dir.File("big.txt");
    WriteBytes(path, file);
    TSonStrings s;
    s.LoadFromFile(path);
    // 3000 lines, each closed by a break, plus the row that holds only the end marker.
    EXPECT_EQ(s.Count(), 3001) << Visible(lineBreak);
    EXPECT_TRUE(s.GetText() == expectedText) << Visible(lineBreak);
  }
}

// The loaded store is not without rows: it holds the marker row, and GetText leaves the marker
// out.
TEST(LoadFromFile, EmptyFileGivesEmptyText) {
  TempDir dir;
  WriteBytes(dir.File("e"), "");
  TSonStrings s;
  s.LoadFromFile(dir.File("e"));
  EXPECT_EQ(s.GetText(), "");
}

TEST(LoadFromFile, MissingFileAndDirectoryRaiseAndKeepRows) {
  TempDir dir;
  struct Case {
    std::string path;
    int err;
  };
  for (const Case &c : {Case{dir.File("missing"), ENOENT}, Case{dir.Path, EISDIR}}) {
    TSonStrings s;
    // The store is filled first, so a load that cleared the rows before failing would be noticed
    // by the GetText check below.
    s.SetText("keep\r\n\0\0"s);
    try {
      s.LoadFromFile(c.path);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const ESonFileError &e) {
      EXPECT_EQ(e.Errno, c.err);
      EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
    }
    EXPECT_EQ(s.GetText(), "keep\r\n");
  }
}

TEST(SaveToFile, WritesRowsWithoutEndMarker) {
  struct Case {
    std::vector<std::string> rows;
    std::string bytes;
  };
  // Assign takes rows as they are, without splitting them or adding a marker, so the table can
  // also describe stores with a missing marker or no rows at all.
  const Case cases[] = {
      {{"x\r\n", "y" + Nul2}, "x\r\ny"},
      {{Nul2}, ""},
      {{}, ""},
      {{"a", "b", "c\r\n", Nul2}, "abc\r\n"}, // soft rows join
      {{"x\r\n", "y"}, "x\r\n"},              // a last row of 2 bytes or less is dropped
  };
  TempDir dir;
  for (const Case &c : cases) {
    TSonStrings s;
    s.Assign(c.rows);
    // The cases share one file name, so a save must also replace longer content: the second case
    // has to leave an empty file where the first wrote four bytes.
    s.SaveToFile(dir.File("out"));
    EXPECT_EQ(Visible(ReadBytes(dir.File("out"))), Visible(c.bytes));
  }
}

TEST(SaveToFile, LoadThenSaveKeepsCrLfFileWithLongFirstLineOrEarlyNul) {
  // In the second file the NUL pairs with the b, so its first line is held as two rows, "a\0b" and
  // a bare CR LF. Joining the rows must still give back the same bytes.
  for (const std::string &file :
       {std::string(5000, 'k') + "\r\nsecond\r\nthird", "a\0b\r\nc\r\nd\r\n"s}) {
    TempDir dir;
    WriteBytes(dir.File("in"), file);
    TSonStrings s;
    s.LoadFromFile(dir.File("in"));
    EXPECT_EQ(s.GetText(), file);
    s.SaveToFile(dir.File("in"));
    EXPECT_EQ(ReadBytes(dir.File("in")), file);
  }
}

TEST(SaveToFile, FailedWriteRaisesAndKeepsOldFile) {
  TempDir dir;
  std::string path = dir.File("doc");
  WriteBytes(path, "old content");
  TSonStrings s;
  s.SetText(std::string(200000, 'n') + "\r\n" + Nul2);
  // The fault returns 0 while soFar is 0 and ENOSPC after that, so the save fails partway and not
  // at its start. A save that wrote straight over the old file would have damaged it by then.
  plat::SetWriteFaultForTesting([](size_t soFar) { return soFar > 0 ? ENOSPC : 0; });
  try {
    s.SaveToFile(path);
    ADD_FAILURE() << "save reported success";
  } catch (const ESonFileError &e) {
    EXPECT_EQ(e.Errno, ENOSPC);
  }
  // The fault is set through a free function and not on the store, so it has to be taken back here
  // or it would reach the saves of later tests.
  plat::SetWriteFaultForTesting(nullptr);
  EXPECT_EQ(ReadBytes(path), "old content");
  // One entry means only the old document is in the folder; a failed save must not leave a partial
  // file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path), fs::directory_iterator()), 1);
}

TEST(SaveToFile, IntoMissingFolderRaises) {
  TempDir dir;
  TSonStrings s;
  s.SetText("a"s + Nul2);
  EXPECT_THROW(s.SaveToFile(dir.File("no/such/file")), ESonFileError);
}

// Here text goes to SetText as it is. Unlike a loaded file, it gets no end marker row of its own,
// and a lone LF would not be turned into CR LF.
struct SplitCase {
  const char *name;
  std::string text;
  std::vector<std::string> rows;
};

class SetTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SetTextTest, SplitsIntoRows) {
  TSonStrings s;
  s.SetText(GetParam().text);
  EXPECT_EQ(Visible(RowsOf(s)), Visible(GetParam().rows));
}

// A CR or NUL takes the following byte into its row whatever that byte is, so "a\rbc" splits into
// "a\rb" and "c". When the text stops right after such a byte, a NUL is added as its partner:
// "abc\0" becomes "abc\0\0". Empty text gives one empty row, not zero rows.
INSTANTIATE_TEST_SUITE_P(
    Texts, SetTextTest,
    ::testing::Values(SplitCase{"LinesAndMarker", "abc\r\ndef\0\0"s, {"abc\r\n", "def" + Nul2}},
                      SplitCase{"MarkerAlone", Nul2, {Nul2}},
                      SplitCase{"SingleTrailingNul", "abc\0"s, {"abc" + Nul2}},
                      SplitCase{"Empty", "", {""}},
                      SplitCase{"LoneCrSwallowsNextByte", "a\rbc", {"a\rb", "c"}},
                      SplitCase{"TrailingCr", "a\r", {"a\r\0"s}},
                      SplitCase{"NoTerminator", "abc", {"abc"}},
                      SplitCase{"EmptyLines", "\r\n\r\n\0\0"s, {"\r\n", "\r\n", Nul2}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GetText, JoinsRowsAndDropsMarker) {
  TSonStrings s;
  s.Assign({"ab", "c\r\n", "d" + Nul2});
  EXPECT_EQ(s.GetText(), "abc\r\nd");
  s.Clear();
  EXPECT_EQ(s.GetText(), "");
  s.SetText("x\r\ny\0\0"s);
  EXPECT_EQ(s.GetText(), "x\r\ny");
}

TEST(CommaText, GetQuotesRowsWithSpaceOrComma) {
  TSonStrings s;
  // Only a space or a comma brings quotes. The row that already contains quotes is written
  // unchanged, and the empty last row shows up as nothing but the comma before it.
  s.Assign({"a", "b c", "d,e", "\"q\"", ""});
  EXPECT_EQ(s.GetCommaText(), "a,\"b c\",\"d,e\",\"q\",");
}

TEST(CommaText, SetParsesItems) {
  struct Case {
    std::string text;
    std::vector<std::string> rows;
  };
  // A comma at the end adds no empty item, while one at the start does: "a," gives one row and
  // ",b" gives two. A quote in the middle of an item closes that item and starts another, so
  // a"b",c yields a, b, an empty row and c.
  const Case cases[] = {
      {"a,\"b,c\",d", {"a", "b,c", "d"}},
      {"", {}},
      {"a,", {"a"}},
      {",b", {"", "b"}},
      {"a,,b", {"a", "", "b"}},
      {"a\r\nb", {"a", "\nb"}}, // CR ends an item, the LF after it is data
      {"\"open", {"open"}},     // no closing quote: to the end
      {"a\"b\",c", {"a", "b", "", "c"}},
      {"x\0y"s, {"x", "y"}},
  };
  for (const Case &c : cases) {
    TSonStrings s;
    // The old row must be gone afterwards, since SetCommaText replaces the rows. For empty text
    // that leaves no rows.
    s.Add("old");
    s.SetCommaText(c.text);
    EXPECT_EQ(Visible(RowsOf(s)), Visible(c.rows)) << Visible(c.text);
  }
}

TEST(CommaText, RoundTripsRowsWithoutQuotesOrBreaks) {
  // The empty row must not be the last one: it would be written as a trailing comma, which adds no
  // item when read back.
  std::vector<std::string> rows = {"plain", "with space", "with,comma", "", "end"};
  TSonStrings s, t;
  s.Assign(rows);
  t.SetCommaText(s.GetCommaText());
  EXPECT_EQ(RowsOf(t), rows);
}

TEST(Errors, BadIndexRaisesAndLeavesStoreUnchanged) {
  auto fresh = [] {
    TSonStrings s;
    s.Assign({"a", "b", "c"});
    return RowsOf(s);
  };
  // The operations sit just outside their limits for a store of three rows. Get, Put and Delete
  // accept 0 to Count-1, whereas Insert also accepts Count, so its first bad index is Count+1.
  // ReplaceRows(2, 2) would end at row 4, past the third. SetCapacity may not go below Count.
  const std::vector<std::pair<const char *, std::function<void(TSonStrings &)>>> ops = {
      {"Get(Count)", [](TSonStrings &s) { s.Get(s.Count()); }},
      {"Get(-1)", [](TSonStrings &s) { s.Get(-1); }},
      {"Row(Count)", [](TSonStrings &s) { s.Row(s.Count()); }},
      {"RowRef(-1)", [](TSonStrings &s) { s.RowRef(-1); }},
      {"Put(Count)", [](TSonStrings &s) { s.Put(s.Count(), "x"); }},
      {"Delete(Count)", [](TSonStrings &s) { s.Delete(s.Count()); }},
      {"Delete(-1)", [](TSonStrings &s) { s.Delete(-1); }},
      {"Insert(Count+1)", [](TSonStrings &s) { s.Insert(s.Count() + 1, "x"); }},
      {"Insert(-1)", [](TSonStrings &s) { s.Insert(-1, "x"); }},
      {"SetCount(-1)", [](TSonStrings &s) { s.SetCount(-1); }},
      {"SetCount(Max+1)", [](TSonStrings &s) { s.SetCount(TSonStrings::MaxListSize + 1); }},
      {"SetCapacity(Count-1)", [](TSonStrings &s) { s.SetCapacity(s.Count() - 1); }},
      {"SetCapacity(Max+1)", [](TSonStrings &s) { s.SetCapacity(TSonStrings::MaxListSize + 1); }},
      {"ReplaceRows past end", [](TSonStrings &s) { s.ReplaceRows(2, 2, {"x"}); }},
      {"ReplaceRows(-1)", [](TSonStrings &s) { s.ReplaceRows(-1, 1, {}); }},
      {"ReplaceRows negative count", [](TSonStrings &s) { s.ReplaceRows(1, -1, {}); }},
      {"InsertText past end",
       [](TSonStrings &s) {
         // InsertText writes the new index back through its argument, so it needs a variable and
         // not a temporary.
         int i = s.Count() + 1;
         s.InsertText(i, "x");
       }},
      {"Error", [](TSonStrings &s) { s.Error(); }},
  };
  for (const auto &[name, op] : ops) {
    TSonStrings s;
    s.Assign({"a", "b", "c"});
    try {
      op(s);
      ADD_FAILURE() << name << " did not raise";
    } catch (const ESonStringsError &e) {
      // One message serves all the operations, including those that take a count or a capacity. It
      // is compared byte for byte, so the encoding of this literal matters.
      EXPECT_STREQ(e.what(), "インデックスがリストの範囲を超えています") << name;
    }
    EXPECT_EQ(RowsOf(s), fresh()) << name;
  }
}

TEST(Capacity, GrowthAndPresizingRules) {
  TSonStrings s;
  EXPECT_EQ(s.Capacity(), 0);
  s.Add("a");
  EXPECT_EQ(s.Capacity(), 32);
  for (int i = 1; i < 32; ++i)
    s.Add("r");
  EXPECT_EQ(s.Capacity(), 32);
  // The 33rd row no longer fits. At this size the store grows by 32 slots, where Count div 128
  // would give 0.
  s.Insert(0, "b");
  EXPECT_EQ(s.Capacity(), 64);

  // A count beyond the capacity raises it to exactly that count, without spare slots, and the
  // added rows are empty strings.
  s.SetCount(8192);
  EXPECT_EQ(s.Capacity(), 8192);
  EXPECT_EQ(s.Get(8191), "");
  s.Add("x"); // grows by Count div 128
  EXPECT_EQ(s.Capacity(), 8192 + 64);

  // Lowering the count keeps the slots; only SetCapacity or Clear gives them back here.
  s.SetCount(2);
  EXPECT_EQ(s.Count(), 2);
  EXPECT_EQ(s.Capacity(), 8192 + 64);
  s.SetCapacity(2);
  EXPECT_EQ(s.Capacity(), 2);

  // The room for the whole list is worked out at once: 2 rows plus 3 give exactly 5, not a step of
  // 32.
  s.AddStrings({"p", "q", "r"});
  EXPECT_EQ(s.Capacity(), 5);
  EXPECT_EQ(s.Count(), 5);

  s.Clear();
  EXPECT_EQ(s.Count(), 0);
  EXPECT_EQ(s.Capacity(), 0);
}

TEST(InsertText, InsertsPiecesAndReportsLastIndex) {
  TSonStrings s;
  s.SetText("a\r\n\0\0"s);
  int index = 1;
  s.InsertText(index, "x\r\ny\r\n");
  // The index goes in as the place of the first piece and comes back as that of the last: two
  // pieces from 1 end at 2. Empty text still inserts one empty row, so 0 stays 0 below.
  EXPECT_EQ(index, 2);
  EXPECT_EQ(Visible(RowsOf(s)), Visible({"a\r\n", "x\r\n", "y\r\n", Nul2}));
  EXPECT_EQ(s.Capacity(), s.Count());

  index = 0;
  s.InsertText(index, "");
  EXPECT_EQ(index, 0);
  EXPECT_EQ(s.Get(0), "");
}

TEST(Rows, IndexOfPutRowRef) {
  TSonStrings s;
  s.Assign({"a", "b\0"s, "b", "b"});
  // The search compares whole rows, so the row at 1 with its extra NUL does not match, and of the
  // two equal rows the first is returned.
  EXPECT_EQ(s.IndexOf("b"), 2);
  EXPECT_EQ(s.IndexOf("b\0"s), 1);
  EXPECT_EQ(s.IndexOf("z"), -1);
  s.Put(0, "changed");
  s.RowRef(3) += "!";
  EXPECT_EQ(RowsOf(s), (std::vector<std::string>{"changed", "b\0"s, "b", "b!"}));
}

// Random edits against a plain vector: the gap must never mix up rows,
// wherever it sits when an edit arrives.
TEST(Rows, RandomEditsMatchAPlainList) {
  std::mt19937 rng(12345);
  TSonStrings s;
  std::vector<std::string> model;
  // Gives 0 to n-1 and needs n above 0, because it divides by n. Callers therefore add 1 or check
  // for an empty list first.
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int step = 0; step < 20000; ++step) {
    // The step number makes the rows of different steps distinct, so a row that ends up in the
    // wrong place cannot pass for its neighbour.
    std::string row =
        "row" + std::to_string(step) + std::string(static_cast<size_t>(pick(40)), 'z');
    int n = static_cast<int>(model.size());
    switch (pick(5)) {
    case 0:
    case 1: {
      int at = pick(n + 1);
      s.Insert(at, row);
      model.insert(model.begin() + at, row);
      break;
    }
    case 2:
      if (n > 0) {
        int at = pick(n);
        s.Delete(at);
        model.erase(model.begin() + at);
      }
      break;
    case 3:
      if (n > 0) {
        int at = pick(n);
        s.Put(at, row);
        model[static_cast<size_t>(at)] = row;
      }
      break;
    case 4: {
      int first = pick(n + 1);
      // The count never reaches past the end: with first equal to n it is 0 and the call only
      // inserts. As 0 to 4 new rows follow, the same call also covers plain deletion and doing
      // nothing.
      int count = pick(std::min(n - first, 4) + 1);
      std::vector<std::string> rows(static_cast<size_t>(pick(5)), row);
      s.ReplaceRows(first, count, rows);
      model.erase(model.begin() + first, model.begin() + first + count);
      model.insert(model.begin() + first, rows.begin(), rows.end());
      break;
    }
    }
    ASSERT_EQ(s.Count(), static_cast<int>(model.size()));
    ASSERT_GE(s.Capacity(), s.Count());
    // One random row is checked after each step, which keeps 20000 steps quick; the whole list is
    // compared once at the end.
    if (s.Count() > 0) {
      int at = pick(s.Count());
      ASSERT_EQ(s.Row(at), model[static_cast<size_t>(at)]) << step;
    }
  }
  EXPECT_EQ(RowsOf(s), model);
}

TEST(Streams, LoadAndSave) {
  TSonStrings s;
  std::istringstream exhausted("");
  s.Add("x");
  // A stream with nothing left leaves no rows at all, unlike SetText with empty text, which leaves
  // one empty row.
  s.LoadFromStream(exhausted);
  EXPECT_EQ(s.Count(), 0);

  std::istringstream in("skip|a\r\nb\0\0"s);
  // Skips the five bytes of "skip|", so the load has to start at the stream's current position and
  // not at its beginning.
  in.ignore(5);
  s.LoadFromStream(in);
  EXPECT_EQ(Visible(RowsOf(s)), Visible({"a\r\n", "b" + Nul2}));

  std::ostringstream out;
  s.SaveToStream(out);
  EXPECT_EQ(out.str(), "a\r\nb");
}

} // namespace

namespace {

// ---- row terminators ----

TEST(RowFormat, Terminators) {
  // A row ends a line when its second-to-last byte is CR or NUL, and StripRowEnd then cuts two
  // bytes whatever the last one is. StripEndMarker takes away only the NUL pair and leaves CR LF
  // alone.
  const struct {
    std::string row;
    bool ends;
    std::string stripped, unmarked;
  } cases[] = {
      {"ab\r\n", true, "ab", "ab\r\n"},
      {std::string("ab\0\0", 4), true, "ab", "ab"},
      {"ab", false, "ab", "ab"},
      {"\r", false, "\r", "\r"},
      {"", false, "", ""},
      {"\r\n", true, "", "\r\n"},
      {"a\rX", true, "a", "a\rX"}, // only the second-to-last byte counts
  };
  for (const auto &c : cases) {
    // The loop variable is a reference into the array, so the pointer difference is the index of
    // the case; a copy would break it.
    EXPECT_EQ(TSonStrings::RowEndsLine(c.row), c.ends) << "case " << &c - cases;
    EXPECT_EQ(TSonStrings::StripRowEnd(c.row), c.stripped) << "case " << &c - cases;
    EXPECT_EQ(TSonStrings::StripEndMarker(c.row), c.unmarked) << "case " << &c - cases;
  }
}

} // namespace

namespace {

// Opening a document reads its text without rows; that text must be what the
// rows of LoadFromFile give back, in every shape the loaders tell apart.
TEST(ReadFileText, GivesWhatTheRowsOfLoadFromFileGive) {
  using namespace std::string_literals;
  // 16380 bytes, an LF and "ab\n" make exactly 16384, so the second break is the last byte of a
  // 16384-byte read and the y line starts the next one, running on past its end.
  std::string straddling = std::string(16380, 'x') + "\nab\n" + std::string(20000, 'y') + "\n";
  const std::string cases[] = {
      "",
      "a\r\nb",
      "a\r\nb\r\n",
      "a\r\nb\r",             // a lone CR at the end
      "a\r\nb\r\r",           // two of them pair up
      "a\r\nb\0"s,            // a final NUL
      "a\r\nb\r\0"s,          // CR and NUL pair up
      "a\r\nb\0\0\0"s,        // an odd run of NULs
      "a\r\nx\0y\rz\r\n"s,    // NUL and lone CR inside a CR LF file
      "a\nb\n",               // LF file
      "a\nb\rc\n\0d"s,        // LF file: the CR stays, the NUL goes
      "a\rb",                 // CR file
      "a\rb\n\rc\r",          // CR file: the LF stays
      "\0\0\0"s,              // only NULs
      std::string(2000, 'z'), // no line break at all
      std::string(1030, 'w') + "\r\nv\r\n",
      straddling,
  };
  TempDir dir;
  int i = 0;
  for (const std::string &bytes : cases) {
    const std::string path = dir.File("f" + std::to_string(i++));
    WriteBytes(path, bytes);
    TSonStrings rows;
    rows.LoadFromFile(path);
    EXPECT_EQ(TSonStrings::ReadFileText(path), rows.GetText()) << "case " << i - 1;
  }
}

TEST(ReadFileText, ReportsFilesThatCannotBeRead) {
  TempDir dir;
  EXPECT_THROW(TSonStrings::ReadFileText(dir.File("missing")), ESonFileError);
  EXPECT_THROW(TSonStrings::ReadFileText(dir.Path), ESonFileError);
}

} // namespace

TEST(SonstringsSwap, ExchangesRowsWithoutCopying) {
  TSonStrings a, b;
  a.Add("one\r\n");
  a.Add("two");
  b.Add("x");
  // Keeps the address of the row's bytes. Finding the same address in b after the swap shows that
  // the stores traded their storage and no row was copied.
  const char *kept = a.Row(0).data();
  a.Swap(b);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(b.Row(0).data(), kept);
  EXPECT_EQ(b.Get(1), "two");
  ASSERT_EQ(a.Count(), 1);
  EXPECT_EQ(a.Get(0), "x");
}
