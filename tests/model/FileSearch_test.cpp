// The search in files: each file read and its code decided as opening it
// decides, its Shift-JIS text searched line by line by the find dialog's
// matcher, binary files skipped; the walk's order, the name filter, the
// subfolder switch, cancelling, the hit limit and the errors; and a hit
// found selects the same bytes in the document the file opens as.
#include "model/FileSearch.h"

#include "../editor/FakeHost.h"
#include "editor/SonEdit.h"
#include "jtext/jconvert.h"
#include "model/DocLoad.h"
#include "model/FileHitPlace.h"
#include "plat/CodePage.h"
#include "regex/bmREKit.h"

#include "../support/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

std::string Sjis(const std::string &utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

const std::string kWord = Sjis("時計台");

// A fixture file, its bytes, and where the search finds the word in it.
struct CodedFile {
  const char *name;
  std::string bytes;
  long long line;
  int column; // in the document's Shift-JIS text
  int jcode;
  bool unconverted;
};

// One file for each way opening decides a code, the word in each.
std::vector<CodedFile> CodedFiles() {
  return {
      {"sjis.txt", Sjis("一行目\r\n二行目の時計台\r\n"), 2, 8, jciSjis, false},
      // Half-width katakana are two bytes in EUC-JP and one in Shift-JIS.
      {"euc.txt", SjisToEuc(Sjis("ｶﾀｶﾅの時計台\nend\n")), 1, 6, jciEuc, false},
      // U+20BB7 has no Shift-JIS code: the document holds 〓 in its place.
      {"utf8.txt", "a\rb\r\xF0\xA0\xAE\xB7と時計台\r", 3, 4, jciUtf8, false},
      {"utf8bom.txt", "\xEF\xBB\xBF時計台です", 1, 0, jciUtf8Bom, false},
      // JIS is shown as its bytes; it is searched in its Shift-JIS form.
      {"jis.txt", SjisToJis(Sjis("前の時計台\r\n")), 1, 4, jciSjis, true},
      // Valid as EUC-JP and as Shift-JIS: opening's question defaults to EUC-JP.
      {"undecided.txt", SjisToEuc(Sjis("とけい\n")), 1, 0, jciEuc, false},
  };
}

// The word each coded file is searched for.
std::string WordOf(const CodedFile &f) {
  return std::string(f.name) == "undecided.txt" ? Sjis("とけい") : kWord;
}

struct Outcome {
  std::vector<TFileResult> results;
  TFileSearchEnd end = TFileSearchEnd::Done;
  TFileSearchCounts counts;
};

TFileSearchQuery Query(const std::string &folder, const std::string &sjisPattern) {
  TFileSearchQuery q;
  q.Folder = folder;
  q.Pattern = sjisPattern;
  q.Threads = 4;
  return q;
}

Outcome Search(const TFileSearchQuery &query) {
  TFileSearch search(query);
  Outcome out;
  TFileSearchEvents events;
  events.Found = [&](TFileResult &&r) { out.results.push_back(std::move(r)); };
  out.end = search.Run(events);
  out.counts = search.Counts();
  return out;
}

std::vector<std::string> Paths(const Outcome &o, const std::string &base) {
  std::vector<std::string> paths;
  for (const TFileResult &r : o.results)
    paths.push_back(r.Path.substr(0, base.size()) == base ? r.Path.substr(base.size()) : r.Path);
  return paths;
}

TEST(FileSearch, FindsTheWordInEveryCodeAtItsPlaceInTheDocument) {
  TempDir dir;
  for (const CodedFile &f : CodedFiles())
    WriteBytes(dir.File(f.name), f.bytes);
  for (const CodedFile &f : CodedFiles()) {
    TFileSearchQuery q = Query(dir.Path, WordOf(f));
    q.Names = f.name;
    const Outcome o = Search(q);
    ASSERT_EQ(o.results.size(), 1u) << f.name;
    const TFileResult &r = o.results[0];
    EXPECT_EQ(r.Path, dir.File(f.name));
    EXPECT_EQ(r.JCode, f.jcode) << f.name;
    EXPECT_EQ(r.Unconverted, f.unconverted) << f.name;
    ASSERT_EQ(r.Hits.size(), 1u) << f.name;
    EXPECT_EQ(r.Hits[0].Line, f.line) << f.name;
    EXPECT_EQ(r.Hits[0].Column, f.column) << f.name;
    EXPECT_EQ(r.Hits[0].Length, static_cast<int>(WordOf(f).size())) << f.name;
    EXPECT_EQ(r.Hits[0].Text.substr(r.Hits[0].Column, r.Hits[0].Length), WordOf(f)) << f.name;
  }
}

TEST(FileSearch, SkipsBinaryAndEmptyFiles) {
  TempDir dir;
  WriteBytes(dir.File("image.bin"), "\x01\x02\x03"s + kWord + "\r\n");
  WriteBytes(dir.File("text.txt"), kWord);
  WriteBytes(dir.File("empty.txt"), ""); // not even read
  const Outcome o = Search(Query(dir.Path, kWord));
  EXPECT_EQ(Paths(o, dir.Path), std::vector<std::string>{"text.txt"});
  EXPECT_EQ(o.counts.Binary, 1);
  EXPECT_EQ(o.counts.FilesDone, 2);
  EXPECT_EQ(o.counts.Hits, 1);
}

// Selecting a hit in the document the file opens as (the loader's text in
// an editor that wraps rows at 8 bytes) gives exactly the word found.
TEST(FileSearch, AHitSelectsTheWordInTheOpenedDocument) {
  TempDir dir;
  std::vector<CodedFile> files = CodedFiles();
  files.push_back(
      {"long.txt", Sjis("x\r\n" + std::string(30, 'a') + "あいう時計台"), 2, 36, jciSjis, false});
  for (const CodedFile &f : files) {
    WriteBytes(dir.File(f.name), f.bytes);
    TFileSearchQuery q = Query(dir.Path, WordOf(f));
    q.Names = f.name;
    const Outcome o = Search(q);
    ASSERT_EQ(o.results.size(), 1u) << f.name;
    TDocLoad load(dir.File(f.name));
    TLoadProgress progress;
    load.Read(progress);
    load.Decide(TCodeSettings{}, rciCrLf, nullptr, nullptr);
    load.Convert(progress);
    FakeHost host;
    ZIvoVodu ed{host};
    ed.SetClientSize(800, 600);
    ed.SetColumn(8);
    ed.SetText(load.Loaded().Text);
    SelectFileHit(ed, o.results[0].Hits[0], f.unconverted);
    if (f.unconverted) // the line as the document shows it: its JIS bytes
      EXPECT_EQ(ed.SelText(), load.Loaded().Text.substr(0, load.Loaded().Text.find('\r')))
          << f.name;
    else
      EXPECT_EQ(ed.SelText(), WordOf(f)) << f.name;
  }
}

TEST(FileSearch, AHitBeyondAnEditedDocumentStaysWithinIt) {
  FakeHost host;
  ZIvoVodu ed{host};
  ed.SetClientSize(800, 600);
  ed.SetText("abc\r\nxy");
  TFileHit hit;
  hit.Line = 2;
  hit.Column = 1;
  hit.Length = 5; // the line is shorter now
  SelectFileHit(ed, hit);
  EXPECT_EQ(ed.SelText(), "y");
  hit.Line = 9; // gone
  SelectFileHit(ed, hit);
  EXPECT_FALSE(ed.SelAvail());
  EXPECT_EQ(ed.CaretRow(), 1);
  EXPECT_EQ(ed.CaretCol(), 2);
}

TEST(FileSearch, ReportsFilesInTheWalksOrderWhateverTheThreads) {
  TempDir dir;
  std::vector<std::string> expected;
  for (const char *folder : {"b/", "a/", "a/z/", "c/"})
    std::filesystem::create_directories(dir.File(folder));
  for (int k = 0; k < 40; ++k) {
    const std::string folder = k % 4 == 0 ? "" : k % 4 == 1 ? "a/" : k % 4 == 2 ? "a/z/" : "c/";
    // Sizes differ so that workers finish out of order.
    WriteBytes(dir.File(folder + "f" + std::to_string(k) + ".txt"),
               std::string(static_cast<std::size_t>((k * 7919) % 50000), 'x') + kWord);
  }
  TFileSearchQuery q = Query(dir.Path, kWord);
  q.Threads = 1;
  const std::vector<std::string> one = Paths(Search(q), dir.Path);
  ASSERT_EQ(one.size(), 40u);
  // The top folder's files by name, then each subfolder depth first.
  EXPECT_EQ(one.front(), "f0.txt");
  EXPECT_EQ(one[10], "a/f1.txt");
  EXPECT_EQ(one[20], "a/z/f10.txt");
  EXPECT_EQ(one.back(), "c/f7.txt");
  q.Threads = 8;
  EXPECT_EQ(Paths(Search(q), dir.Path), one);
}

TEST(FileSearch, NameFilterAndSubfolders) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("sub"));
  for (const char *name : {"a.txt", "b.C", "c.cpp", "d.txt.bak", "sub/e.txt"})
    WriteBytes(dir.File(name), kWord);
  TFileSearchQuery q = Query(dir.Path, kWord);
  q.Names = " *.txt ; *.c ";
  EXPECT_EQ(Paths(Search(q), dir.Path), (std::vector<std::string>{"a.txt", "b.C", "sub/e.txt"}));
  q.Subfolders = false;
  EXPECT_EQ(Paths(Search(q), dir.Path), (std::vector<std::string>{"a.txt", "b.C"}));
}

