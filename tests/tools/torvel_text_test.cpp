// torvel-text run as a program on small files.
#include "tests/support/Iconv.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// `status` is the exit status, or -1 when the program did not exit normally. `out` stays empty
// when the caller supplied its own standard output.
struct Result {
  int status = -1;
  std::string out, err;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, the same as an
// empty file.
std::string ReadFile(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class TorvelText : public testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("torvel_text_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  // Also removes the capture files and whatever else a test created in the directory.
  void TearDown() override { fs::remove_all(dir_); }

  // The locale the program runs under (LANG alone); empty: the test's own.
  std::string lang_;

  // The temporary stream closes at the end of its statement, so the bytes are on file before a
  // program is started on the path. Writing the same name again replaces the old content.
  std::string Write(const std::string &name, const std::string &bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }

  // Runs torvel-text with `args`; `stdoutFd`, when given, becomes its
  // standard output instead of a capture file.
  Result Run(std::vector<std::string> args, int stdoutFd = -1) {
    // Every run reuses these two names, so an input file must not be called stdout or stderr.
    const fs::path outPath = dir_ / "stdout", errPath = dir_ / "stderr";
    args.insert(args.begin(), TORVEL_TEXT);
    // The pointers lead into the strings of `args`, which therefore must not be changed between
    // here and execv. No shell is involved, so arguments need no quoting.
    std::vector<char *> argv;
    for (std::string &a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child redirects its output, sets its locale and becomes the program; the parent waits
    // for it to end before it reads the captured files.
    const pid_t pid = fork();
    if (pid == 0) {
      // O_TRUNC clears what an earlier run in the same test left behind.
      const int out =
          stdoutFd >= 0 ? stdoutFd : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 1);
      ::dup2(err, 2);
      // LC_ALL and LC_MESSAGES take precedence over LANG, and LANGUAGE can override the message
      // language, so all three must go for LANG to decide. This happens in the child, and the
      // test's own environment stays as it was.
      if (!lang_.empty()) {
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
          ::unsetenv(name);
        ::setenv("LANG", lang_.c_str(), 1);
      }
      ::execv(argv[0], argv.data());
      // Reached only if execv fails. _exit skips the exit handlers and stream buffers copied from
      // the test process, which would otherwise run or be written twice.
      _exit(127);
    }
    Result r;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program killed by a signal gives -1, so a crash cannot pass for one of the error statuses
    // 1 and 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With a caller's descriptor there is no capture file of this run, and one from an earlier run
    // must not be taken for its output.
    if (stdoutFd < 0) r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
  }

  fs::path dir_;
};

TEST_F(TorvelText, DetectReportsCodeAndLineBreak) {
  // `fields` is the expected line after the path. A4 A2 is one character in EUC-JP but two
  // half-width kana in Shift-JIS, hence the undecided case. In the far cases, 65535 x's make the
  // CR the last byte of the first 64 KiB, so telling CR from CR LF takes the byte beyond that
  // boundary; 200000 x's put the LF in the fourth 64 KiB.
  const struct {
    const char *name;
    std::string bytes;
    const char *fields;
  } cases[] = {
      {"euc-lf", "\xB0\xA1\xA4\xF3\n\x8E\xB1\n", "4 jcEuc\t3 leLf"},
      {"euc-jis-x-0212", "\x8F\xB0\xA1\x8F\xB0\xB4\n", "4 jcEuc\t3 leLf"}, // 丂乚
      {"sjis-crlf", "\x82\xA0\x82\xA2\r\nabc\r\n", "5 jcSjis\t1 leCrLf"},
      {"jis-cr", "ab\x1B$B0!\x1B(B\rx", "2 jcJisNew\t2 leCr"},
      {"ascii-none", "plain text", "0 jcAscii\t0 leNone"},
      {"empty", "", "0 jcAscii\t0 leNone"},
      {"undecided", "\xA4\xA2\xA4\xA4\n", "6 jcEucOrSjis\t3 leLf"},
      {"binary", "ab\x01\xFF\r\n", "1 jcBinary\t1 leCrLf"},
      {"utf8", "\xE3\x81\x82\n", "7 jcUtf8\t3 leLf"},
      {"utf8-bom",
       "\xEF\xBB\xBF"
       "abc\r\n",
       "8 jcUtf8Bom\t1 leCrLf"},
      {"utf8-overlong", "\xC0\xAF\n", "6 jcEucOrSjis\t3 leLf"},
      // the editor's LF reader drops NUL bytes, so the text it gets is not binary
      {"nul-in-lf-file", std::string("a\0b\nc\n", 6), "0 jcAscii\t3 leLf"},
      // the first line break lies beyond the reader's first block
      {"far-crlf", std::string(65535, 'x') + "\r\n", "0 jcAscii\t1 leCrLf"},
      {"far-cr", std::string(65535, 'x') + "\ry\n", "0 jcAscii\t2 leCr"},
      {"far-cr-at-end", std::string(65535, 'x') + "\r", "0 jcAscii\t2 leCr"},
      {"far-lf", std::string(200000, 'x') + "\n\r", "0 jcAscii\t3 leLf"},
  };
  // `name` is also the file name, so each case needs its own.
  for (const auto &c : cases) {
    const std::string path = Write(c.name, c.bytes);
    const Result r = Run({"detect", path});
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, path + "\t" + c.fields + "\n") << c.name;
  }
}

TEST_F(TorvelText, DetectGoesOnAfterUnreadableFiles) {
  const std::string a = Write("a", "\x82\xA0\r\n");
  const std::string b = Write("b", "x\n");
  const std::string missing = (dir_ / "missing").string();
  // The unreadable paths stand between the readable ones: b is reported only if the program goes
  // on after both errors. The exit status still tells of them.
  const Result r = Run({"detect", a, missing, dir_.string(), b});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, a + "\t5 jcSjis\t1 leCrLf\n" + b + "\t0 jcAscii\t3 leLf\n");
  EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(dir_.string()), std::string::npos) << r.err;
}

