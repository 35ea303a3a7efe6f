// The streamed lines of a file against the line store's reading of it, the
// way torvel-text grep read files before it streamed them: the same lines,
// the same numbers, however the file is cut and shared out.
#include "tools/FileLines.h"

#include "editor/Sonstrings.h"
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Lines = std::vector<std::pair<long long, std::string>>;

// ---- the reference: every row of the line store ----------------------------

int StoreUtf8Code(const TSonStrings &rows) {
  const int n = rows.Count();
  // The mark decides before any row is checked, so malformed bytes behind it still leave the file
  // jcUtf8Bom.
  if (n > 0 && DetectUtf8(rows.Row(0)) == jcUtf8Bom) return jcUtf8Bom;
  bool multiByte = false;
  // Each row is judged alone: a character split between two rows counts as malformed, and one
  // malformed row rules UTF-8 out for the whole file.
  for (int r = 0; r < n; ++r) {
    const TUtf8Check check = CheckUtf8(rows.Row(r));
    if (!check.wellFormed) return jcAscii;
    multiByte |= check.multiByte;
  }
  return multiByte ? jcUtf8 : jcAscii;
}

int StoreCode(const TSonStrings &rows) {
  // jcAscii is 0, so this returns only for a UTF-8 answer; plain ASCII and malformed rows both go
  // on to the Japanese codes.
  if (int utf8 = StoreUtf8Code(rows)) return utf8;
  std::string head;
  int n = rows.Count();
  int r = 0;
  // Gathers whole rows until the head reaches 1 MiB or only the last row is left. The last row
  // carries the end-of-text marker and never enters the head.
  for (; r + 1 < n && head.size() < (1u << 20); ++r)
    head += rows.Row(r);
  // True only when the size limit stopped the loop with a row before the last still ungathered. A
  // definite code for the head then settles the file; jcAscii and jcEucOrSjis do not, since later
  // bytes can still decide, and the whole text is judged instead.
  if (r + 1 < n) {
    int code = DetectJCode(head);
    if (head.size() > 1024 && code != jcAscii && code != jcEucOrSjis) return code;
  }
  return DetectJCode(rows.GetText());
}

int StoreCodeOf(const std::string &file) {
  TSonStrings rows;
  rows.LoadFromFile(file);
  return StoreCode(rows);
}

Lines StoreLines(const std::string &file) {
  TSonStrings rows;
  rows.LoadFromFile(file);
  Lines lines;
  auto add = [&](std::string line) {
    // Numbers start at 1, because the size is read before the line is appended.
    lines.emplace_back(static_cast<long long>(lines.size()) + 1, std::move(line));
  };
  const int code = StoreCode(rows);
  // JIS and EUC-JP are converted as one text and cut into lines only afterwards, because the
  // conversion can change where the breaks are: a lead byte right before a CR LF can take the CR
  // as its trail byte. Files in the other codes keep the store's own rows.
  if (code == jcJisNew || code == jcJisOld || code == jcEuc) {
    const std::string text = RecodeTextFrom(rows.GetText(), code, jcSjis);
    std::size_t from = 0;
    for (std::size_t crlf; (crlf = text.find("\r\n", from)) != std::string::npos; from = crlf + 2)
      add(text.substr(from, crlf + 2 - from));
    // An unfinished last piece gets the CR LF the other lines have; a text that ends in a break
    // adds no empty line.
    if (from < text.size()) add(text.substr(from) + "\r\n");
    return lines;
  }
  const int n = rows.Count();
  for (int i = 0; i + 1 < n; ++i)
    add(std::string(rows.Row(i)));
  if (n > 0) {
    std::string last(rows.Row(n - 1));
    last.resize(last.size() - 2); // the end-of-text marker
    if (!last.empty()) add(last + "\r\n");
  }
  // Only the first line loses the three bytes EF BB BF, and only after the code has been judged
  // with them in place.
  if (code == jcUtf8Bom && !lines.empty() && DetectUtf8(lines[0].second) == jcUtf8Bom)
    lines[0].second.erase(0, 3);
  return lines;
}

// ---- the streamed lines ----------------------------------------------------