TEST(FileSearch, NameFilterPatterns) {
  struct {
    const char *filter, *name;
    bool accepted;
  } cases[] = {
      {"", "anything", true},      {" ; ", "anything", true},   {"*", "x", true},
      {"*.txt", "a.txt", true},    {"*.txt", "A.TXT", true},    {"*.txt", "a.txt.bak", false},
      {"*.txt", ".txt", true},     {"a?c", "abc", true},        {"a?c", "ac", false},
      {"*a*b*", "xxaxxbxx", true}, {"*a*b", "xxaxxbxx", false}, {"readme", "README", true},
      {"*.c;*.h", "x.h", true},    {"*.c;*.h", "x.cpp", false}, {"時*.txt", "時計.txt", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TNameFilter(c.filter).Accepts(c.name), c.accepted) << c.filter << " " << c.name;
}

TEST(FileSearch, OptionsReachTheMatcher) {
  TempDir dir;
  WriteBytes(dir.File("a.txt"), "Needle\nneedle\nno\n");
  struct {
    const char *pattern;
    bool regExp, matchCase;
    std::vector<long long> lines;
  } cases[] = {
      {"needle", false, true, {2}},   {"needle", false, false, {1, 2}}, {"^n.*e$", true, true, {2}},
      {"^N", true, false, {1, 2, 3}}, {"n.e", false, false, {}}, // a plain text: the dot is a dot
  };
  for (const auto &c : cases) {
    TFileSearchQuery q = Query(dir.Path, c.pattern);
    q.Options.RegExp = c.regExp;
    q.Options.MatchCase = c.matchCase;
    const Outcome o = Search(q);
    std::vector<long long> lines;
    for (const TFileResult &r : o.results)
      for (const TFileHit &h : r.Hits)
        lines.push_back(h.Line);
    EXPECT_EQ(lines, c.lines) << c.pattern;
  }
}

TEST(FileSearch, ABadPatternRaisesBeforeTheSearch) {
  TempDir dir;
  WriteBytes(dir.File("a.txt"), "(abc");
  TFileSearchQuery q = Query(dir.Path, "(abc");
  q.Options.RegExp = true;
  EXPECT_THROW(TFileSearch{q}, EbmREToken);
}

TEST(FileSearch, AFolderThatCannotBeListedIsReported) {
  TempDir dir;
  const Outcome o = Search(Query(dir.File("missing"), kWord));
  ASSERT_EQ(o.results.size(), 1u);
  EXPECT_EQ(o.results[0].Path, dir.File("missing"));
  EXPECT_FALSE(o.results[0].Error.empty());
  EXPECT_EQ(o.counts.Failed, 1);
  EXPECT_EQ(o.end, TFileSearchEnd::Done);
}

TEST(FileSearch, LinksToFoldersAreNotFollowed) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("real"));
  WriteBytes(dir.File("real/a.txt"), kWord);
  std::filesystem::create_directory_symlink(dir.File("real"), dir.File("loop"));
  std::filesystem::create_directory_symlink(dir.Path, dir.File("real/up"));
  std::filesystem::create_symlink(dir.File("real/a.txt"), dir.File("link.txt"));
  EXPECT_EQ(Paths(Search(Query(dir.Path, kWord)), dir.Path),
            (std::vector<std::string>{"link.txt", "real/a.txt"}));
}