TEST_F(TorvelText, ConvertRecodesAndChangesLineBreaks) {
  // The lone CR between a and b is text in a file of LF lines, so it must come through each
  // conversion unchanged while the LFs are replaced.
  const std::string euc = Write("euc", "\xB0\xA1\xA4\xF3\n\x8E\xB6\x8E\xDE\na\rb\n");
  const std::string sjis = Write("sjis", "\x88\x9F\r\n\xB6\xDE\r\n");
  const std::string sjis2 = Write("sjis2", "\x88\x9F\x81\x60\\\r\n\xB6\xDE\r\n"); // 亜～\ ｶﾞ
  // 〜 (WAVE DASH) and ¥ (YEN SIGN): the forms iconv does not give back.
  const std::string utf8 = Write("utf8", "\xE3\x80\x9C\xC2\xA5x\n");
  const std::string bom = Write("bom", "\xEF\xBB\xBF\xE4\xBA\x9C\n");
  const std::string ascii = Write("ascii", "abc\n");
  // In the first case B0 A1 A4 F3 LF becomes 88 9F 82 F1 CR LF. JIS output has no half-width kana:
  // B6 DE, a kana and its voicing mark, becomes the single full-width character 25 2C. From UTF-8
  // to UTF-8 the wave dash and yen sign stay as they are, while Shift-JIS output turns the yen
  // sign into a backslash. A byte-order mark follows the target code, not the source.
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"--to", "sjis", "--eol", "crlf", euc}, "\x88\x9F\x82\xF1\r\n\xB6\xDE\r\na\rb\r\n"},
      {{"--eol", "lf", euc, "--to", "sjis"}, "\x88\x9F\x82\xF1\n\xB6\xDE\na\rb\n"},
      {{"--to", "euc", "--eol", "cr", sjis}, "\xB0\xA1\r\x8E\xB6\x8E\xDE\r"},
      {{"--to", "jis", "--eol", "lf", "--from", "sjis", sjis}, "\x1B$B0!\x1B(J\n\x1B$B%,\x1B(J\n"},
      {{"--to", "sjis", "--eol", "crlf", "--from", "auto", euc},
       "\x88\x9F\x82\xF1\r\n\xB6\xDE\r\na\rb\r\n"},
      // an explicit source is taken at its word
      {{"--to", "sjis", "--eol", "crlf", "--from", "sjis", sjis}, "\x88\x9F\r\n\xB6\xDE\r\n"},
      // UTF-8 both ways
      {{"--to", "utf8", "--eol", "lf", sjis2},
       "\xE4\xBA\x9C\xEF\xBD\x9E\\\n\xEF\xBD\xB6\xEF\xBE\x9E\n"},
      {{"--to", "utf8bom", "--eol", "crlf", euc},
       "\xEF\xBB\xBF\xE4\xBA\x9C\xE3\x82\x93\r\n\xEF\xBD\xB6\xEF\xBE\x9E\r\na\rb\r\n"},
      {{"--to", "sjis", "--eol", "crlf", utf8}, "\x81\x60\\x\r\n"},
      {{"--to", "euc", "--eol", "lf", "--from", "utf8", bom}, "\xB0\xA1\n"},
      {{"--to", "utf8", "--eol", "lf", bom}, "\xE4\xBA\x9C\n"},
      {{"--to", "utf8bom", "--eol", "cr", utf8}, "\xEF\xBB\xBF\xE3\x80\x9C\xC2\xA5x\r"},
      {{"--to", "utf8bom", "--eol", "lf", ascii},
       "\xEF\xBB\xBF"
       "abc\n"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "convert");
    const Result r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, c.expected) << testing::PrintToString(c.args);
    // None of these conversions loses or doubts anything, so even a note on standard error is a
    // failure.
    EXPECT_EQ(r.err, "");
  }
  // The results go to standard output only; the input files must still hold their old bytes.
  EXPECT_EQ(ReadFile(euc), "\xB0\xA1\xA4\xF3\n\x8E\xB6\x8E\xDE\na\rb\n");
  EXPECT_EQ(ReadFile(sjis), "\x88\x9F\r\n\xB6\xDE\r\n");
}

