// torvel-text grep, run as a program on small files.
#include "plat/CodePage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// こんにちは世界 in Shift-JIS and in EUC-JP.
const std::string kHelloSjis = "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd\x90\xa2\x8a\x45";
const std::string kHelloEuc = "\xa4\xb3\xa4\xf3\xa4\xcb\xa4\xc1\xa4\xcf\xc0\xa4\xb3\xa6";
// ソ表能: every trail byte is a backslash.
const std::string kSoHyoNo = "\x83\x5c\x95\x5c\x94\x5c";

// The status is the program's exit code, or -1 if it did not exit normally, for example when a
// signal ended it.
struct Result {
  int status;
  std::string out;
  std::string err;
};

class GrepTest : public ::testing::Test {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/torvel-grep-XXXXXX";
    // mkdtemp writes the chosen name into the array, which is why the template is a local copy. A
    // failed ASSERT here keeps the test body from running.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    FDir = tmpl;
  }
  void TearDown() override {
    // rmdir removes only an empty folder, so test files have to be made through File, which
    // records them; Grep deletes its own error file.
    for (const auto &f : FFiles)
      std::remove(f.c_str());
    rmdir(FDir.c_str());
  }

  std::string File(const std::string &name, const std::string &bytes) {
    std::string path = FDir + "/" + name;
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the program is started.
    std::ofstream(path, std::ios::binary) << bytes;
    FFiles.push_back(path);
    return path;
  }

  // Within single quotes the shell takes everything literally except the quote itself, which is
  // closed, escaped and reopened: it's becomes 'it'\''s'. Backslashes and dollar signs of a
  // pattern thus arrive unchanged.
  static std::string Quote(const std::string &s) {
    std::string q = "'";
    for (char c : s)
      q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  Result Grep(const std::vector<std::string> &args) {
    std::string cmd = Quote(TORVEL_TEXT) + " grep";
    for (const auto &a : args)
      cmd += " " + Quote(a);
    // popen captures standard output only, so the error output takes a detour through a file in
    // the test's folder.
    std::string errFile = FDir + "/stderr";
    cmd += " 2>" + Quote(errFile);
    Result r;
    FILE *p = popen(cmd.c_str(), "r");
    char buf[4096];
    // Output is read to its end before pclose; closing early could cut off a program that is still
    // writing.
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
      r.out.append(buf, n);
    int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(errFile.c_str());
    return r;
  }

  std::string FDir;
  std::vector<std::string> FFiles;
};

// A line of a few megabytes goes out in pieces: the same UTF-8 as the line
// converted whole, with each kind of line break.
TEST_F(GrepTest, PrintsALongLineAsTheWholeLineConverts) {
  // Kanji whose trail bytes are lead bytes (亜 88 9F, 葵 88 A8), ASCII now and
  // then; the first byte puts every double-byte character at an odd offset.
  std::string line = "z";
  for (int k = 0; line.size() < (3u << 20); ++k)
    line += kHelloSjis + "\x88\x9f\x88\xa8" + (k % 9 ? "" : " x");
  line += "needle";
  const std::string expected = plat::SjisToUtf8(line).text + "\n";
  for (const char *brk : {"\n", "\r\n", "\r"}) {
    const Result r = Grep({"needle", File("long.txt", "a" + std::string(brk) + line + brk + "b")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out == expected) << "line break "
                                   << (brk[0] == '\n' ? "LF"
                                       : brk[1]       ? "CR LF"
                                                      : "CR");
  }
}

TEST_F(GrepTest, PrintsMatchingLinesInUtf8) {
  std::string f = File("a.txt", "first line\n" + kHelloSjis + "\nlast\n");
  Result r = Grep({"世界", f});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "こんにちは世界\n");
  // Both kinds of hit are covered: "first" has letters between s and t, while in "last" the .*
  // matches nothing.
  r = Grep({"-n", "s.*t", f});
  EXPECT_EQ(r.out, "1:first line\n3:last\n");
  r = Grep({"nothing", f});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
}

// A UTF-8 file is matched in Shift-JIS, whichever form of a pair it uses,
// and printed as it stands, also where Shift-JIS has no character.
TEST_F(GrepTest, Utf8FileIsMatchedInShiftJisAndPrintedAsItIs) {
  std::string f = File("u.txt", "\xEF\xBB\xBF"
                                "start\n9\xE6\x99\x82\xE3\x80\x9C"
                                "5\n"
                                "\xF0\x9F\x98\x80 smile\n");
  // The pattern has the full-width tilde U+FF5E and the file the wave dash U+301C. Both become one
  // Shift-JIS character for matching, yet the output shows the file's own.
  Result r = Grep({"-n", "時～", f});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2:9時〜5\n");
  r = Grep({"^start$", f});
  EXPECT_EQ(r.out, "start\n");
  // The emoji has no Shift-JIS code and is matched as 〓, but the line is printed from the original
  // bytes.
  r = Grep({"^〓 s", f});
  EXPECT_EQ(r.out, "😀 smile\n");
}

