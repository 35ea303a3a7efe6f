// A file cut into rows while it is read (TOpening::Read given the rows) must
// give exactly the rows of the whole-text path (read whole, converted whole,
// SetTextGiven and the whole wrap): the same bytes in the same rows, the same
// line index, for every piece size (pieces that cut a double-byte character,
// a CR LF pair or a final run of CR and NUL bytes), with word wrap off, on by
// column and on by the window's width (rows short enough by the widest byte
// are taken as fitting unmeasured).
#include "model/DocOpening.h"
#include "model/DocStream.h"

#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "jtext/jconvert.h"
#include "model/DocCodec.h"

#include "tests/editor/VariableMetrics.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// Bounds as the toolkit metrics give them: no byte adds more than 6.5
// pixels here, a double-byte character 13.
class BoundedMetrics : public VariableMetrics {
public:
  BoundedMetrics() { FBounds.PerByte.fill(6 * 64 + 32); }
  const plat::TWidthBounds *WidthBounds() const override { return &FBounds; }

private:
  plat::TWidthBounds FBounds;
};

// The reference measures every row: its metrics know no bound.
class MeasuredHost : public TNullEditHost {
public:
  explicit MeasuredHost(bool bounded) : FBounded(bounded) {}
  const plat::TextMetrics &Metrics() const override {
    return FBounded ? static_cast<const plat::TextMetrics &>(FBound) : FVariable;
  }

private:
  bool FBounded;
  BoundedMetrics FBound;
  VariableMetrics FVariable;
};

enum class Wrap { Off, ByColumn, ByWidth };

struct Rows {
  std::vector<std::string> rows;
  std::vector<int> ends; // rows that end a logical line
  std::int64_t bytes = 0;
  // An EUC-JP file's JIS X 0212 characters: how many, and the table codes
  // those CP932 lacks were given.
  long threeByte = 0;
  std::vector<std::pair<int, std::string>> table;
  bool streamed = false;
  friend bool operator==(const Rows &a, const Rows &b) {
    return a.rows == b.rows && a.ends == b.ends && a.bytes == b.bytes &&
           a.threeByte == b.threeByte && a.table == b.table;
  }
};

void PrintTo(const Rows &r, std::ostream *os) {
  *os << r.rows.size() << " rows, " << r.bytes << " bytes";
}

const TCodeSettings Settings{jciSjis, rciCrLf, true, true};

Rows Load(const std::string &file, Wrap wrap, std::size_t piece, bool streaming) {
  MeasuredHost host(streaming);
  ZIvoVodu shown(host);
  shown.SetColumn(24);
  shown.SetAutoWrap(wrap == Wrap::ByWidth);
  shown.SetClientSize(120, 400); // narrower than 24 of the widest bytes
  shown.SetWordWrap(wrap != Wrap::Off);
  TPreparedRows prepared(shown, host.Metrics());
  ZIvoVodu &ed = prepared.Rows();
  TOpening open(file, piece);
  TLoadProgress progress;
  EXPECT_EQ(open.Read(progress, streaming ? &ed : nullptr), TLoadStep::Done);
  open.Load.Decide(Settings, rciCrLf, [](auto &, auto &, int) { return 1; }, {});
  EXPECT_EQ(open.Convert(progress, ed), TLoadStep::Done);
  EXPECT_EQ(open.Failure, "");
  Rows out;
  out.streamed = open.Load.Streamed();
  out.threeByte = open.Load.Loaded().Utf8.threeByte;
  out.table = open.Load.Loaded().Utf8.table.Entries();
  for (int i = 0; i < ed.RowCount(); ++i) {
    out.rows.emplace_back(ed.Lines().Row(i));
    if (TSonStrings::RowEndsLine(ed.Lines().Row(i))) out.ends.push_back(i);
  }
  out.bytes = ed.LineIndex().TotalBytes();
  EXPECT_EQ(ed.LineIndex().Count(), ed.RowCount());
  EXPECT_EQ(ed.WordWrap(), wrap != Wrap::Off);
  return out;
}

std::string Repeat(const std::string &s, int n);