TEST_F(TorvelText, ConvertPassesUndecidedTextWithANote) {
  const struct {
    const char *name;
    std::string bytes;
    const char *code;
  } cases[] = {
      {"undecided", "\xA4\xA2\xA4\xA4\n", "6 jcEucOrSjis"},
      {"binary", "\x01\x02\xB0\xA1\n", "1 jcBinary"},
      {"ascii", "abc\n", "0 jcAscii"},
  };
  // Passing the text through concerns the characters only: the line breaks are still changed, and
  // the exit status is 0. The note has to name the detected code.
  for (const auto &c : cases) {
    const std::string path = Write(c.name, c.bytes);
    const Result r = Run({"convert", "--to", "sjis", "--eol", "crlf", path});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected = c.bytes;
    // Puts a CR before the final LF, the only break in each text: "abc\n" becomes "abc\r\n".
    expected.insert(expected.size() - 1, "\r");
    EXPECT_EQ(r.out, expected) << c.name;
    EXPECT_NE(r.err.find(c.code), std::string::npos) << r.err;
  }
}

TEST_F(TorvelText, ConvertRejectsBadUsageAndBadFiles) {
  const std::string f = Write("f", "x\n");
  // The file itself is readable, so each refusal comes from the arguments: a missing or unknown
  // option or value, no file, or two files. utf8bom is accepted after --to but not after --from.
  const std::vector<std::vector<std::string>> usage = {
      {"convert", f},
      {"convert", "--to", "utf16", "--eol", "lf", f},
      {"convert", "--to", "sjis", "--eol", "lf", "--from", "utf8bom", f},
      {"convert", "--to", "sjis", "--eol", "crcr", f},
      {"convert", "--to", "sjis", "--eol", "lf"},
      {"convert", "--to", "sjis", "--eol", "lf", f, f},
      {"convert", "--to", "sjis", "--eol", "lf", "--from", "latin1", f},
      {"convert", "--to", "sjis", "--eol", "lf", "--bogus", f},
      {"convert", "--to"},
      {"frobnicate"},
      {},
  };
  for (const auto &args : usage) {
    const Result r = Run(args);
    EXPECT_EQ(r.status, 2) << testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
  }
  // A proper command on an unreadable path gives status 1, which keeps file errors apart from the
  // status 2 of wrong usage.
  for (const std::string &bad : {(dir_ / "missing").string(), dir_.string()}) {
    const Result r = Run({"convert", "--to", "sjis", "--eol", "lf", bad});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
  }
}