class EveryLine : public LineFilter {
public:
  // Selecting everything sends the complete file to the sink, so a missing, doubled or misnumbered
  // line shows in the comparison.
  bool Selects(std::string_view) override { return true; }
};

// Selects the lines that hold `needle`; counts how many filters were made.
class Holding : public LineFilter {
public:
  explicit Holding(std::string needle) : FNeedle(std::move(needle)) {}
  bool Selects(std::string_view line) override { return line.find(FNeedle) != line.npos; }

private:
  std::string FNeedle;
};

// Gathers the lines in the order the sink is called and copies each view into a string of its own.
// `code` is written inside the filter factory, so it keeps its old value when no filter is made.
Lines StreamedLines(const std::string &file, const FileLinesLayout &layout, int *code = nullptr) {
  Lines lines;
  const long long count = SearchFileLines(
      file,
      [&](int judged) {
        if (code) *code = judged;
        return std::make_unique<EveryLine>();
      },
      [&](long long number, std::string_view line) { lines.emplace_back(number, line); }, layout);
  EXPECT_EQ(count, static_cast<long long>(lines.size()));
  return lines;
}

// Small pieces on several threads, tiny detection chunks, lines read in tiny
// chunks (every line a long one), and the defaults.
const FileLinesLayout kLayouts[] = {
    {}, {1, 1, 1, 1}, {1, 4, 1, 3}, {3, 2, 2, 2}, {7, 3, 5}, {40, 4, 16, 7},
};

std::string Show(const std::string &bytes) {
  std::string out;
  // As unsigned char, a byte from 80 up stays positive and %02X gives two digits: 82 A0 0D is
  // shown as <82><A0><0D>.
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    }
  }
  return out;
}

class FileLinesTest : public ::testing::Test {
protected:
  // Takes the store's lines and code once as the reference, then holds every layout against them.
  // A failed ASSERT leaves only this helper, so a caller that wants to stop has to ask for the
  // failure itself.
  void ExpectSameLines(const std::string &bytes) {
    const std::string file = FDir.File("text");
    WriteBytes(file, bytes);
    const Lines expected = StoreLines(file);
    const int expectedCode = StoreCodeOf(file);
    for (const FileLinesLayout &layout : kLayouts) {
      int code = -1;
      ASSERT_EQ(StreamedLines(file, layout, &code), expected)
          << "text " << Show(bytes) << ", pieces of " << layout.pieceBytes << " on "
          << layout.threads << " threads, code judged in " << layout.detectBytes
          << ", lines read in " << layout.chunkBytes;
      if (!bytes.empty()) {
        ASSERT_EQ(code, expectedCode) << "text " << Show(bytes); // an empty file has no lines
      }
    }
  }

  TempDir FDir;
};

// `bytes` is a std::string so that a text built with an explicit length can hold NUL bytes.
struct TrickyText {
  const char *name;
  std::string bytes;
};

// These strings must stay above kTricky: objects at namespace scope in one source file are
// initialized in order, and kTricky copies them into its texts.
const std::string kAiSjis = "\x82\xa0\x82\xa2";            // あい in Shift-JIS
const std::string kAnEuc = "\xb0\xa1\xa4\xf3";             // 亜ん in EUC-JP: decides EUC-JP
const std::string kAiEuc = "\xa4\xa2\xa4\xa4";             // あい in EUC-JP: undecided
const std::string kJis = "\x1b$B\x24\x33\x24\x73\x1b(B";   // こん in JIS
const std::string kJisOpen = "\x1b$B\x24\x33\r\n\x24\x73"; // two-byte mode across a break