const std::string EucAn = "\xb0\xa1\xa4\xf3";  // 亜ん, only EUC-JP
const std::string SjisAn = "\x88\x9f\x82\xf1"; // 亜ん, only Shift-JIS

struct FileCase {
  const char *name;
  std::string bytes;
  bool streams; // once padded past the binary check's start (a NUL in it tells binary)
};

void PrintTo(const FileCase &c, std::ostream *os) {
  *os << c.name;
}

std::string Repeat(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

class StreamedRows : public ::testing::TestWithParam<FileCase> {
protected:
  TempDir Dir;
};

// The code is judged once 512 bytes are in (a shorter file is read whole):
// each case runs alone and after or before a stretch of ASCII without a
// line break, so that its start and its end are both streamed.
TEST_P(StreamedRows, AreTheRowsOfTheWholeText) {
  const std::string file = Dir.File("f.txt");
  const std::string pad = Repeat("abcdefgh", 80);
  const std::string &bytes = GetParam().bytes;
  for (const std::string &text : {bytes, bytes + pad, pad + bytes}) {
    WriteBytes(file, text);
    for (Wrap wrap : {Wrap::Off, Wrap::ByColumn, Wrap::ByWidth}) {
      const Rows whole = Load(file, wrap, 1 << 20, false);
      for (std::size_t piece : {1, 2, 3, 7, 64, 1 << 20}) {
        const Rows streamed = Load(file, wrap, piece, true);
        EXPECT_EQ(streamed, whole)
            << "piece " << piece << " wrap " << static_cast<int>(wrap) << " size " << text.size();
        if (GetParam().streams && text.size() > bytes.size()) {
          EXPECT_TRUE(streamed.streamed) << "piece " << piece << " size " << text.size();
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, StreamedRows,
    ::testing::Values(
        FileCase{"Empty", "", false}, FileCase{"AsciiOnly", "abc\r\ndef\r\n", false},
        FileCase{"SjisCrLf", SjisAn + "\r\n" + SjisAn + "\r\nx", true},
        FileCase{"SjisLfLongLines",
                 Repeat(SjisAn + "abc\tdef ", 9) + "\n\n" + Repeat("W" + SjisAn, 30) + "\n", true},
        FileCase{"SjisCr", "a\r" + SjisAn + "\r\rb", true},
        FileCase{"EucLf", EucAn + "\n" + EucAn + "\x8e\xb1\n" + EucAn, true},
        // 髙 as EUC-JP-MS writes it streams; 丂, which CP932 lacks, takes a
        // code of the table chosen from the whole text: read whole.
        FileCase{"EucThreeByteCp932Holds", EucAn + "\x8f\xf4\xfb\n" + EucAn + "\n", true},
        FileCase{"EucThreeByteTakesTable", EucAn + "\x8f\xb0\xa1\n\x8f\xa2\xaf" + EucAn + "\n",
                 false},
        FileCase{"EucCrLfLeadAtEnd", EucAn + "\r\n" + EucAn + "\xb0", true},
        FileCase{"EucLongLines", Repeat(EucAn + "0123456789\t", 20) + "\n" + Repeat(EucAn, 40),
                 true},
        FileCase{"NulBytesInLfFile", SjisAn + "a\0b\nc\0\n"s, false},
        FileCase{"NulBeforeFirstBreak", "\0\0a\r\n"s + SjisAn, false},
        FileCase{"StartsWithNul", "\0"s + SjisAn + "\r\nb"s, false},
        FileCase{"CrLfFileEndingInOddCrRun", SjisAn + "\r\nb\r\r\r", true},
        FileCase{"CrLfFileEndingInNul", SjisAn + "\r\nb\r\0"s, false},
        FileCase{"EndingInCrLf", EucAn + "\r\n", true},
        FileCase{"Utf8IsReadWhole", "\xe3\x81\x82\xe3\x81\x84\n\xe4\xba\x9c\n", false}),
    [](const auto &info) { return std::string(info.param.name); });

// Random texts dense in what matters at a cut: line breaks, NUL bytes, tabs,
// double-byte characters of either code, runs long enough to wrap.
std::string RandomFile(std::mt19937 &rng, std::size_t size, bool euc) {
  static const std::vector<std::string> common = {
      "\r", "\n", "\r\n", "\0"s, "a", "W", "\t", " ", "0123456789abcdef"};
  std::string text = euc ? EucAn : SjisAn; // settles the code
  text += Repeat("0123456789abcdef", 32);  // past the binary check's start
  while (text.size() < size) {
    const std::size_t k = rng() % (common.size() + 2);
    text += k < common.size() ? common[k] : euc ? EucAn : SjisAn;
  }
  return text;
}

TEST(StreamedRows, RandomTextsAreTheRowsOfTheWholeText) {
  TempDir dir;
  const std::string file = dir.File("r.txt");
  std::mt19937 rng(11);
  for (int round = 0; round < 60; ++round) {
    WriteBytes(file, RandomFile(rng, 50 + rng() % 400, round % 2 == 0));
    for (Wrap wrap : {Wrap::Off, Wrap::ByWidth}) {
      const Rows whole = Load(file, wrap, 1 << 20, false);
      for (std::size_t piece : {1, 5, 16})
        ASSERT_EQ(Load(file, wrap, piece, true), whole)
            << "round " << round << " piece " << piece << " wrap " << static_cast<int>(wrap);
    }
  }
}

// UTF-8 is converted whole (its survey needs the whole text): never streamed.
TEST(StreamedRows, AUtf8FileIsReadWhole) {
  TempDir dir;
  const std::string file = dir.File("u.txt");
  WriteBytes(file, Repeat("\xe3\x81\x82\xe3\x81\x84"
                          "abc\n",
                          200));
  const Rows streamed = Load(file, Wrap::ByWidth, 64, true);
  EXPECT_FALSE(streamed.streamed);
  EXPECT_EQ(streamed, Load(file, Wrap::ByWidth, 64, false));
}

// A file of several megabytes goes through the reader's pieces of a
// megabyte and the cutting thread's queue.
TEST(StreamedRows, ALargeEucFileIsTheRowsOfTheWholeText) {
  TempDir dir;
  const std::string file = dir.File("big.txt");
  std::string text;
  for (int i = 0; text.size() < (std::size_t{5} << 20); ++i)
    text += EucAn + std::string(static_cast<std::size_t>(i % 70), 'x') + EucAn + "\n";
  WriteBytes(file, text);
  const Rows streamed = Load(file, Wrap::ByWidth, std::size_t{1} << 20, true);
  EXPECT_TRUE(streamed.streamed);
  EXPECT_EQ(streamed, Load(file, Wrap::ByWidth, std::size_t{1} << 20, false));
}

// Texts of a few megabytes are cut a stretch at a time on several threads:
// stretches end where a row surely ends, also inside runs of CR and NUL
// bytes and blank lines.
TEST(StreamedRows, RandomTextsOfSeveralStretchesAreTheRowsOfTheWholeText) {
  TempDir dir;
  const std::string file = dir.File("s.txt");
  std::mt19937 rng(5);
  for (int round = 0; round < 2; ++round) {
    WriteBytes(file, RandomFile(rng, std::size_t{3} << 20, round == 0));
    const Rows streamed = Load(file, Wrap::ByWidth, std::size_t{1} << 20, true);
    EXPECT_TRUE(streamed.streamed);
    EXPECT_EQ(streamed, Load(file, Wrap::ByWidth, std::size_t{1} << 20, false)) << round;
  }
}

TEST(DocStream, ARowSurelyEndsTwoBytesAfterACrOrNulThatFollowsAnotherByte) {
  const struct {
    std::string text;
    std::size_t from, end;
  } cases[] = {
      {"ab\r\ncd\r\n", 0, 4},
      {"ab\r\ncd\r\n", 3, 8},
      {"\r\n\r\n", 0, 4},
      {"a\r\r\r\nb", 0, 3},
      {"a\0\0b\r\n"s, 2, 6},
      {"abc\r", 0, std::string::npos},
      {"abc", 0, std::string::npos},
      {"\r\r\r\r", 0, std::string::npos},
  };
  for (const auto &c : cases)
    EXPECT_EQ(TDocStream::RowEndAfter(c.text, c.from), c.end) << testing::PrintToString(c.text);
}

} // namespace