TEST_F(TorvelText, ConvertFromUtf8CountsWhatShiftJisCannotHold) {
  const std::string f = Write("emoji", "ok\n\xE3\x81\x82\xF0\x9F\x98\x80\xF0\x9F\x98\x80\n");
  const Result r = Run({"convert", "--to", "sjis", "--eol", "lf", f});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "ok\n\x82\xA0\x81\xAC\x81\xAC\n");
  EXPECT_NE(r.err.find("2 characters"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 2, character 2"), std::string::npos) << r.err;
}

// EUC-JP's JIS X 0212 kanji (丂乚) and IBM extensions (髙) as glibc's
// EUC-JP-MS has them: counted, kept in UTF-8 and in EUC-JP, 〓 in Shift-JIS.
TEST_F(TorvelText, ConvertKeepsJisX0212Characters) {
  const std::string euc = Write("euc0212", "\x8F\xB0\xA1\x8F\xF4\xFB\n\x8F\xB0\xB4\n");
  const std::string utf8 = Write("utf8-0212", "\xE4\xB8\x82\xE9\xAB\x99\n");
  // The EUC-JP file has three characters with the 8F prefix. UTF-8 holds all three, so they are
  // only noted and the status is 0. Shift-JIS has FB FC for the second one, so two are replaced
  // and the status is 1.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string note;
  } cases[] = {
      {{"--to", "utf8", "--eol", "lf", euc},
       0,
       "\xE4\xB8\x82\xE9\xAB\x99\n\xE4\xB9\x9A\n",
       "3 characters of JIS X 0212"},
      {{"--to", "sjis", "--eol", "lf", euc},
       1,
       "\x81\xAC\xFB\xFC\n\x81\xAC\n",
       "2 characters of JIS X 0212 that Shift-JIS cannot hold written as \xE3\x80\x93"},
      {{"--to", "euc", "--eol", "lf", utf8}, 0, "\x8F\xB0\xA1\x8F\xF4\xFB\n", ""},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "convert");
    const Result r = Run(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
    // An empty note demands silence; searching for an empty string would succeed on any output.
    if (c.note.empty())
      EXPECT_EQ(r.err, "");
    else
      EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
  }
}

// UTF-8 to EUC-JP writes what glibc's EUC-JP-MS reads back: JIS X 0212
// kanji (丂乚), IBM extensions (髙), both tilde forms and ¥ as the one code
// EUC-JP has for each pair; only the emoji is lost. From EUC-JP and back
// gives the same bytes.
TEST_F(TorvelText, ConvertToEucJpKeepsWhatEucJpMsHolds) {
  // `read` differs from `utf8` where two characters share one code: the wave dash comes back as
  // the full-width tilde and the yen sign as a backslash. Such merging is not counted in `lost`.
  const struct {
    std::string utf8;
    std::string read; // the output as iconv -f EUC-JP-MS reads it
    long lost;
  } cases[] = {
      {"\xE4\xB8\x82\xE4\xB9\x9A\xE9\xAB\x99\n", "\xE4\xB8\x82\xE4\xB9\x9A\xE9\xAB\x99\n", 0},
      {"\xEF\xBD\x9E\xE3\x80\x9C\xC2\xA5\n", "\xEF\xBD\x9E\xEF\xBD\x9E\\\n", 0},
      {"a\xF0\x9F\x98\x80\xE4\xB8\x82\xF0\x9F\x98\x80\n", "a\xE3\x80\x93\xE4\xB8\x82\xE3\x80\x93\n",
       2},
  };
  for (const auto &c : cases) {
    const Result r =
        Run({"convert", "--from", "utf8", "--to", "euc", "--eol", "lf", Write("u", c.utf8)});
    EXPECT_EQ(r.status, c.lost > 0 ? 1 : 0) << r.err;
    // A separate converter reads the output back, so the check does not rest on the program's own
    // EUC-JP reader.
    EXPECT_EQ(IconvOrEmpty("UTF-8", "EUC-JP-MS", r.out), c.read) << testing::PrintToString(c.utf8);
    const std::string note = std::to_string(c.lost) + " characters that EUC-JP cannot hold";
    // The note must appear exactly when something was lost; for a count of 0 the text searched for
    // begins with "0 characters".
    EXPECT_EQ(r.err.find(note) != std::string::npos, c.lost > 0) << r.err;
  }
  // 丂 あ 乚 髙 ￤ on two lines, through UTF-8 and back
  const std::string euc = "\x8F\xB0\xA1\xA4\xA2\x8F\xB0\xB4\n\x8F\xF4\xFB\x8F\xA2\xC3\n";
  const Result utf8 = Run({"convert", "--to", "utf8", "--eol", "lf", Write("e", euc)});
  // The second conversion takes this output as its input, so going on after a failure would tell
  // nothing.
  ASSERT_EQ(utf8.status, 0) << utf8.err;
  const Result back =
      Run({"convert", "--from", "utf8", "--to", "euc", "--eol", "lf", Write("u8", utf8.out)});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, euc);
}

