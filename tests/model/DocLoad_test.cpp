// The stepwise loader must give exactly what the whole-file path gives (the
// row store's rules byte by byte, the code decided and converted over the
// whole text, the line break of the whole file): the same text, codes,
// questions and warnings, for every piece size, including pieces that cut a
// double-byte character or a CR LF pair. It stops cleanly
// wherever it is cancelled, and its progress only moves forward.
#include "model/DocLoad.h"

#include "jtext/jconvert.h"
#include "plat/FileIO.h"

#include "tests/support/TempFiles.h"
#include "tests/support/WholeTextOracle.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// What the user is asked and told, in order; questions get `answer`.
struct Dialogue {
  std::vector<std::string> said;
  int answer = 1;
  TAskFn Ask() {
    return [this](const std::string &q, const std::vector<std::string> &, int def) {
      said.push_back("ask:" + q + ":" + std::to_string(def));
      return answer;
    };
  }
  TTellFn Tell() {
    return [this](const std::string &t) { said.push_back("tell:" + t); };
  }
};

struct Outcome {
  std::string text;
  int JCode = -1, RCode = -1;
  bool unconverted = false;
  int utf8Code = -1;
  long lost = -1;
  std::vector<std::string> said;
  friend bool operator==(const Outcome &, const Outcome &) = default;
};

void PrintTo(const Outcome &o, std::ostream *os) {
  *os << "JCode " << o.JCode << " RCode " << o.RCode << " unconverted " << o.unconverted << " said "
      << o.said.size() << " text[" << o.text.size() << "]";
}

const TCodeSettings Settings{jciSjis, rciCrLf, true, true};
const int CurrentRCode = rciCr;

// The path a document was opened by before the loader: whole file at once.
Outcome WholeFilePath(const std::string &file, int answer) {
  Dialogue d;
  d.answer = answer;
  const std::string bytes = ReadBytes(file);
  TLoadedText loaded = DecodeWholeText(SlowDocumentText(bytes), Settings, d.Ask(), d.Tell());
  const int rcode = DecideRCode(DetectLineEnd(bytes), loaded.JCode, CurrentRCode, Settings);
  return {loaded.Text,       loaded.JCode,     rcode, loaded.Unconverted,
          loaded.Utf8.JCode, loaded.Utf8.lost, d.said};
}

Outcome Loader(const std::string &file, int answer, std::size_t piece) {
  Dialogue d;
  d.answer = answer;
  TLoadProgress progress;
  TDocLoad load(file, piece);
  EXPECT_EQ(load.Read(progress), TLoadStep::Done);
  load.Decide(Settings, CurrentRCode, d.Ask(), d.Tell());
  EXPECT_EQ(load.Convert(progress), TLoadStep::Done);
  const TLoadedText &l = load.Loaded();
  return {l.Text, l.JCode, load.RCode(), l.Unconverted, l.Utf8.JCode, l.Utf8.lost, d.said};
}

struct FileCase {
  const char *name;
  std::string bytes;
};

void PrintTo(const FileCase &c, std::ostream *os) {
  *os << c.name;
}

const std::string EucAn = "\xb0\xa1\xa4\xf3";  // 亜ん, only EUC-JP
const std::string SjisAn = "\x88\x9f\x82\xf1"; // 亜ん, only Shift-JIS
const std::string Both = "\xa4\xa2\xa4\xa4";   // valid as either: asks

class LoaderAsWholeFile : public ::testing::TestWithParam<FileCase> {
protected:
  TempDir Dir;
};

