// Every well-formed UTF-8 file comes back byte for byte from the Shift-JIS
// text of a document and its table of the characters beyond Shift-JIS.
#include "jtext/Utf8Exact.h"

#include "jtext/EucToSjisPieces.h"
#include "jtext/jconvert.h"
#include "tests/support/DocumentTexts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::string U8(const char8_t *s) {
  return reinterpret_cast<const char *>(s);
}

std::string Code(int code) {
  return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

struct RoundTrip {
  const char *what;
  std::string file;
  bool utf8;       // taken for UTF-8
  long lost;       // characters that found no code
  long tableCodes; // codes the table gave
};

const RoundTrip kRoundTrips[] = {
    // one form of each pair
    {"wave dash", U8(u8"10〜20〜30\n"), true, 0, 0},
    {"fullwidth tilde", U8(u8"10～20\n"), true, 0, 0},
    {"backslash", "C:\\dir\\file\xE3\x81\x82\n", true, 0, 0},
    {"yen sign", U8(u8"¥100 ¥200\n"), true, 0, 1},
    {"minus sign", U8(u8"−1−2\n"), true, 0, 0},
    // both forms
    {"both tildes", U8(u8"〜～〜～\n"), true, 0, 1},
    {"both tildes, the other first", U8(u8"～〜\r\n"), true, 0, 1},
    {"yen and backslash", U8(u8"¥100 と C:\\path\n"), true, 0, 1},
    {"both minus signs", U8(u8"−－"), true, 0, 1},
    {"every pair both ways", U8(u8"〜～‖∥−－¢￠£￡¬￢—―‾~¥\\ ～〜∥‖－−￠¢￡£￢¬―—"), true, 0, 9},
    // emoji
    {"an emoji", U8(u8"ok😀\n😀"), true, 0, 1},
    {"emoji with a skin tone", U8(u8"👍🏻👍"), true, 0, 2},
    {"a joined family", U8(u8"👨‍👩‍👧 家族"), true, 0, 1},
    {"a flag", U8(u8"🇯🇵🇯🇵🇺🇸"), true, 0, 2},
    {"an emoji by its selector", U8(u8"❤️ ☺"), true, 0, 2},
    // beyond the Basic Multilingual Plane
    {"JIS X 0213 kanji", U8(u8"𠮷野家の𩸽"), true, 0, 2},
    // combining sequences
    {"e and a combining acute", U8(u8"cafe\u0301 café"), true, 0, 2},
    {"kana and a combining voiced mark", U8(u8"か\u3099か"), true, 0, 1},
    {"half-width kana and its mark", U8(u8"ｶﾞｷﾞ"), true, 0, 0},
    {"a mark at a line's start", U8(u8"a\n\u0301b"), true, 0, 1},
    // others Shift-JIS lacks, and its own user-defined area
    {"Hangul and Greek", U8(u8"한국 αβ ǅ"), true, 0, 3},
    {"user-defined characters kept as themselves", U8(u8"\uE000\uE757😀\uE757"), true, 0, 1},
    {"the byte-order mark", U8(u8"\uFEFF〜～"), true, 0, 1},
    {"more distinct characters than codes", Hangul(kUdcCodes + 3) + Hangul(2), true, 3, kUdcCodes},
    {"fewer codes where the file uses some itself", U8(u8"\uE757\uE756") + Hangul(kUdcCodes - 1),
     true, 1, kUdcCodes - 2},
    // invalid UTF-8: not taken for it
    {"an overlong form", "a\xC0\xAF", false, 0, 0},
    {"an overlong three-byte form", "\xE0\x80\xAF", false, 0, 0},
    {"a surrogate", U8(u8"あ") + "\xED\xA0\x80", false, 0, 0},
    {"a sequence cut at the end", U8(u8"あい").substr(0, 5), false, 0, 0},
    {"above U+10FFFF", "\xF4\x90\x80\x80", false, 0, 0},
};

TEST(Utf8Exact, FilesRoundTripByteForByteOrCountWhatIsLost) {
  for (const RoundTrip &c : kRoundTrips) {
    const TUtf8Kept kept = KeepUtf8(c.file);
    EXPECT_EQ(kept.utf8, c.utf8) << c.what;
    if (!c.utf8) continue;
    EXPECT_EQ(kept.lost, c.lost) << c.what;
    EXPECT_EQ(static_cast<long>(kept.table.Size()), c.tableCodes) << c.what;
    const TUtf8Encoded back = DocumentToUtf8(kept.text, kept.pairs, kept.table, kept.bom);
    EXPECT_EQ(back.lost, 0) << c.what;
    if (c.lost == 0) {
      EXPECT_EQ(back.bytes, c.file) << c.what;
    }
  }
}

TEST(Utf8Exact, EachCharacterIsOneCodeAndPairsKeepTheirFirstForm) {
  const TUtf8Kept kept = KeepUtf8(U8(u8"〜～👨‍👩‍👧\\¥é\n"));
  ASSERT_EQ(kept.lost, 0);
  EXPECT_EQ(kept.pairs.WriteBack(0x8160), U'\u301C');
  const int tilde = kept.table.CodeOf(U8(u8"～")),
            family = kept.table.CodeOf(U8(u8"👨‍👩‍👧"));
  const int yen = kept.table.CodeOf(U8(u8"¥")), e = kept.table.CodeOf(U8(u8"é"));
  ASSERT_TRUE(IsUdcCode(tilde) && IsUdcCode(family) && IsUdcCode(yen) && IsUdcCode(e));
  EXPECT_EQ(kept.text, "\x81\x60" + Code(tilde) + Code(family) + "\\" + Code(yen) + Code(e) + "\n");
  EXPECT_EQ(kept.firstLost, TTextPlace{});
}

TEST(Utf8Exact, TheFirstCharacterWithoutACodeIsNamedByItsPlace) {
  const TUtf8Kept kept = KeepUtf8("x\n" + U8(u8"あ") + Hangul(kUdcCodes + 1));
  EXPECT_EQ(kept.lost, 1);
  EXPECT_EQ(kept.firstLost, (TTextPlace{2, kUdcCodes + 2}));
  EXPECT_EQ(kept.text.substr(kept.text.size() - 2), "\x81\xAC");
}

// A large text of every kind of character, cut into pieces anywhere on line
// feeds and converted chunk by chunk in its own buffer, gives the text and
// table of the one-piece conversion, and the file back after an edit.
TEST(Utf8Exact, PiecesAndChunksGiveTheSameDocument) {
  const std::string words[] = {U8(u8"あ"),
                               U8(u8"漢字"),
                               "ab",
                               "\n",
                               "\r\n",
                               U8(u8"〜"),
                               U8(u8"～"),
                               U8(u8"😀"),
                               U8(u8"e\u0301"),
                               U8(u8"👍🏻"),
                               "\\",
                               U8(u8"¥"),
                               U8(u8"𠮷"),
                               U8(u8"ｶﾞ"),
                               U8(u8"\u0301"),
                               U8(u8"\uE001"),
                               U8(u8"\uE757"),
                               U8(u8"\u200D漢"),
                               U8(u8"漢\u3099")};
  std::mt19937 rng(17);
  for (int round = 0; round < 20; ++round) {
    std::string file;
    const int length = 1 + static_cast<int>(rng() % 4000);
    for (int k = 0; k < length; ++k)
      file += words[rng() % std::size(words)];
    const TUtf8Kept whole = KeepUtf8(file, 1);
    ASSERT_TRUE(whole.utf8);
    ASSERT_EQ(whole.lost, 0);
    const TUtf8Survey survey = SurveyUtf8(file, 9);
    ASSERT_EQ(survey.table, whole.table) << round;
    ASSERT_EQ(survey.pairs, whole.pairs) << round;
    for (std::size_t chunk : {std::size_t{1}, std::size_t{100}, std::size_t{3000}}) {
      std::string text = file;
      std::size_t read = 0, written = 0;
      while (read < text.size()) {
        const std::size_t end = EucChunkEnd(text, read, chunk);
        written = Utf8ToDocumentInPlace(text.data(), read, end, written, survey, 3);
        read = end;
      }
      text.resize(written);
      ASSERT_EQ(text, whole.text) << round << " chunk " << chunk;
      // The same in one pass, chunk after chunk.
      TUtf8Survey grown;
      text = file, read = 0, written = 0;
      while (read < text.size()) {
        const std::size_t end = EucChunkEnd(text, read, chunk);
        written = Utf8ToDocumentInOnePass(text.data(), read, end, written, grown, read);
        read = end;
      }
      text.resize(written);
      ASSERT_EQ(text, whole.text) << round << " chunk " << chunk;
      ASSERT_EQ(grown.table, whole.table) << round << " chunk " << chunk;
    }
    // An edit of the text is all that changes in the file.
    const std::string edited = "edit" + whole.text;
    ASSERT_EQ(DocumentToUtf8(edited, whole.pairs, whole.table, false).bytes, "edit" + file);
  }
}

// One pass over text that turns out to be no UTF-8 puts back what it
// converted before it found out.
TEST(Utf8Exact, OnePassPutsBackTextThatIsNoUtf8) {
  const std::string good = U8(u8"あ😀〜～\n"), bad = U8(u8"い😎") + "\x82\xA0\n";
  std::string text = good + good + bad;
  TUtf8Survey survey;
  std::size_t written = Utf8ToDocumentInOnePass(text.data(), 0, good.size(), 0, survey, 0);
  ASSERT_NE(written, std::string::npos);
  written = Utf8ToDocumentInOnePass(text.data(), good.size(), 2 * good.size(), written, survey,
                                    good.size());
  ASSERT_NE(written, std::string::npos);
  EXPECT_EQ(Utf8ToDocumentInOnePass(text.data(), 2 * good.size(), text.size(), written, survey,
                                    2 * good.size()),
            std::string::npos);
  EXPECT_FALSE(survey.wellFormed);
  ASSERT_TRUE(PutBackUtf8(text.data(), written, 2 * good.size(), 0, survey));
  EXPECT_EQ(text, good + good + bad);
}

TEST(Utf8Exact, TableCodesGoToTheClipboardAsTheirTextAndComeBack) {
  TUdcTable table;
  TUtf8Pairs pairs;
  const int grin = table.Add(U8(u8"😀"));
  EXPECT_EQ(ClipboardTextOf(grin, table), U8(u8"😀"));
  EXPECT_EQ(CodeOfClipboardText(U8(u8"😀"), table), grin);
  EXPECT_EQ(CodeOfClipboardText(U8(u8"😎"), table), -1);
  // Pasted into a document that keeps what it is given: the same code, a
  // new one for a new character.
  long lost = 0;
  const std::string pasted = Utf8ToDocumentText(U8(u8"a😀😎"), pairs, table, true, "?", &lost);
  const int cool = table.CodeOf(U8(u8"😎"));
  EXPECT_EQ(pasted, "a" + Code(grin) + Code(cool));
  EXPECT_EQ(lost, 0);
  // Into a Shift-JIS document, which keeps nothing beyond Shift-JIS: "?".
  TUdcTable none;
  EXPECT_EQ(Utf8ToDocumentText(U8(u8"😀あ"), pairs, none, false, "?", &lost), "?\x82\xA0");
  EXPECT_EQ(lost, 1);
  EXPECT_TRUE(none.Empty());
  // A user-defined character whose code the table gave away gets a code of its own.
  const int top = UdcCodeAt(kUdcCodes - 1);
  ASSERT_EQ(grin, top);
  const std::string own = Utf8ToDocumentText(U8(u8"\uE757"), pairs, table, true, "?", &lost);
  EXPECT_NE(own, Code(top));
  EXPECT_EQ(DocumentToUtf8(own, pairs, table, false).bytes, U8(u8"\uE757"));
}

TEST(Utf8Exact, WideCharactersByEastAsianWidth) {
  const struct {
    std::string text;
    bool wide;
  } cases[] = {
      {U8(u8"😀"), true},  {U8(u8"𠮷"), true}, {U8(u8"丂"), true}, {U8(u8"❤️"), true},
      {U8(u8"🇯🇵"), true}, {U8(u8"é"), false}, {U8(u8"¥"), false}, {U8(u8"e\u0301"), false},
      {U8(u8"α"), false}, {U8(u8"～"), true}, {U8(u8"한"), true},
  };
  TUdcTable table;
  for (const auto &c : cases) {
    const int code = table.Add(c.text);
    EXPECT_EQ(table.Wide(code), c.wide) << c.text;
  }
}

TEST(Utf8Exact, SavingInShiftJisOrEucJpWritesWhatTheyHold) {
  const TUtf8Kept kept = KeepUtf8(U8(u8"〜～丂😀¥\n"));
  ASSERT_EQ(kept.table.Size(), 4u);
  long unwritable = 0;
  EXPECT_EQ(DocumentToSjis(kept.text, kept.table, &unwritable),
            "\x81\x60\x81\x60\x81\xAC\x81\xAC\\\n");
  EXPECT_EQ(unwritable, 2);
  EXPECT_EQ(DocumentToEuc(kept.text, kept.table, &unwritable),
            "\xA1\xC1\xA1\xC1\x8F\xB0\xA1\xA2\xAE\\\n");
  EXPECT_EQ(unwritable, 1);
  EXPECT_EQ(FirstUnwritable(kept.text, kept.table, jcSjis), 4u); // 丂
  EXPECT_EQ(FirstUnwritable(kept.text, kept.table, jcEuc), 6u);  // 😀
  EXPECT_EQ(FirstUnwritable("\x82\xA0", kept.table, jcSjis), std::string::npos);
}

} // namespace