// Appending the output to the input would change the file being read.
TEST_F(TorvelText, ConvertNeverWritesIntoItsInput) {
  const std::string f = Write("f", "\xB0\xA1\n");
  // In append mode each write would land behind the bytes still to be read, so the converter would
  // feed on its own output.
  const int fd = ::open(f.c_str(), O_WRONLY | O_APPEND);
  // A negative descriptor would make Run use its capture file, and the test would no longer touch
  // the input.
  ASSERT_GE(fd, 0);
  const Result r = Run({"convert", "--to", "sjis", "--eol", "crlf", f}, fd);
  ::close(fd);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("input"), std::string::npos) << r.err;
  // Run captures nothing when given a descriptor, so the file itself has to show that no byte was
  // added.
  EXPECT_EQ(ReadFile(f), "\xB0\xA1\n");
}

TEST_F(TorvelText, HelpIsAvailableInTheLanguageOfTheLocale) {
  // The Japanese text is expected only under the UTF-8 locale; under ja_JP.eucJP the help stays
  // English.
  const struct {
    const char *lang;
    const char *starts;
  } locales[] = {{"C.UTF-8", "usage: torvel-text"},
                 {"ja_JP.UTF-8", "使い方: torvel-text"},
                 {"ja_JP.eucJP", "usage: torvel-text"}};
  for (const auto &locale : locales) {
    lang_ = locale.lang;
    for (const std::vector<std::string> &args : {std::vector<std::string>{"--help"},
                                                 {"detect", "--help"},
                                                 {"convert", "--help"},
                                                 {"grep", "--help"}}) {
      const Result r = Run(args);
      EXPECT_EQ(r.status, 0);
      // rfind with position 0 looks only at the start, so the output has to begin with the text,
      // not merely contain it.
      EXPECT_EQ(r.out.rfind(locale.starts, 0), 0u) << locale.lang << ": " << r.out;
    }
  }
  lang_.clear();
  // Without a file the command is wrong usage and gives 2, unlike a request for help, which gives
  // 0.
  EXPECT_EQ(Run({"detect"}).status, 2);
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "torvel-text " TORVEL_VERSION "\n");
}

} // namespace

// A device never ends and a pipe without a writer never starts: every
// command refuses what is not a regular file, in one line, at once.
TEST_F(TorvelText, OnlyRegularFilesAreRead) {
  // Opening a pipe for reading blocks until a writer appears, and none does here. Since Run waits
  // without a time limit, a program that opened it this way would hang the test rather than fail
  // it.
  const std::string fifo = (dir_ / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string f = Write("f", "x\n");
  for (const std::string &bad : {std::string("/dev/zero"), fifo}) {
    // detect and grep get a readable file after the bad one; convert takes a single file.
    const std::vector<std::vector<std::string>> commands = {
        {"detect", bad, f},
        {"convert", "--to", "sjis", "--eol", "lf", bad},
        {"grep", "x", bad, f},
    };
    for (const auto &args : commands) {
      const Result r = Run(args);
      // grep reports a file error with 2, since its 1 means that no line matched; the other
      // commands use 1.
      EXPECT_EQ(r.status, args[0] == "grep" ? 2 : 1) << testing::PrintToString(args);
      EXPECT_NE(r.err.find(bad + ": not a regular file"), std::string::npos) << r.err;
      // Counting the line breaks proves that the refusal is a single line with no further message.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      if (args[0] == "detect") {
        EXPECT_NE(r.out.find(f + "\t"), std::string::npos) << r.out;
      }
    }
  }
}

TEST_F(TorvelText, ConvertSaysWhenTheInputIsNotInTheCodeGiven) {
  // 82 cannot start a character in EUC-JP, a line feed cannot complete a Shift-JIS pair, and JIS
  // is a 7-bit code, so B0 has no place in it.
  struct Case {
    const char *from, *bytes;
    bool warned;
  } cases[] = {
      {"euc", "\xB0\xA1\n", false},  {"euc", "ab\x82\xA0\n", true}, // Shift-JIS bytes
      {"sjis", "\x82\xA0\n", false}, {"sjis", "\x82\n", true},      {"jis", "ab\xB0\n", true},
  };
  for (const Case &c : cases) {
    const std::string f = Write("in", c.bytes);
    const Result r = Run({"convert", "--from", c.from, "--to", "sjis", "--eol", "lf", f});
    // Invalid input brings only a warning: the text is still converted and the status stays 0.
    EXPECT_EQ(r.status, 0) << c.from << " " << r.err;
    EXPECT_FALSE(r.out.empty());
    EXPECT_EQ(r.err.find("not valid") != std::string::npos, c.warned) << c.from << ": " << r.err;
  }
}
