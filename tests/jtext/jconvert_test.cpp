/*
 * Checks the conversions between EUC-JP, Shift-JIS and ISO-2022-JP, the guess of a text's code,
 * the half-width kana merging, line break changes and the lead/trail judgement of bytes. Expected
 * values come from two places: tables of cases written by hand in the Hex notation, and glibc's
 * iconv tables as an independent reference for whole character sets. Most inputs pass through Hex
 * on the way in, and results through ToHex on the way out, so that a failure prints readable
 * bytes. Loops that skip what iconv cannot convert also count what they compared, since otherwise
 * a system without those tables would pass with nothing tested.
 */
#include "jtext/jconvert.h"

#include "plat/CodePage.h"
#include "tests/support/Iconv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

// "82 A0 41" -> the bytes 0x82 0xA0 0x41; "'ab'" inserts ASCII text.
std::string Hex(std::string_view spec) {
  std::string out;
  for (std::size_t i = 0; i < spec.size();) {
    if (spec[i] == ' ') {
      ++i;
    } else if (spec[i] == '\'') {
      // Quoted text needs its closing quote: the search result is used unchecked for both the
      // length and the next position. Text inside the quotes is copied as it is, spaces included.
      const std::size_t end = spec.find('\'', i + 1);
      out.append(spec.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      // Takes exactly two digits per byte, so 0x0A must be written "0A". std::stoi throws on
      // something that is no hex digit, which makes a mistyped case fail instead of testing other
      // bytes.
      out += static_cast<char>(std::stoi(std::string(spec.substr(i, 2)), nullptr, 16));
      i += 2;
    }
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  std::string out;
  // Room for a space, two digits and the terminating NUL, the longest piece one byte can give.
  char buf[4];
  // Reading the bytes as unsigned char matters: a negative char would be widened with its sign and
  // print as FFFFFF82 instead of 82, cut short by the buffer.
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%s%02X", out.empty() ? "" : " ", b);
    out += buf;
  }
  return out;
}

// A copy of `text` in a heap block of exactly its size, so that the sanitizer
// build catches any read past its end (a std::string has a NUL there).
class Exact {
public:
  // The bytes are copied into a vector because, unlike a string, it promises no terminator after
  // its last element.
  explicit Exact(std::string_view text) : bytes_(text.begin(), text.end()) {}
  // The view points into this object. In calls such as DetectJCode(Exact(text)) the temporary
  // lives until the full expression ends, which covers the call; a view kept in a variable would
  // dangle.
  operator std::string_view() const { return {bytes_.data(), bytes_.size()}; }

private:
  std::vector<char> bytes_;
};

// ---- DetectJCode ----

struct DetectCase {
  // Becomes the suffix of the test's name, so it must be unique within the table and hold only
  // letters, digits and underscores.
  const char *name;
  std::string text;
  int expected;
};

class DetectJCodeTest : public testing::TestWithParam<DetectCase> {};

TEST_P(DetectJCodeTest, Decides) {
  // The input is printed as hex on failure because raw EUC-JP or Shift-JIS bytes would be
  // unreadable in a UTF-8 log.
  EXPECT_EQ(DetectJCode(Exact(GetParam().text)), GetParam().expected) << ToHex(GetParam().text);
}

std::string Repeat(char c, std::size_t n) {
  return std::string(n, c);
}

// Many cases sit on the overlap of the two codes. A4 A2 A4 A4 is two hiragana in EUC-JP and four
// half-width kana (0xA1-0xDF) in Shift-JIS, so it stays undecided; in B0 A1 A4 F3 the last byte is
// no kana, which settles on EUC. Likewise 8E DF can be a prefixed kana and 8E E0 cannot. In
// BellAt600AfterAscii the bell and "bc" are separate literals, as "\x07bc" would be read as one
// long hex escape.
INSTANTIATE_TEST_SUITE_P(
    Codes, DetectJCodeTest,
    testing::Values(DetectCase{"Empty", "", jcAscii}, DetectCase{"OneLeadByte", Hex("82"), jcAscii},
                    DetectCase{"Ascii", "hello, world\r\n", jcAscii},
                    DetectCase{"TabIsNotBinary", Hex("09 'ab' 09"), jcAscii},
                    DetectCase{"BellAt600AfterAscii", Repeat('a', 599) + "\x07" + "bc", jcBinary},
                    DetectCase{"ByteFFEarly", Hex("'a' FF 'b'"), jcBinary},
                    // the pre-scan stops before the last byte and the scan never starts there
                    DetectCase{"BinaryLastByteUnseen", Hex("'a' 07"), jcAscii},
                    DetectCase{"SjisAi", Hex("82 A0 82 A2"), jcSjis},
                    DetectCase{"EucAiUndecided", Hex("A4 A2 A4 A4"), jcEucOrSjis},
                    DetectCase{"EucDecidedBySecondPair", Hex("B0 A1 A4 F3"), jcEuc},
                    DetectCase{"HalfKanaSjisUndecided", Hex("B1 B2 B3"), jcEucOrSjis},
                    DetectCase{"HalfKanaThenAscii", Hex("B1 'a'"), jcSjis},
                    DetectCase{"EscDollarB", Hex("'ab' 1B '$B' 30 21"), jcJisNew},
                    DetectCase{"EscDollarAt", Hex("1B '$@' 30 21"), jcJisOld},
                    DetectCase{"EscParenB", Hex("1B '(B' 'abc'"), jcAscii},
                    DetectCase{"EscAfterUndecided", Hex("A4 A2 1B '$B'"), jcJisNew},
                    DetectCase{"EscAfterSjisIgnored", Hex("82 A0 1B '$B'"), jcSjis},
                    DetectCase{"TruncatedEscape", Hex("'a' 1B '$'"), jcAscii},
                    DetectCase{"EscAtEnd", Hex("'a' 1B"), jcAscii},
                    DetectCase{"EucKanaPrefix", Hex("8E B1 8E B2"), jcEucOrSjis},
                    DetectCase{"SjisLead8E", Hex("8E 40"), jcSjis},
                    DetectCase{"EucKanaPrefixLastKana", Hex("8E DF"), jcEucOrSjis},
                    DetectCase{"SjisLead8EHighTrail", Hex("8E E0"), jcSjis},
                    DetectCase{"RunScanFindsSjis", Hex("B0 E0 'AB' 82 A0"), jcSjis},
                    DetectCase{"RunScanFindsEuc", Hex("B0 E0 'A' FD"), jcEuc},
                    // the byte that stops the run scan is skipped: this ESC tells nothing
                    DetectCase{"RunScanSkipsStopByte", Hex("B0 E0 1B '$B'"), jcEucOrSjis},
                    DetectCase{"BothLeadThenSjisTrail", Hex("E0 40"), jcSjis},
                    DetectCase{"BothLeadThenEucTrail", Hex("E0 FD"), jcEuc},
                    DetectCase{"BothLeadUndecided", Hex("E0 A1"), jcEucOrSjis},
                    DetectCase{"EucOnlyLead", Hex("F0 A1"), jcEuc},
                    DetectCase{"EucOnlyLeadFE", Hex("FE A1"), jcEuc},
                    DetectCase{"BytesThatTellNothing", Hex("80 A0 'a'"), jcAscii},
                    DetectCase{"LeadByteAtEnd", Hex("'ab' 82"), jcAscii},
                    DetectCase{"UndecidedThenLeadAtEnd", Hex("A4 A2 A4"), jcEucOrSjis},
                    // three-byte EUC-JP (JIS X 0212): 丂乚
                    DetectCase{"EucThreeByte", Hex("8F B0 A1 8F B0 B4"), jcEuc},
                    DetectCase{"EucThreeByteAfterUndecided", Hex("A4 A2 8F B0 B4"), jcEuc},
                    DetectCase{"EucThreeByteInRunScan", Hex("B0 E0 'A' 8F B0 A1"), jcEuc},
                    DetectCase{"EucThreeByteIbmExtension", Hex("'x' 8F F4 FB"), jcEuc},
                    // Shift-JIS kanji of row 0x8F: 集, 処 before ASCII, no JIS X 0212 code
                    DetectCase{"SjisRow8F", Hex("8F 57 82 A0"), jcSjis},
                    DetectCase{"SjisRow8FBeforeAscii", Hex("8F 88 'a'"), jcSjis},
                    DetectCase{"Sjis8FNoJisX0212Character", Hex("8F A1 A1"), jcSjis},
                    DetectCase{"ThreeByteCutOff", Hex("'a' 8F B0"), jcSjis}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DetectJCode, FixtureFileIsEuc) {
  std::ifstream in(std::string(TORVEL_TEST_DATA) + "/sample-euc-lf.txt", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // A fixture that cannot be opened leaves the string empty, and this stops the test there with a
  // clear cause instead of failing on the detected code.
  ASSERT_FALSE(ss.str().empty());
  EXPECT_EQ(DetectJCode(ss.str()), jcEuc);
  // Detection must also hold for text the converters themselves wrote, so the fixture goes to
  // Shift-JIS and back before it is judged again.
  EXPECT_EQ(DetectJCode(SjisToEuc(EucToSjis(ss.str()))), jcEuc);
  EXPECT_EQ(DetectJCode(EucToSjis(ss.str())), jcSjis);
}

TEST(Names, NumbersAndNames) {
  EXPECT_STREQ(JCodeName(jcEuc), "jcEuc");
  EXPECT_STREQ(JCodeName(jcEucOrSjis), "jcEucOrSjis");
  // A number outside the named codes gives "?" and not a null pointer, so the result can be
  // printed unchecked.
  EXPECT_STREQ(JCodeName(jcUtf8Bom + 1), "?");
  EXPECT_STREQ(LineEndName(leLf), "leLf");
  EXPECT_STREQ(LineEndName(-1), "?");
}

// ---- pair arithmetic ----

TEST(PairArithmetic, KnownPairs) {
  // Two JIS rows share one lead byte. Row 0x30 gives 0x81 + (0x30 - 0x21) / 2 = 0x88, and in an
  // even row the second byte is 0x21 + 0x7E = 0x9F.
  EXPECT_EQ(JisPairToSjis(0x30, 0x21), (BytePair{0x88, 0x9F})); // 亜
  EXPECT_EQ(SjisPairToJis(0x88, 0x9F), (BytePair{0x30, 0x21}));
  EXPECT_EQ(SjisPairToJis(0x82, 0xA0), (BytePair{0x24, 0x22})); // あ
  // The last cell: 0x81 + (0x7E - 0x21) / 2 = 0xAF falls in the half-width kana range, so the lead
  // moves up by 0x40 to 0xEF; the second byte is 0x7E + 0x7E = 0xFC.
  EXPECT_EQ(JisPairToSjis(0x7E, 0x7E), (BytePair{0xEF, 0xFC}));
}

TEST(PairArithmetic, RoundTripsEveryJisCell) {
  for (int j1 = 0x21; j1 <= 0x7E; ++j1)
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      const BytePair s =
          JisPairToSjis(static_cast<unsigned char>(j1), static_cast<unsigned char>(j2));
      // The round trip alone would not notice a first byte outside the lead range, as long as both
      // directions agreed on it. ASSERT ends the test at the first bad cell, where EXPECT could
      // report up to 8836 of them.
      ASSERT_TRUE(plat::IsSjisLeadByte(s.first)) << j1 << "," << j2;
      ASSERT_EQ(SjisPairToJis(s.first, s.second),
                (BytePair{static_cast<unsigned char>(j1), static_cast<unsigned char>(j2)}));
    }
}

// Every JIS X 0208 character glibc knows converts from EUC-JP to the same
// Shift-JIS bytes as glibc's own tables give.
TEST(PairArithmetic, EucToSjisAgreesWithSystemTables) {
  std::string euc;
  int compared = 0;
  // JIS X 0208 ends at row 84, which is 0x74; the EUC-JP-MS tests below deal with what lies
  // beyond.
  for (int j1 = 0x21; j1 <= 0x74; ++j1)
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      // EUC-JP is the JIS pair with the high bit set in both bytes: 30 21 becomes B0 A1.
      euc = {static_cast<char>(j1 | 0x80), static_cast<char>(j2 | 0x80)};
      const std::string utf8 = IconvOrEmpty("UTF-8", "EUC-JP", euc);
      // Cells without a character convert to nothing and are passed over, as are those below whose
      // CP932 form is not two bytes long.
      if (utf8.empty()) continue;
      const std::string expected = IconvOrEmpty("CP932", "UTF-8", utf8);
      if (expected.size() != 2) continue;
      EXPECT_EQ(ToHex(EucToSjis(euc)), ToHex(expected)) << "EUC " << ToHex(euc);
      EXPECT_EQ(ToHex(SjisToEuc(expected)), ToHex(euc));
      ++compared;
    }
  // If iconv lacked these tables, each cell would be skipped and the loop would pass without a
  // comparison. The bound lies somewhat below the 6879 characters of JIS X 0208, leaving room for
  // cells the two tables do not share.
  EXPECT_GT(compared, 6000) << "the system tables were not usable";
}

// High byte first, as the two bytes stand in the text: 0x8160 becomes 81 60.
std::string Code(int code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// Every double-byte CP932 character written as EUC-JP is what glibc's
// EUC-JP-MS reads as the same character, the IBM extensions (rows 0xED-0xEE
// and 0xFA-0xFC) and the user-defined area (0xF0-0xF9) included, and reads
// back as a code of that character. (Of the user-defined area, the part that
// EUC-JP-MS writes in two-byte rows 0xF9-0xFC reads back as the IBM
// extensions that earlier versions wrote there.)
TEST(EucJpMs, EveryCp932CharacterIsReadByGlibcAsItself) {
  int ibm = 0;
  // The leads left out between 0x81 and 0xFC are 0x85, 0x86, 0xEB, 0xEC and 0xEF, besides
  // 0xA0-0xDF, which start no two-byte character.
  for (int lead :
       {0x81, 0x82, 0x83, 0x84, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90,
        0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E,
        0x9F, 0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xED, 0xEE,
        0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC})
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      const std::string sjis = Code(lead * 256 + trail);
      const std::string utf8 = IconvOrEmpty("UTF-8", "CP932", sjis);
      // The trail loop runs straight through 0x7F and unassigned cells; those give no UTF-8 and
      // drop out here.
      if (utf8.empty()) continue;
      const std::string euc = SjisToEuc(sjis);
      // Compared as UTF-8, not as bytes, because CP932 has some characters under two codes, for
      // instance in rows 0xED-0xEE and again in 0xFA-0xFC. What counts is that glibc reads the
      // same character.
      EXPECT_EQ(IconvOrEmpty("UTF-8", "EUC-JP-MS", euc), utf8)
          << ToHex(sjis) << " as " << ToHex(euc);
      // Needs to be unsigned: as a signed char, 0xF9 would be negative and the range check below
      // would not match it.
      const unsigned char first = euc[0];
      if (euc.size() != 2 || first < 0xF9 || first > 0xFC) {
        // Reading back may give the character's other code, so this too compares characters.
        // Two-byte results led by 0xF9-0xFC are left out because those bytes are read as the older
        // form of the IBM extensions, which the next test covers.
        EXPECT_EQ(IconvOrEmpty("UTF-8", "CP932", EucToSjis(euc)), utf8) << ToHex(sjis);
      }
      // Counts the IBM extensions apart from the rest, so that the check after the loop shows this
      // part was reached and not skipped.
      if (lead == 0xED || lead == 0xEE || lead >= 0xFA) ++ibm;
    }
  EXPECT_GT(ibm, 450) << "the system tables were not usable";
  EXPECT_EQ(ToHex(SjisToEuc(Hex("FB FC"))), "8F F4 FB");              // 髙
  // The neighbours of the three-byte character stay as they are: one input pair grows to three
  // bytes, so the output is longer than the input.
  EXPECT_EQ(ToHex(SjisToEuc(Hex("'a' FA 55 0A"))), "61 8F A2 C3 0A"); // ￤
}

// Files written before the IBM extensions went out as EUC-JP-MS has them
// hold them as the pair arithmetic gave them; those bytes read back as the
// same codes.
TEST(EucJpMs, ArithmeticBytesOfEarlierFilesReadBack) {
  int compared = 0;
  for (int lead : {0xED, 0xEE, 0xFA, 0xFB, 0xFC})
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (IconvOrEmpty("UTF-8", "CP932", Code(lead * 256 + trail)).empty()) continue;
      // The plain arithmetic, without the EUC-JP-MS table: ED 40 gives 79 21, and with the high
      // bits set F9 A1. Rows 0xED and 0xEE thus fill the EUC rows 0xF9-0xFC that the test above
      // leaves out.
      const BytePair j =
          SjisPairToJis(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      const std::string old = {static_cast<char>(j.first | 0x80),
                               static_cast<char>(j.second | 0x80)};
      // Stricter than the test above: the very same code must come back, not just another code of
      // the same character.
      EXPECT_EQ(ToHex(EucToSjis(old)), ToHex(Code(lead * 256 + trail))) << ToHex(old);
      ++compared;
    }
  EXPECT_GT(compared, 750);
}

// ---- half-width katakana ----

struct KanaCase {
  const char *name;
  std::string sjis;  // the kana and what follows
  BytePair jis;      // the character
  std::size_t taken; // bytes of the Shift-JIS input consumed
};

class HalfKanaTest : public testing::TestWithParam<KanaCase> {};

TEST_P(HalfKanaTest, ShiftJisVariant) {
  // Starting behind a leading "x" shows that the function reads at p and moves p on from there,
  // instead of counting from the start of the text.
  std::size_t p = 1;
  const std::string text = "x" + GetParam().sjis;
  EXPECT_EQ(HalfKanaToJisSjis(text, p), GetParam().jis);
  EXPECT_EQ(p, 1 + GetParam().taken);
}

// The same kana in EUC-JP: each half-width byte carries the 0x8E prefix.
TEST_P(HalfKanaTest, EucVariant) {
  std::string euc = "x";
  for (unsigned char b : GetParam().sjis)
    euc += b >= 0xA1 && b <= 0xDF ? std::string("\x8E") + static_cast<char>(b)
                                  : std::string(1, static_cast<char>(b));
  std::size_t p = 1;
  EXPECT_EQ(HalfKanaToJisEuc(euc, p), GetParam().jis);
  // A merged mark takes its own prefix along: B6 DE becomes 8E B6 8E DE, so 2 bytes taken in
  // Shift-JIS are 4 here and p ends at 5. The doubling holds because the inputs consist of kana
  // bytes only.
  EXPECT_EQ(p, 1 + 2 * GetParam().taken);
}

// A mark merges only with a kana that has such a form: カ is 25 2B and ガ 25 2C, while ハ (25 4F) has
// both バ (25 50) and パ (25 51). Otherwise just the kana is taken, and p stays on the mark so that
// the next call converts it on its own. The long vowel sign, the marks and the full stop come from
// symbol row 0x21, not from katakana row 0x25.
INSTANTIATE_TEST_SUITE_P(Marks, HalfKanaTest,
                         testing::Values(KanaCase{"Ka", Hex("B6"), {0x25, 0x2B}, 1},
                                         KanaCase{"Ga", Hex("B6 DE"), {0x25, 0x2C}, 2},
                                         KanaCase{
                                             "KaHandakutenNoMerge", Hex("B6 DF"), {0x25, 0x2B}, 1},
                                         KanaCase{"Do", Hex("C4 DE"), {0x25, 0x49}, 2},
                                         KanaCase{"Ba", Hex("CA DE"), {0x25, 0x50}, 2},
                                         KanaCase{"Pa", Hex("CA DF"), {0x25, 0x51}, 2},
                                         KanaCase{"Po", Hex("CE DF"), {0x25, 0x5D}, 2},
                                         KanaCase{"Vu", Hex("B3 DE"), {0x25, 0x74}, 2},
                                         KanaCase{"ANoMark", Hex("B1 DE"), {0x25, 0x22}, 1},
                                         KanaCase{"ChouonSymbolRow", Hex("B0 DE"), {0x21, 0x3C}, 1},
                                         KanaCase{"DakutenAlone", Hex("DE"), {0x21, 0x2B}, 1},
                                         KanaCase{"KutenSymbolRow", Hex("A1"), {0x21, 0x23}, 1},
                                         KanaCase{"KaAtEnd", Hex("B6"), {0x25, 0x2B}, 1}),
                         [](const auto &info) { return std::string(info.param.name); });

// In EUC-JP a bare DE, or one after another byte than 0x8E, is no voiced mark. Both inputs must
// give plain カ and take just its two bytes.
TEST(HalfKana, EucMarkNeedsItsOwnPrefix) {
  for (const std::string &euc : {Hex("8E B6 DE"), Hex("8E B6 41 DE")}) {
    std::size_t p = 0;
    EXPECT_EQ(HalfKanaToJisEuc(Exact(euc), p), (BytePair{0x25, 0x2B})) << ToHex(euc);
    EXPECT_EQ(p, 2u);
  }
}

// Every half-width katakana on its own becomes the full-width character of the
// same name.
TEST(HalfKana, WholeTableMatchesFullWidthKatakana) {
  // The order is that of the half-width codes, 0xA1 for 。 up to 0xDF for ゜, 63 characters in all.
  // Reordering the string would break the comparison.
  const std::string fullUtf8 =
      "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテト"
      "ナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
  std::string sjis;
  for (int k = 0xA1; k <= 0xDF; ++k) {
    // Reset for each kana, since the call moves it. With a text of one byte there is no following
    // mark to merge.
    std::size_t p = 0;
    const std::string one(1, static_cast<char>(k));
    const BytePair j = HalfKanaToJisSjis(one, p);
    const BytePair s = JisPairToSjis(j.first, j.second);
    sjis += static_cast<char>(s.first);
    sjis += static_cast<char>(s.second);
  }
  const plat::Converted got = plat::SjisToUtf8(sjis);
  // A pair that is no Shift-JIS character would make the conversion to UTF-8 lossy, so this tells
  // a wrong code from a merely different character.
  EXPECT_FALSE(got.lossy);
  EXPECT_EQ(got.text, fullUtf8);
}

// ---- conversions ----

struct ConvertCase {
  const char *name;
  // A std::function lets converters be listed by name in one table and share a single test body.
  std::function<std::string(std::string_view)> convert;
  std::string input;
  std::string expected;
};

class ConversionTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(ConversionTest, Converts) {
  EXPECT_EQ(ToHex(GetParam().convert(Exact(GetParam().input))), ToHex(GetParam().expected));
}

// Some results show rules that are easy to break. The JIS writers open a two-byte run with ESC $ B
// and leave it with ESC ( J only when single bytes follow, so a text ending in kanji ends without
// an escape. 8E 41 is no kana and becomes 〓 (22 2E), with both bytes used up. An unknown escape is
// dropped with its two following bytes and the mode stays. A lone 30 in two-byte mode pairs with
// 00 and gives 88 7E, as 00 + 7E is the second byte.
INSTANTIATE_TEST_SUITE_P(
    Converters, ConversionTest,
    testing::Values(
        ConvertCase{"SjisToEucHalfKana", SjisToEuc, Hex("B6 DE"), Hex("8E B6 8E DE")},
        ConvertCase{"SjisToEucKanji", SjisToEuc, Hex("'a' 88 9F 82 A0 0D 0A"),
                    Hex("'a' B0 A1 A4 A2 0D 0A")},
        ConvertCase{"SjisToEucBackslashTrail", SjisToEuc, Hex("83 5C 95 5C"), Hex("A5 BD C9 BD")},
        ConvertCase{"SjisToJisHalfKanaMerged", SjisToJis, Hex("B6 DE"), Hex("1B '$B' 25 2C")},
        ConvertCase{"SjisToJisModeSwitches", SjisToJis, Hex("'a' 82 A0 0D 0A 'b' 82 A2"),
                    Hex("'a' 1B '$B' 24 22 1B '(J' 0D 0A 'b' 1B '$B' 24 24")},
        ConvertCase{"EucToJisHalfKana", EucToJis, Hex("8E CA 8E DF 8E B1"),
                    Hex("1B '$B' 25 51 25 22")},
        ConvertCase{"EucToJisKanji", EucToJis, Hex("B0 A1 0A 'x'"),
                    Hex("1B '$B' 30 21 1B '(J' 0A 'x'")},
        ConvertCase{"EucToJisBadKanaByte", EucToJis, Hex("8E 41 'a'"),
                    Hex("1B '$B' 22 2E 1B '(J' 'a'")},
        ConvertCase{"EucToJisPrefixAtEnd", EucToJis, Hex("'a' 8E"), Hex("'a' 1B '$B' 22 2E")},
        ConvertCase{"JisToEucClosed", JisToEuc, Hex("1B '$B' 30 21 1B '(B'"), Hex("B0 A1")},
        ConvertCase{"JisToEucControlsPass", JisToEuc, Hex("1B '$B' 30 21 0D 0A 20 24 22"),
                    Hex("B0 A1 0D 0A 20 A4 A2")},
        ConvertCase{"JisToEucConsecutiveEscapes", JisToEuc, Hex("1B '$B' 1B '(B' 'ab'"), "ab"},
        ConvertCase{"JisToEucOtherEscapeKeepsMode", JisToEuc, Hex("1B '$B' 1B 'xy' 30 21"),
                    Hex("B0 A1")},
        ConvertCase{"JisToEucTruncatedEscape", JisToEuc, Hex("'ab' 1B '$'"), "ab"},
        ConvertCase{"JisToEucEscAtEnd", JisToEuc, Hex("'ab' 1B"), "ab"},
        ConvertCase{"JisToSjis", JisToSjis, Hex("1B '$@' 30 21 24 22 1B '(J' 'a'"),
                    Hex("88 9F 82 A0 'a'")},
        ConvertCase{"JisToSjisOddByteInTwoByteMode", JisToSjis, Hex("1B '$B' 30"), Hex("88 7E")},
        ConvertCase{"EucToSjis", EucToSjis, Hex("'ab' B0 A1 8E B1 A4 A2 0A"),
                    Hex("'ab' 88 9F B1 82 A0 0A")},
        ConvertCase{"EucToSjisCopiesStrayBytes", EucToSjis, Hex("80 FF 'a'"), Hex("80 FF 'a'")},
        ConvertCase{"EucToSjisLongAscii", EucToSjis,
                    Repeat('q', 37) + Hex("B0 A1") + Repeat('r', 9),
                    Repeat('q', 37) + Hex("88 9F") + Repeat('r', 9)},
        ConvertCase{"EucToSjisEmpty", EucToSjis, "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

// A character cut off by the end pairs with the 0x00 one past the end, and the
// converters read nothing further (the sanitizer build checks the reads).
TEST(Conversions, CutOffCharacterSeesOneZeroByte) {
  // The same lead without and with a real NUL after it must convert alike. EUC-JP and Shift-JIS
  // have different lead bytes, hence a list for each converter; 0xB0, for one, is a half-width
  // kana in Shift-JIS and missing from its lists.
  const struct {
    std::function<std::string(std::string_view)> convert;
    std::vector<std::string> leads; // bytes that start a two-byte character
  } cases[] = {
      {EucToSjis, {"\xB0", "\x82", "\xE0", "\x8E"}},
      {EucToJis, {"\xB0", "\x82", "\xE0", "\x8E"}},
      {SjisToEuc, {"\x82", "\xE0", "\x8E"}},
      {SjisToJis, {"\x82", "\xE0", "\x8E"}},
  };
  for (const auto &c : cases)
    for (const std::string &lead : c.leads) {
      const std::string text = "ab" + lead;
      // Only the first call goes through Exact, as it is the one whose character is cut off; the
      // second holds the zero byte as part of its text.
      EXPECT_EQ(ToHex(c.convert(Exact(text))), ToHex(c.convert(text + '\0'))) << ToHex(text);
    }
  // Apart from the table because a lead byte means nothing to the JIS reader until an escape has
  // switched it to two-byte mode.
  EXPECT_EQ(ToHex(JisToSjis(Exact(Hex("1B '$B' 30")))), ToHex(JisToSjis(Hex("1B '$B' 30 00"))));
}

TEST(Conversions, ShiftJisSurvivesEucRoundTrip) {
  std::string sjis;
  // The order of the parts matters to the end of the test: 0x80 single bytes first, then 63
  // half-width kana, then the two-byte characters.
  for (int k = 0; k < 0x80; ++k)
    sjis += static_cast<char>(k);
  for (int k = 0xA1; k <= 0xDF; ++k)
    sjis += static_cast<char>(k);
  for (int j1 = 0x21; j1 <= 0x7E; ++j1)
    for (int j2 = 0x21; j2 <= 0x7E; j2 += 7) {
      // From row 0x75 on, EUC-JP-MS has the user-defined area and the IBM
      // extensions, written as it has them.
      if (j1 >= 0x75) continue;
      const BytePair s =
          JisPairToSjis(static_cast<unsigned char>(j1), static_cast<unsigned char>(j2));
      sjis += static_cast<char>(s.first);
      sjis += static_cast<char>(s.second);
    }
  EXPECT_EQ(EucToSjis(SjisToEuc(sjis)), sjis);
  // Skips the first 0x80 + 63 bytes, which cannot survive the way through JIS: the control codes
  // include ESC, which would be read as the start of an escape, and half-width kana come back
  // full-width.
  EXPECT_EQ(JisToSjis(SjisToJis(sjis.substr(0x80 + 63))), sjis.substr(0x80 + 63));
}

// ---- RecodeTextFrom / RecodeText ----

struct RecodeCase {
  int source, target;
  std::string input, expected;
};

class RecodeTest : public testing::TestWithParam<RecodeCase> {};

TEST_P(RecodeTest, PicksTheConverter) {
  const RecodeCase &c = GetParam();
  // The cases have no names, so the two codes printed here tell which row of the table failed.
  EXPECT_EQ(ToHex(RecodeTextFrom(c.input, c.source, c.target)), ToHex(c.expected))
      << c.source << " -> " << c.target;
}

// One text, 亜 and a line feed, in three codes. The line feed makes the JIS form return to single
// bytes, with the same ESC ( J the converters write, so each constant serves both as input and as
// expected output.
const std::string kEucA = Hex("B0 A1 0A");
const std::string kSjisA = Hex("88 9F 0A");
const std::string kJisA = Hex("1B '$B' 30 21 1B '(J' 0A");

// A conversion runs only for a source of EUC, Shift-JIS or either JIS kind and a different target
// among EUC, Shift-JIS and new JIS. The given source is taken at its word: EUC bytes called
// jcAscii pass through. Old JIS can be read but is no target, and 9, which is none of the codes,
// changes nothing on either side.
INSTANTIATE_TEST_SUITE_P(
    Table, RecodeTest,
    testing::Values(
        RecodeCase{jcEuc, jcSjis, kEucA, kSjisA}, RecodeCase{jcSjis, jcEuc, kSjisA, kEucA},
        RecodeCase{jcJisNew, jcSjis, kJisA, kSjisA}, RecodeCase{jcJisOld, jcEuc, kJisA, kEucA},
        RecodeCase{jcEuc, jcJisNew, kEucA, kJisA}, RecodeCase{jcSjis, jcJisNew, kSjisA, kJisA},
        // passes unchanged
        RecodeCase{jcJisNew, jcJisNew, kJisA, kJisA}, RecodeCase{jcJisOld, jcJisNew, kJisA, kJisA},
        RecodeCase{jcAscii, jcSjis, kEucA, kEucA}, RecodeCase{jcBinary, jcSjis, kEucA, kEucA},
        RecodeCase{jcEucOrSjis, jcSjis, kEucA, kEucA}, RecodeCase{jcEuc, jcEuc, kEucA, kEucA},
        RecodeCase{jcEuc, jcJisOld, kEucA, kEucA}, RecodeCase{jcSjis, jcAscii, kSjisA, kSjisA},
        RecodeCase{9, jcSjis, kEucA, kEucA}, RecodeCase{jcEuc, 9, kEucA, kEucA}));

TEST(RecodeText, DetectsTheSource) {
  // The second pair settles the text as EUC, so both pairs are converted; A4 A2 alone on the next
  // line could be either code and is left as it is.
  EXPECT_EQ(ToHex(RecodeText(Hex("B0 A1 A4 F3"), jcSjis)), ToHex(Hex("88 9F 82 F1")));
  EXPECT_EQ(ToHex(RecodeText(Hex("A4 A2"), jcSjis)), ToHex(Hex("A4 A2"))); // undecided
  EXPECT_EQ(ToHex(RecodeText(Hex("82 A0"), jcEuc)), ToHex(Hex("A4 A2")));
  EXPECT_EQ(RecodeText("plain", jcEuc), "plain");
}

// ---- line breaks ----

struct LineEndCase {
  const char *name;
  std::string text;
  int expected;
};

class DetectLineEndTest : public testing::TestWithParam<LineEndCase> {};

TEST_P(DetectLineEndTest, FirstBreakDecides) {
  EXPECT_EQ(DetectLineEnd(GetParam().text), GetParam().expected);
}

// Nothing after the first break counts: "a\rb\r\n" is leCr although a CR LF follows. A CR needs an
// LF directly behind it to be leCrLf, so "\n\r" is decided by its LF.
INSTANTIATE_TEST_SUITE_P(
    Breaks, DetectLineEndTest,
    testing::Values(LineEndCase{"CrLf", "a\r\nb", leCrLf}, LineEndCase{"LoneCrAtEnd", "a\r", leCr},
                    LineEndCase{"CrThenText", "a\rb\r\n", leCr}, LineEndCase{"None", "ab", leNone},
                    LineEndCase{"Empty", "", leNone}, LineEndCase{"LfFirst", "a\nb\r\n", leLf},
                    LineEndCase{"LfCr", "\n\r", leLf}),
    [](const auto &info) { return std::string(info.param.name); });

struct ChangeCase {
  const char *name;
  std::string text;
  int target;
  std::string expected;
};

class ChangeLineEndsTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(ChangeLineEndsTest, ReplacesTheFirstKind) {
  EXPECT_EQ(ToHex(ChangeLineEnds(GetParam().text, GetParam().target)), ToHex(GetParam().expected));
}

// The first break names the kind to replace, and other kinds stay. Where that kind is a lone LF or
// CR, it is also replaced inside a CR LF: "b\r\n" becomes "b\r\r\n" when LF turns into CR LF, and
// "b\n\n" when CR turns into LF. Breaks just written are not looked at again, or LF to CR LF would
// never end. A target that is no line break leaves the text alone.
INSTANTIATE_TEST_SUITE_P(
    Breaks, ChangeLineEndsTest,
    testing::Values(ChangeCase{"CrLfToLfKeepsLoneCr", "x\r\ny\rz", leLf, "x\ny\rz"},
                    ChangeCase{"LfToCrLfNotRescanned", "a\nb", leCrLf, "a\r\nb"},
                    ChangeCase{"LfToCrLfKeepsExistingCrLf", "a\nb\r\nc\n", leCrLf,
                               "a\r\nb\r\r\nc\r\n"},
                    ChangeCase{"CrLfToCr", "\r\n\r\na\r\n", leCr, "\r\ra\r"},
                    ChangeCase{"CrToLfSplitsCrLf", "a\rb\r\n", leLf, "a\nb\n\n"},
                    ChangeCase{"SameKindUnchanged", "a\r\nb\n", leCrLf, "a\r\nb\n"},
                    ChangeCase{"NoBreakUnchanged", "abc", leLf, "abc"},
                    ChangeCase{"BadTargetUnchanged", "a\nb", 7, "a\nb"},
                    ChangeCase{"NoneTargetUnchanged", "a\nb", leNone, "a\nb"},
                    ChangeCase{"TrailingBreak", "a\n", leCr, "a\r"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- ByteKindAt ----

TEST(ByteKindAt, KindsOfEveryOffset) {
  const struct {
    std::string text;
    // One kind for each byte of the text; the loop below takes its offsets from this list.
    std::vector<int> kinds;
  } cases[] = {
      {Hex("82 A0 41"), {bkLead, bkTrail, bkSingle}},
      {Hex("88 9F 88 9F 41"), {bkLead, bkTrail, bkLead, bkTrail, bkSingle}}, // trails in lead range
      {Hex("83 5C 5C"), {bkLead, bkTrail, bkSingle}},                        // ソ then backslash
      {Hex("B1 82 A0 B1"), {bkSingle, bkLead, bkTrail, bkSingle}},           // half-width kana
      {Hex("41 82"), {bkSingle, bkLead}},                                    // lead at the end
  };
  for (const auto &c : cases)
    for (std::size_t p = 0; p < c.kinds.size(); ++p) {
      // A byte's own value does not settle its kind: in 88 9F 88 9F the 9F could be a lead as
      // well, and 5C is a trail after 83 but a backslash after that, so the bytes before it have
      // to be taken into account.
      EXPECT_EQ(ByteKindAt(c.text, static_cast<std::ptrdiff_t>(p), false), c.kinds[p])
          << ToHex(c.text) << " at " << p;
      // With the last argument true, the same offsets are single bytes throughout, whatever their
      // values.
      EXPECT_EQ(ByteKindAt(c.text, static_cast<std::ptrdiff_t>(p), true), bkSingle);
    }
}

TEST(ByteKindAt, OutsideTheTextIsSingle) {
  const std::string text = Hex("82 A0");
  // Offsets are signed, so a caller may step one before the start without checking first; the
  // offset equal to the length is outside as well.
  EXPECT_EQ(ByteKindAt(text, -1, false), bkSingle);
  EXPECT_EQ(ByteKindAt(text, 2, false), bkSingle);
  EXPECT_EQ(ByteKindAt("", 0, false), bkSingle);
}

TEST(ToCrLfLineBreaks, LfAndLoneCrBecomeCrLfAndNulIsDropped) {
  // "a\n\r\r\n" holds three breaks, an LF, a lone CR and a CR LF, and gives three CR LF. The text
  // with the NUL needs its length of 3 spelled out, because a string built from the bare literal
  // would end after "x".
  struct {
    std::string in, out;
  } cases[] = {
      {"a\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"a\n\r\r\n", "a\r\n\r\n\r\n"},
      {"a\r", "a\r\n"},
      {std::string("x\0y", 3), "xy"},
      {"\x82\xa0\n", "\x82\xa0\r\n"},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ToCrLfLineBreaks(c.in), c.out) << c.in;
}

} // namespace