TEST(FileSearch, CancellingStopsTheReports) {
  TempDir dir;
  for (int k = 0; k < 50; ++k)
    WriteBytes(dir.File("f" + std::to_string(100 + k) + ".txt"), kWord);
  TFileSearch search(Query(dir.Path, kWord));
  int found = 0;
  TFileSearchEvents events;
  events.Found = [&](TFileResult &&) {
    ++found;
    search.Cancel();
  };
  EXPECT_EQ(search.Run(events), TFileSearchEnd::Cancelled);
  EXPECT_EQ(found, 1);
}

TEST(FileSearch, StopsAtTheHitLimitInTheWalksOrder) {
  TempDir dir;
  for (int k = 0; k < 20; ++k)
    WriteBytes(dir.File("f" + std::to_string(10 + k) + ".txt"), kWord + "\n" + kWord + "\n");
  TFileSearchQuery q = Query(dir.Path, kWord);
  q.MaxHits = 3;
  const Outcome o = Search(q);
  EXPECT_EQ(o.end, TFileSearchEnd::HitLimit);
  EXPECT_EQ(Paths(o, dir.Path), (std::vector<std::string>{"f10.txt", "f11.txt"}));
  ASSERT_EQ(o.results.size(), 2u);
  EXPECT_EQ(o.results[1].Hits.size(), 1u);
  EXPECT_EQ(o.counts.Hits, 3);
}