const TrickyText kTricky[] = {
    {"empty", ""},
    {"one line without a break", "abc"},
    {"CR LF lines", "a\r\nbc\r\n\r\nd\r\n"},
    {"CR LF, no final break", "a\r\nb"},
    {"CR LF, ends in a lone CR", "a\r\nb\r"},
    {"CR LF, ends in CR CR", "a\r\nb\r\r"},
    {"CR LF, ends in a NUL", "a\r\nb\0"},
    {"CR LF, ends in NUL NUL", std::string("a\r\nb\0\0", 6)},
    {"CR LF, NUL inside", std::string("a\r\nb\0cd\r\ne\r\n", 12)},
    {"CR LF, a lone CR takes the next byte", "a\r\nb\rcd\r\n"},
    {"CR LF then LF lines", "a\r\nb\nc\nd\r\n"},
    {"LF lines with a CR inside", "a\rb\nc\r\r\nd"},
    {"LF lines with NULs", std::string("a\0b\n\0\n\0c\0", 9)},
    {"LF lines, ends in a NUL", std::string("ab\ncd\0", 6)},
    {"CR lines", "a\rb\rc"},
    {"CR lines with LF inside", "a\nb\rc\n\r"},
    {"only NULs", std::string("\0\0\0", 3)},
    {"only line breaks", "\n\n\n"},
    {"a NUL before the first break", std::string("a\0b\r\nc\r\n", 8)},
    {"first line longer than 1023 bytes", std::string(1500, 'x') + "\r\ny\r\n"},
    {"Shift-JIS", kAiSjis + "\r\n" + kAiSjis + "\n" + kAiSjis},
    {"EUC-JP CR LF", kAnEuc + "\r\n" + kAiEuc + "\r\n"},
    {"EUC-JP, a lead byte eats the CR", kAnEuc + "\r\nx\xa4\r\ny\r\n\xa4\xa4\r\nz"},
    {"EUC-JP LF, a NUL inside a character", kAnEuc + "\n" + std::string("\xa4\0\xa2\n\xa4", 5)},
    {"EUC-JP, half-width kana prefix before a break", kAnEuc + "\n\x8e\nq\n\x8e\xb1\n"},
    {"EUC-JP, three-byte characters and a cut one before breaks",
     kAnEuc + "\r\n\x8f\xb0\xa1\r\n\xa4\x8f\xb0\xa1\r\n\x8f\xb0\r\n\xa4\x8f\xb0\r\n" +
         "\x8f\xb0\xa1\xa4\r\nz\r\n\x8f\xb0\xa1\xa4\nz"},
    {"EUC-JP LF, a NUL inside a three-byte character",
     kAnEuc + "\n" + std::string("\x8f\xb0\0\xa1\n\x8f\0\xb0\n", 10)},
    {"EUC-JP CR LF, ends in a NUL", kAnEuc + "\r\nb" + std::string(1, '\0')},
    {"EUC-JP CR LF, ends in a lone CR", kAnEuc + "\r\nb\r"},
    {"a byte below 8 read as a trail byte after 1024",
     std::string(1100, 'a') + "\n\x8e\x01" + kAnEuc + "\n"},
    {"EUC-JP decided late", std::string(3000, 'a') + "\n" + kAiEuc + "\n" + kAnEuc + "\nz\n"},
    {"undecided EUC-JP or Shift-JIS", kAiEuc + "\r\n" + kAiEuc},
    {"JIS", "x\n" + kJis + "\n" + kJis},
    {"JIS, two-byte mode across a break", "x\r\n" + kJisOpen + "\r\n"},
    {"UTF-8", "a\n\xe6\x97\xa5\xe6\x9c\xac\r\nb\n"},
    {"UTF-8 with a byte-order mark", "\xef\xbb\xbfx\ny\n"},
    {"a byte-order mark, then bytes that are no UTF-8", "\xef\xbb\xbf\x82\xa0\n"},
    {"UTF-8 cut by a lone CR of a CR LF file", "a\r\n\xe6\x97\xa5\r\xe6\x97\xa5\r\n"},
    {"UTF-8 in a late line only", std::string(2000, 'a') + "\n\xc3\xa9\n"},
    {"binary byte after 512 bytes", std::string(600, 'a') + "\n\x01" + kAnEuc + "\n"},
};

TEST_F(FileLinesTest, TrickyTextsGiveTheStoresLines) {
  // A failure in one text does not end the loop; the trace names the text it belongs to.
  for (const TrickyText &t : kTricky) {
    SCOPED_TRACE(t.name);
    ExpectSameLines(t.bytes);
  }
}