TEST_F(GrepTest, EucFileIsConvertedBeforeMatching) {
  std::string f = File("e.txt", "x\r\n" + kHelloEuc + "\r\n");
  Result r = Grep({"-n", "ちは世", f});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "2:こんにちは世界\n");
}

TEST_F(GrepTest, JisFileIsConvertedBeforeMatching) {
  // こんにちは世界 in 7-bit JIS between ESC $ B and ESC ( B.
  std::string jis = "\x1b$B\x24\x33\x24\x73\x24\x4b\x24\x41\x24\x4f\x40\x24\x33\x26\x1b(B";
  std::string f = File("j.txt", "x\n" + jis + "\n");
  Result r = Grep({"-n", "ちは世", f});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "2:こんにちは世界\n");
}

TEST_F(GrepTest, NoHitInsideDoubleByteCharacters) {
  // The lines are the three characters alone, the same with a real backslash, a real @, and 81 40.
  // A search by bytes would find a backslash in two lines and @ in two; by characters each is
  // found in one.
  std::string f = File("b.txt", kSoHyoNo + "\n" + kSoHyoNo + "\\\n@" + "\n\x81\x40\n");
  EXPECT_EQ(Grep({"-c", "\\\\", f}).out, "1\n");
  EXPECT_EQ(Grep({"-c", "-F", "\\", f}).out, "1\n");
  EXPECT_EQ(Grep({"-c", "@", f}).out, "1\n"); // 0x81 0x40 is the full-width space
}

TEST_F(GrepTest, CountsAndFileNamePrefixes) {
  std::string a = File("a.txt", "abc\nabd\nx\n");
  std::string b = File("b.txt", "zzz\n");
  Result r = Grep({"-c", "ab", a, b});
  // One file with a match is enough for status 0, although b.txt has none. The name prefix comes
  // with more than one file.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, a + ":2\n" + b + ":0\n");
  r = Grep({"-n", "ab|z", a, b});
  EXPECT_EQ(r.out, a + ":1:abc\n" + a + ":2:abd\n" + b + ":1:zzz\n");
}

TEST_F(GrepTest, IgnoreCaseAndFixedStrings) {
  std::string f = File("c.txt", "Needle\na.c\nabc\n");
  EXPECT_EQ(Grep({"-i", "needle", f}).out, "Needle\n");
  EXPECT_EQ(Grep({"needle", f}).status, 1);
  EXPECT_EQ(Grep({"-F", "a.c", f}).out, "a.c\n");
  EXPECT_EQ(Grep({"a.c", f}).out, "a.c\nabc\n");
  EXPECT_EQ(Grep({"-Fi", "NEEDLE", f}).out, "Needle\n");
}

TEST_F(GrepTest, AnchorsSeeEachLineWithItsLineEnd) {
  std::string f = File("d.txt", "a\n\nb\nlast-without-break");
  // Only the second line is empty. The last line counts and matches $ without a break of its own,
  // so the empty pattern finds four lines, while an empty file has none at all.
  EXPECT_EQ(Grep({"-c", "^$", f}).out, "1\n");
  EXPECT_EQ(Grep({"-n", "k$", f}).out, "4:last-without-break\n");
  EXPECT_EQ(Grep({"-c", "", f}).out, "4\n");
  std::string empty = File("empty.txt", "");
  EXPECT_EQ(Grep({"-c", "", empty}).out, "0\n");
}

TEST_F(GrepTest, ErrorsExitWithTwo) {
  std::string f = File("a.txt", "abc\n");
  Result r = Grep({"(ab", f});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("need right parenthesis"), std::string::npos) << r.err;
  // Matching is done in Shift-JIS, so a pattern that cannot be written in it is an error and not
  // merely a search without hits.
  r = Grep({"한국", f}); // Hangul: no Shift-JIS code
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Shift-JIS"), std::string::npos) << r.err;
  r = Grep({"abc", FDir + "/missing.txt", f});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, f + ":abc\n"); // the other files are still searched
  EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
  EXPECT_EQ(Grep({"abc"}).status, 2);
  EXPECT_EQ(Grep({"-q", "abc", f}).status, 2);
  // The pattern asks for an a followed by 20 more characters. A deterministic automaton must
  // remember which of the last 21 characters were a, which takes 2^21 = 2,097,152 states; the
  // program has to give up with a message.
  std::string pattern = "(a|b)*a";
  for (int i = 0; i < 20; ++i)
    pattern += "(a|b)";
  r = Grep({pattern, f});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("pattern too complex"), std::string::npos) << r.err;
}

} // namespace