// A long line is shown around its hit, cut on character boundaries.
TEST(FileSearch, ALongLineIsShownAroundItsHit) {
  const std::string before = Sjis(std::string(500, 'a') + "あ"); // 'a' then a kana
  std::string line;
  for (int k = 0; k < 300; ++k)
    line += Sjis("あ");
  line += kWord;
  for (int k = 0; k < 300; ++k)
    line += Sjis("い");
  TFindMatcher matcher;
  matcher.Prepare(kWord, {});
  const std::vector<TFileHit> hits = FindLineHits("x\r\n" + line + "\0\0"s, matcher);
  ASSERT_EQ(hits.size(), 1u);
  const TFileHit &h = hits[0];
  EXPECT_EQ(h.Line, 2);
  EXPECT_EQ(h.Column, 600);
  EXPECT_LE(h.Text.size(), 410u);
  EXPECT_EQ(h.TextFrom % 2, 0); // never the trail byte of a kana
  EXPECT_EQ(h.Text.size() % 2, 0u);
  EXPECT_EQ(h.Text.substr(h.Column - h.TextFrom, h.Length), kWord);
  EXPECT_EQ(line.substr(h.TextFrom, h.Text.size()), h.Text);
}

// The first hit of each row as the editor's find gives it: it hands the
// matcher the row and the row after it (more while they are shorter than
// the search text), hits starting in the first row or its terminator.
std::vector<std::pair<long long, int>> RowByRow(const std::string &text, TFindMatcher &matcher,
                                                const std::string &pattern) {
  std::vector<std::pair<std::size_t, std::size_t>> rows; // start, end after the terminator
  for (std::size_t start = 0; start < text.size();) {
    std::size_t stop = start;
    while (text[stop] != '\r' && text[stop] != '\0')
      ++stop;
    rows.emplace_back(start, std::min(stop + 2, text.size()));
    start = stop + 2;
  }
  std::vector<std::pair<long long, int>> out;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::size_t j = i;
    while (j + 1 < rows.size() && (j == i || rows[j].second - rows[i].first < pattern.size()))
      ++j;
    const std::string window = text.substr(rows[i].first, rows[j].second - rows[i].first);
    const int limit = static_cast<int>(rows[i].second - rows[i].first);
    const TFindMatch m = matcher.Find(window, 0, limit);
    const auto lineBytes = static_cast<std::size_t>(std::max(0, limit - 2));
    if (m.Found() && static_cast<std::size_t>(m.Pos) <= lineBytes)
      out.emplace_back(static_cast<long long>(i) + 1, m.Pos);
  }
  return out;
}

// Searching stretches of many rows at once finds what searching row by row
// finds, for anchors, classes that take line breaks, empty matches, stray
// CR and NUL bytes and double-byte characters, whatever the stretch.
TEST(FileSearch, StretchesFindWhatRowsFind) {
  // The first 11 pieces make rows that all end in CR LF (a stray LF is part
  // of a row); the others add stray CR and NUL bytes.
  const std::string pieces[] = {"a",        "b",        "ab",   "\r\n", "\r\n", " ",  "x",
                                Sjis("あ"), Sjis("ソ"), "\x81", "\n",   "\r",   "\0"s};
  const char *patterns[] = {"a",     "ab",      "^a",       "b$",     "^$",       "[^a]",
                            "a\\r",  "b*",      "\x83\x5C", "\\x5C",  "x|^b",     "a.b",
                            "$",     "a$",      "^",        "\\r\\n", "a\\r\\nb", ".*",
                            "^.*b$", "\\r\\n$", "$\\r\\n",  "b\\n"};
  std::mt19937 rng(11);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int n = static_cast<int>(rng() % 60);
    const std::size_t choices = round % 2 ? 11 : std::size(pieces);
    for (int k = 0; k < n; ++k)
      text += pieces[rng() % choices];
    text += "\0\0"s;
    const char *pattern = patterns[rng() % std::size(patterns)];
    const bool regExp = round % 3 != 0;
    TFindMatcher matcher;
    try {
      matcher.Prepare(pattern, {regExp, true, false});
    } catch (const EbmREToken &) {
      continue;
    }
    const auto expected = RowByRow(text, matcher, pattern);
    for (std::size_t stretch : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
      std::vector<std::pair<long long, int>> got;
      for (const TFileHit &h : FindLineHits(text, matcher, 0, nullptr, stretch))
        got.emplace_back(h.Line, h.Column);
      EXPECT_EQ(got, expected) << "pattern " << pattern << " regexp " << regExp << " stretch "
                               << stretch << " round " << round << " text "
                               << ::testing::PrintToString(text);
    }
  }
}

} // namespace
