// EUC-JP's three-byte characters (JIS X 0212) in a Shift-JIS document: those
// that CP932 holds become their CP932 code, the others codes of the
// document's table, so that the file is saved back as it was.
#include "jtext/EucThreeByte.h"

#include "jtext/EucToSjisPieces.h"
#include "jtext/Utf8Exact.h"
#include "jtext/jconvert.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

std::string U8(const char8_t *s) {
  return reinterpret_cast<const char *>(s);
}

// 丂 乚 in EUC-JP: JIS X 0212 kanji that CP932 lacks.
const std::string kKo = "\x8F\xB0\xA1", kOtsu = "\x8F\xB0\xB4";
// 髙 and ￤ as EUC-JP-MS writes them: IBM extensions, CP932 0xFBFC and 0xFA55.
const std::string kTaka = "\x8F\xF4\xFB", kBar = "\x8F\xA2\xC3";
// The private-use character U+E757 in EUC-JP-MS: CP932 0xF9FC, the table's first pick.
const std::string kPrivate = "\x8F\xFE\xFE";

TUdcTable FullTable() {
  TUdcTable t;
  for (int k = 0; k < kUdcCodes; ++k)
    t.Add("x" + std::to_string(k));
  return t;
}

TEST(EucThreeByte, CharactersCp932LacksTakeTableCodesAndSaveBackAsTheyWere) {
  const struct {
    const char *what;
    std::string euc;
    bool fullTable;
    std::string doc; // the document text
    long count, lost;
    std::string utf8; // the document in UTF-8
    std::string back; // the document saved as EUC-JP
  } cases[] = {
      {"JIS X 0212 kanji and IBM extensions",
       kKo + "a" + kTaka + kBar + kKo + "\xA4\xA2" + kOtsu + "\n", false,
       "\xF9\xFC"
       "a\xFB\xFC\xFA\x55\xF9\xFC\x82\xA0\xF9\xFB\n",
       5, 0, U8(u8"丂a髙￤丂あ乚\n"), kKo + "a" + kTaka + kBar + kKo + "\xA4\xA2" + kOtsu + "\n"},
      {"a private-use character keeps its own code", kPrivate + kKo, false, "\xF9\xFC\xF9\xFB", 2,
       0, U8(u8"\uE757丂"), kPrivate + kKo},
      {"no code left", kKo + "\n" + kTaka + kKo, true, "\x81\xAC\n\xFB\xFC\x81\xAC", 3, 2,
       U8(u8"〓\n髙〓"), "\xA2\xAE\n" + kTaka + "\xA2\xAE"},
      {"no JIS X 0212 character",
       "\x8F\xA1\xA1"
       "b",
       false,
       "\x81\xAC"
       "b",
       1, 1, U8(u8"〓b"),
       "\xA2\xAE"
       "b"},
  };
  for (const auto &c : cases) {
    TUdcTable table = c.fullTable ? FullTable() : TUdcTable();
    const TEucThreeByte three = SurveyEucThreeByte(c.euc, table, 1);
    EXPECT_EQ(three.count, c.count) << c.what;
    EXPECT_EQ(three.lost, c.lost) << c.what;
    const std::string doc = EucToSjisInPieces(c.euc, 1, &three.codes);
    EXPECT_EQ(doc, c.doc) << c.what;
    EXPECT_EQ(DocumentToUtf8(doc, {}, table, false).bytes, c.utf8) << c.what;
    long unwritable = -1;
    EXPECT_EQ(DocumentToEuc(doc, table, &unwritable), c.back) << c.what;
    EXPECT_EQ(unwritable, 0) << c.what;
  }
}

// Random EUC-JP with three-byte characters among the others, cut into any
// number of pieces, gives one table and one text.
TEST(EucThreeByte, EveryCutGivesTheSameTableAndText) {
  std::mt19937 rng(5);
  const std::string words[] = {kKo,        kOtsu, kTaka, kBar,       "\x8F\xB1\xA3", "\xB0\xA1",
                               "\xA4\xA2", "ab",  "\n",  "\x8E\xB1", "\x8F\xC4\xE0"};
  for (int round = 0; round < 30; ++round) {
    std::string euc;
    const int length = 1 + static_cast<int>(rng() % 3000);
    for (int k = 0; k < length; ++k)
      euc += words[rng() % std::size(words)];
    TUdcTable one;
    const TEucThreeByte whole = SurveyEucThreeByte(euc, one, 1);
    const std::string doc = EucToSjisInPieces(euc, 1, &whole.codes);
    for (unsigned pieces : {2u, 5u, 16u}) {
      TUdcTable many;
      const TEucThreeByte cut = SurveyEucThreeByte(euc, many, pieces);
      ASSERT_EQ(many, one) << round;
      ASSERT_EQ(cut.count, whole.count) << round;
      ASSERT_EQ(EucToSjisInPieces(euc, pieces, &cut.codes), doc) << round;
    }
    ASSERT_EQ(DocumentToEuc(doc, one, nullptr), euc) << round;
  }
}

} // namespace