TEST_P(LoaderAsWholeFile, EveryPieceSizeGivesTheSameDocument) {
  const std::string file = Dir.File("f.txt");
  WriteBytes(file, GetParam().bytes);
  for (int answer : {1, 2}) {
    const Outcome whole = WholeFilePath(file, answer);
    for (std::size_t piece : {1, 2, 3, 5, 64, 1 << 20})
      EXPECT_EQ(Loader(file, answer, piece), whole) << "piece " << piece << " answer " << answer;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoaderAsWholeFile,
    ::testing::Values(FileCase{"Empty", ""}, FileCase{"AsciiNoBreak", "abc"},
                      FileCase{"SjisCrLf", SjisAn + "\r\n" + SjisAn + "\r\nx"},
                      FileCase{"SjisLf", SjisAn + "\n\n" + SjisAn + "\n"},
                      FileCase{"SjisCr", "a\r" + SjisAn + "\r\rb"},
                      FileCase{"EucLf", EucAn + "\n" + EucAn + "\x8e\xb1\n" + EucAn},
                      FileCase{"EucCrLfLeadAtEnd", EucAn + "\r\n" + EucAn + "\xb0"},
                      FileCase{"EucOrSjisAsks", Both + "\r\n" + Both},
                      FileCase{"JisIsUnconverted", "\x1b$B\x30\x21\x1b(B\n"},
                      FileCase{"BinaryWarns", "ab\x01\x02\xff\n"},
                      FileCase{"NulBytesInLfFile", "a\0b\nc\0\n"s},
                      FileCase{"NulBeforeFirstBreak", "\0\0a\r\nb"s},
                      FileCase{"CrLfFileEndingInOddCrRun", "a\r\nb\r\r\r"},
                      FileCase{"CrLfFileEndingInNul", "a\r\nb\r\0"s},
                      FileCase{"LoneCrAtEnd", "abc\r"},
                      FileCase{"Utf8", "\xe3\x81\x82\xe3\x81\x84\n\xe4\xba\x9c\n"},
                      FileCase{"Utf8Bom", "\xef\xbb\xbf"
                                          "abc\r\n"},
                      FileCase{"Utf8WithLostCharacter", "\xf0\x9f\x98\x80 \xe3\x81\x82\n"},
                      FileCase{"LfAfterCrLater", "abc\ndef\r\nghi\r"}),
    [](const auto &info) { return std::string(info.param.name); });

// Random files dense in what matters at a cut: CR, LF and NUL bytes, lead
// bytes of both codes, half-width prefixes, escapes and UTF-8 sequences.
std::string RandomFile(std::mt19937 &rng, std::size_t size) {
  static const std::vector<std::string> parts = {
      "\r", "\n",   "\r\n", "\0"s,          "a",    "\x1b$B", "\x8e\xb1", EucAn, SjisAn,
      Both, "\xb0", "\x88", "\xe3\x81\x82", "\xff", "\x80",   " "};
  std::string text;
  while (text.size() < size)
    text += parts[rng() % parts.size()];
  return text;
}

TEST(DocLoad, RandomFilesAsTheWholeFilePath) {
  TempDir dir;
  const std::string file = dir.File("r.txt");
  std::mt19937 rng(7);
  for (int round = 0; round < 150; ++round) {
    WriteBytes(file, RandomFile(rng, rng() % 300));
    const Outcome whole = WholeFilePath(file, 2);
    for (std::size_t piece : {1, 4, 17})
      ASSERT_EQ(Loader(file, 2, piece), whole) << "round " << round << " piece " << piece;
  }
}

// A large EUC-JP file goes through the in-place conversion in many chunks,
// each on several threads.
TEST(DocLoad, LargeEucFileAsTheWholeFilePath) {
  TempDir dir;
  const std::string file = dir.File("big.txt");
  std::string text;
  for (int i = 0; text.size() < (std::size_t{12} << 20); ++i)
    text += EucAn + std::string(static_cast<std::size_t>(i % 50), 'x') + EucAn + "\n";
  WriteBytes(file, text);
  EXPECT_EQ(Loader(file, 1, std::size_t{1} << 20), WholeFilePath(file, 1));
}

// Cancelling at the k-th report of each step: the step says so, for every k.
TEST(DocLoad, CancelAtEveryReportStopsTheStep) {
  TempDir dir;
  const std::string file = dir.File("c.txt");
  WriteBytes(file, EucAn + "\n" + EucAn + "\n" + EucAn + "\n" + EucAn);
  Dialogue d;
  for (int k = 1;; ++k) {
    TLoadProgress progress;
    int reports = 0;
    progress.OnReach = [&](std::int64_t) {
      if (++reports == k) progress.Cancel();
    };
    TDocLoad load(file, 3);
    TLoadStep step = load.Read(progress);
    if (step == TLoadStep::Done) {
      load.Decide(Settings, CurrentRCode, d.Ask(), d.Tell());
      step = load.Convert(progress);
    }
    if (step == TLoadStep::Done) {
      EXPECT_GT(k, reports) << "a cancel was missed";
      EXPECT_EQ(progress.Done(), 2 * progress.Total() / 3);
      break;
    }
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_EQ(reports, k) << "the step went on after the cancel";
  }
}

TEST(DocLoad, ProgressOnlyMovesForwardAndEndsAtTheTotal) {
  TempDir dir;
  const std::string file = dir.File("p.txt");
  WriteBytes(file, std::string(1000, 'a') + "\n" + EucAn + "\n");
  TLoadProgress progress;
  std::vector<std::int64_t> seen;
  progress.OnReach = [&](std::int64_t done) { seen.push_back(done); };
  TDocLoad load(file, 100);
  ASSERT_EQ(load.Read(progress), TLoadStep::Done);
  load.Decide(Settings, CurrentRCode, {}, {});
  ASSERT_EQ(load.Convert(progress), TLoadStep::Done);
  progress.Finish();
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(seen.back(), progress.Total());
  EXPECT_LT(seen.front(), progress.Total() / 3) << "the read reports as it goes";
}

TEST(DocLoad, AFileThatCannotBeOpenedThrows) {
  TempDir dir;
  TLoadProgress progress;
  TDocLoad load(dir.File("missing.txt"));
  EXPECT_THROW(load.Read(progress), std::exception);
}

} // namespace