// Random texts of the bytes that matter to the readers, the detector and the
// converters, behind a start that chooses each reader and each code.
TEST_F(FileLinesTest, RandomTextsGiveTheStoresLines) {
  // The 25 bytes include the literal's own terminator, so NUL, like CR and LF, is drawn twice as
  // often as the other bytes.
  const std::string alphabet("ab\r\n\r\n\0\xa4\xa2\x82\x8e\xb1\xff\xf0\x1b$B(\xe0@\xe6\x97\xef\x8f",
                             25);
  const std::string starts[] = {
      "", "x\r\n", "x\n", "x\r", kAnEuc + "\n", kAnEuc + "\r\n", kAiSjis + "\n", "\x1b$B"};
  // The fixed seed and plain remainders, with no library distribution, give the same texts in
  // every run, so a round number is enough to find a failing text again.
  std::mt19937 rng(7);
  for (int round = 0; round < 400; ++round) {
    std::string bytes = starts[rng() % std::size(starts)];
    const std::size_t length = rng() % 120;
    for (std::size_t i = 0; i < length; ++i)
      bytes += alphabet[rng() % alphabet.size()];
    SCOPED_TRACE(round);
    ExpectSameLines(bytes);
    // Stops at the first failing text instead of repeating similar failures for the remaining
    // rounds.
    if (HasFatalFailure()) return;
  }
}

// A text of a few megabytes, cut at the default piece size on several
// threads, in both codes and both shapes of lines.
TEST_F(FileLinesTest, LargeTextsGiveTheStoresLines) {
  std::mt19937 rng(3);
  // Two of the words are awkward on purpose of the codes: 5C is a trail byte that equals a
  // backslash, and 8F is a Shift-JIS lead byte that starts a three-byte character in EUC-JP.
  const std::string words[] = {kAiSjis, "ab", "\x8f\xd1", "\x83\x5c", " ", "12"};
  std::string sjis;
  while (sjis.size() < (9u << 20)) {
    // The length is a lower limit: words are added whole, so a line can pass it by up to three
    // bytes.
    const std::size_t length = rng() % 2 ? 10 + rng() % 50 : 20 + rng() % 100;
    const std::size_t start = sjis.size();
    while (sjis.size() - start < length)
      sjis += words[rng() % std::size(words)];
    // About one line in fifty ends in CR instead of LF, which mixes lone CRs into the text.
    sjis += rng() % 50 ? "\n" : "\r";
  }
  const std::string file = FDir.File("large");
  // The same characters are read in both codes, so the reference uses its row-by-row path as well
  // as its convert-then-cut path.
  for (const std::string &bytes : {sjis, SjisToEuc(sjis)}) {
    WriteBytes(file, bytes);
    const Lines expected = StoreLines(file);
    EXPECT_EQ(StreamedLines(file, {}), expected);
    // With pieces of 1 MiB, a text of more than 9 MiB gives each of the 8 threads work.
    EXPECT_EQ(StreamedLines(file, {std::size_t{1} << 20, 8, 4096}), expected);
  }
}

TEST_F(FileLinesTest, SelectedLinesKeepTheirNumbers) {
  const std::string file = FDir.File("text");
  WriteBytes(file, "one\nneedle two\nthree\nfour needle\n");
  Lines lines;
  auto keep = [&](long long number, std::string_view line) { lines.emplace_back(number, line); };
  const auto needle = [](int) { return std::make_unique<Holding>("needle"); };
  // The numbers count all lines of the file, not the matches, and the lines arrive with CR LF
  // although the file uses LF.
  EXPECT_EQ(SearchFileLines(file, needle, keep, {2, 3, 1}), 2);
  EXPECT_EQ(lines, (Lines{{2, "needle two\r\n"}, {4, "four needle\r\n"}}));
  EXPECT_EQ(SearchFileLines(file, needle, nullptr), 2); // counting only
}

TEST_F(FileLinesTest, UnreadableFilesThrowNamingTheFile) {
  const auto every = [](int) { return std::make_unique<EveryLine>(); };
  const std::string missing = FDir.File("missing");
  try {
    SearchFileLines(missing, every, nullptr);
    // Reached only when the call returns without throwing.
    FAIL() << "no error";
  } catch (const std::system_error &e) {
    EXPECT_NE(std::string(e.what()).find(missing), std::string::npos) << e.what();
  }
  // A directory can be opened for reading on Linux, so a check for a failed open alone would not
  // cover this case.
  EXPECT_THROW(SearchFileLines(FDir.Path, every, nullptr), std::system_error);
}

} // namespace
