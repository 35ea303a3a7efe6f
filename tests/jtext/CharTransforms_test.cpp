/*
 * Feeds short texts to the character transforms and compares the results byte for byte in
 * Shift-JIS. One table-driven suite takes UTF-8 literals and converts input and expectation
 * through the CP932 table; the other takes raw bytes, for texts where the pairing of lead and
 * trail bytes is the point. Separate tests walk the kana rows, the kana lists and printable ASCII
 * in both directions, and two more run each entry of CharTransformCommands over text it must leave
 * alone. The tests share no state, so they can run in any order.
 */
#include "jtext/CharTransforms.h"

#include "plat/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Transform = std::string (*)(std::string_view);

// Test texts are written in UTF-8 and converted through the CP932 table, so
// that the byte tables of the transforms are checked against an independent
// source.
std::string Sj(std::string_view utf8) {
  // A character CP932 lacks makes the expectation fail but does not stop the test, so the message
  // names the literal at fault before any mismatch that follows from it.
  plat::Converted c = plat::Utf8ToSjis(utf8);
  EXPECT_FALSE(c.lossy) << utf8;
  return c.text;
}

// Drops the lossy flag, so a result that is not valid Shift-JIS still gives something readable for
// a failure message. Where exact bytes matter, compare the Shift-JIS text instead.
std::string Utf8(std::string_view sjis) {
  return plat::SjisToUtf8(sjis).text;
}

struct Case {
  // Shown by PrintTo next to the generated name, which is just "Case" and an index. Inserting a
  // case in the middle renumbers those after it, so the description is what identifies a case.
  const char *what;
  Transform transform;
  // A plain C string, which ends at its first NUL; texts with NUL bytes belong in ByteCase.
  const char *in;  // UTF-8
  const char *out; // UTF-8
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Case. Without it the parameter would be dumped as raw bytes.
void PrintTo(const Case &c, std::ostream *os) {
  *os << c.what;
}

class TransformCase : public testing::TestWithParam<Case> {};

TEST_P(TransformCase, GivesExpectedText) {
  const Case &c = GetParam();
  std::string got = c.transform(Sj(c.in));
  EXPECT_EQ(got, Sj(c.out)) << "got: " << Utf8(got);
}

// Sound marks are where lengths change. ヴ (0x83 0x94) has no hiragana partner here and becomes two
// characters, う and ゛; the way back joins them, with the full-width or the half-width mark, but
// leaves か゛ as two. From half to full width a mark joins the kana before it once: in ｶﾞﾞ the first
// mark gives ガ and the second stays half-width.
INSTANTIATE_TEST_SUITE_P(
    Kana, TransformCase,
    testing::Values(Case{"katakana to hiragana", KatakanaToHiragana, "カタカナ", "かたかな"},
                    Case{"vu splits into u and mark", KatakanaToHiragana, "ヴァ", "う゛ぁ"},
                    Case{"small ke and ka stay", KatakanaToHiragana, "ヶヵ", "ヶヵ"},
                    Case{"wi, we, wo, n", KatakanaToHiragana, "ヰヱヲン", "ゐゑをん"},
                    Case{"mixed text", KatakanaToHiragana, "A漢字ムミ\r\n", "A漢字むみ\r\n"},
                    Case{"u with full mark", HiraganaToKatakana, "う゛", "ヴ"},
                    Case{"u with half mark", HiraganaToKatakana, "うﾞ", "ヴ"},
                    Case{"u alone at the end", HiraganaToKatakana, "あう", "アウ"},
                    Case{"mark after another kana", HiraganaToKatakana, "か゛", "カ゛"},
                    Case{"wi, we, wo, n back", HiraganaToKatakana, "ゐゑをん", "ヰヱヲン"},
                    Case{"full to half with marks", FullKanaToHalf, "ガッコウ", "ｶﾞｯｺｳ"},
                    Case{"full to half semi-voiced", FullKanaToHalf, "パピプペポヴ",
                         "ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ"},
                    Case{"kana without half form", FullKanaToHalf, "ヰヱヵヶヮ", "ヰヱヵヶヮ"},
                    Case{"hiragana untouched", FullKanaToHalf, "がっこう", "がっこう"},
                    Case{"half to full with marks", HalfKanaToFull, "ｶﾞｯｺｳ", "ガッコウ"},
                    Case{"mark after unmarkable kana", HalfKanaToFull, "ｱﾞｱﾟ", "アﾞアﾟ"},
                    Case{"semi-voiced and vu", HalfKanaToFull, "ﾊﾟｳﾞﾊ", "パヴハ"},
                    Case{"lone marks and punctuation", HalfKanaToFull, "ﾞﾟ｡｢｣､･", "ﾞﾟ｡｢｣､･"},
                    Case{"mark after a mark", HalfKanaToFull, "ｶﾞﾞ", "ガﾞ"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// The order of the decoding rules matters: "&amp;lt;" must give "&lt;", and decoding the ampersand
// first would go on to "<". Entity names count only in lower case and with their semicolon. The
// alnum rules cover the space as well, so "a1 B?" becomes five full-width characters.
INSTANTIATE_TEST_SUITE_P(
    AlnumAndHtml, TransformCase,
    testing::Values(
        Case{"half alnum to full", HalfAlnumToFull, "a1 B?", "ａ１　Ｂ？"},
        Case{"full alnum to half", FullAlnumToHalf, "ａ１　Ｂ？", "a1 B?"},
        Case{"backslash to yen", HalfAlnumToFull, "\\", "￥"},
        Case{"yen to backslash", FullAlnumToHalf, "￥", "\\"},
        Case{"colon and semicolon stay", HalfAlnumToFull, ":;", ":;"},
        Case{"half kana stays", HalfAlnumToFull, "ｱ1", "ｱ１"},
        Case{"full colon stays", FullAlnumToHalf, "：；ｚ", "：；z"},
        Case{"encode", HtmlEncode, "a<b & \"c\"", "a&lt;b&nbsp;&amp;&nbsp;&quot;c&quot;"},
        Case{"decode", HtmlDecode, "a&lt;b&nbsp;&amp;&nbsp;&quot;c&quot;", "a<b & \"c\""},
        Case{"ampersand decoded last", HtmlDecode, "&amp;lt;", "&lt;"},
        Case{"unknown entities stay", HtmlDecode, "&foo; &lt &LT; &", "&foo; &lt &LT; &"},
        Case{"entity next to kanji", HtmlDecode, "漢&gt;字", "漢>字"}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// An unclosed '<' is dropped alone and the text after it stays. White space next to a removed tag
// goes too: "a > b < c" loses the '<' and one of the two spaces around it. Text without tags keeps
// its outer spaces.
INSTANTIATE_TEST_SUITE_P(
    Tags, TransformCase,
    testing::Values(Case{"element", StripHtmlTags, "<p>Hello</p>", "Hello"},
                    Case{"tag inside text", StripHtmlTags, "a<b>c", "ac"},
                    Case{"unclosed tag", StripHtmlTags, "a<b", "ab"},
                    Case{"line breaks next to tags", StripHtmlTags, "<p>\r\nHi\r\n</p>", "Hi"},
                    Case{"two elements", StripHtmlTags, "<a>b<c>d", "bd"},
                    Case{"closing tag only", StripHtmlTags, "x</p>y", "xy"},
                    Case{"greater-than outside tags", StripHtmlTags, "a > b < c", "a > b c"},
                    Case{"no tags at all", StripHtmlTags, " plain text ", " plain text "},
                    Case{"Japanese between tags", StripHtmlTags, "<b> 日本 </b>語", "日本語"},
                    Case{"empty", StripHtmlTags, "", ""}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// The katakana and hiragana blocks run in parallel in Unicode (U+30A1..U+30F3
// and U+3041..U+3093), which gives an oracle for the byte offsets.
std::u16string Block(char16_t first, char16_t last) {
  std::u16string s;
  // Both ends are included. The last character must be below 0xFFFF, or the 16-bit counter would
  // wrap to 0 and the loop would not end.
  for (char16_t c = first; c <= last; ++c)
    s += c;
  return s;
}

TEST(KanaRows, WholeKatakanaRowBecomesHiraganaAndBack) {
  std::string kata = plat::Utf16ToSjis(Block(u'ァ', u'ン'));
  std::string hira = plat::Utf16ToSjis(Block(u'ぁ', u'ん'));
  // 0x30F3 - 0x30A1 + 1 = 83 characters of two bytes each, 166 in all; a character without a
  // mapping would show here. The rows are no constant distance apart in Shift-JIS, since trail
  // byte 0x7F is skipped: ミ is 0x837E and み 0x82DD (0xA1 apart), but ム is 0x8380 and む 0x82DE
  // (0xA2 apart).
  ASSERT_EQ(kata.size(), 2u * (u'ン' - u'ァ' + 1));
  EXPECT_EQ(KatakanaToHiragana(kata), hira);
  EXPECT_EQ(HiraganaToKatakana(hira), kata);
}

TEST(KanaRows, EveryListedKanaSurvivesHalfAndBack) {
  // The two lists are parallel: entry i of one is the partner of entry i of the other, so an
  // insertion must go into both at the same place. The failure message counts from 1.
  for (std::size_t i = 0; i < FullKanaList.size(); ++i) {
    std::string full(FullKanaList[i]);
    EXPECT_EQ(FullKanaToHalf(full), HalfKanaList[i]) << i + 1;
    EXPECT_EQ(HalfKanaToFull(FullKanaToHalf(full)), full) << i + 1;
  }
}

TEST(KanaRows, ListsHoldTheKanaTheyName) {
  const char *full = "ヴヴガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポアイウエオァィゥェォ"
                     "カキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモラリルレロ"
                     "ヤヰユヱヨァィゥェォャュョワヲンーッ";
  // Joining the entries checks content and order but not where one entry ends and the next begins;
  // the pairwise test above covers that.
  std::string joined;
  for (auto e : FullKanaList)
    joined += e;
  EXPECT_EQ(joined, Sj(full));
  // ヰ and ヱ have no half-width form, so they stand in this list as their full-width selves and
  // convert to themselves.
  const char *half = "ｳﾞｳﾞｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｱｲｳｴｵｧｨｩｪｫ"
                     "ｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾗﾘﾙﾚﾛﾔヰﾕヱﾖｧｨｩｪｫｬｭｮﾜｦﾝｰｯ";
  joined.clear();
  for (auto e : HalfKanaList)
    joined += e;
  EXPECT_EQ(joined, Sj(half));
}

TEST(Alnum, EveryPrintableAsciiGoesFullAndBack) {
  std::string ascii;
  // Runs from the space to '~', 95 characters. The bound must stay below 0x7F or equal to it with
  // '<': a signed char cannot go past 0x7F, so '<=' would not end.
  for (char c = 0x20; c < 0x7F; ++c)
    ascii += c;
  std::string full = HalfAlnumToFull(ascii);
  // Only ':' and ';' have no full-width partner in the lists.
  EXPECT_EQ(Utf8(full), "　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９:;＜＝＞？"
                        "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿"
                        "‘ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～");
  EXPECT_EQ(FullAlnumToHalf(full), ascii);
}

TEST(Html, EncodeThenDecodeGivesTheTextBack) {
  // The text already holds entities, so encoding must escape their ampersands too: "&nbsp;"
  // becomes "&amp;nbsp;" and has to decode to "&nbsp;", not to a space.
  std::string text = Sj("<a href=\"x&y\">日本 &amp; 語</a>&nbsp;");
  std::string encoded = HtmlEncode(text);
  EXPECT_EQ(encoded.find_first_of("<>\" "), std::string::npos);
  EXPECT_EQ(HtmlDecode(encoded), text);
}

// Double-byte characters whose second byte looks like a character a rule
// names: read from the wrong byte, the rules would change them.
struct ByteCase {
  const char *what;
  Transform transform;
  // Raw Shift-JIS, compared without any conversion. A literal with NUL bytes needs the std::string
  // constructor with a length, or it would be cut at the first NUL.
  std::string in;
  std::string out;
};

void PrintTo(const ByteCase &c, std::ostream *os) {
  *os << c.what;
}

class TransformBytes : public testing::TestWithParam<ByteCase> {};

TEST_P(TransformBytes, GivesExpectedBytes) {
  const ByteCase &c = GetParam();
  EXPECT_EQ(c.transform(c.in), c.out);
}

// In 0x88 0x83 0x94 0x41 the characters are 0x8883 and 0x9441, while the bytes at offsets 1 and 2
// read as 0x8394, ヴ; a search that ignores character bounds would replace them. In 0xB6 0x81 0xDE
// the 0x81 takes 0xDE as its trail byte, so 0xDE is no sound mark and ｶ becomes plain カ.
INSTANTIATE_TEST_SUITE_P(
    Bytes, TransformBytes,
    testing::Values(
        // ア is 0x83 0x41: its second byte is "A".
        ByteCase{"trail byte A", HalfAlnumToFull, "\x83\x41", "\x83\x41"},
        // 0x88 0xB6 is a kanji whose second byte is the half-width ｶ.
        ByteCase{"trail byte is a half kana", HalfKanaToFull, "\x88\xB6\xDE", "\x88\xB6\xDE"},
        // 0x88 0x83 and 0x94 0x41 are kanji; misread at odd offsets they hold ヴ.
        ByteCase{"ヴ across two kanji", FullKanaToHalf, "\x88\x83\x94\x41", "\x88\x83\x94\x41"},
        ByteCase{"ぁ across two kanji", HiraganaToKatakana, "\x88\x82\x9F\x41", "\x88\x82\x9F\x41"},
        ByteCase{"ァ across two kanji", KatakanaToHiragana, "\x88\x83\x40\x41", "\x88\x83\x40\x41"},
        ByteCase{"０ across two kanji", FullAlnumToHalf, "\x88\x82\x4F\x41", "\x88\x82\x4F\x41"},
        // A lead byte at the very end is a character of its own and is kept.
        ByteCase{"lead at end, hiragana", HiraganaToKatakana, "\x82\xA4\x82", "\x83\x45\x82"},
        ByteCase{"lead at end, katakana", KatakanaToHiragana, "\x83\x4A\x83", "\x82\xA9\x83"},
        ByteCase{"lead at end, half kana", HalfKanaToFull, "\xB6\x83", "\x83\x4A\x83"},
        ByteCase{"lead at end, full kana", FullKanaToHalf, "\x83\x4A\x83", "\xB6\x83"},
        ByteCase{"lead at end, alnum", HalfAlnumToFull, "a\x82", "\x82\x81\x82"},
        ByteCase{"lead at end, full alnum", FullAlnumToHalf, "\x82\x81\x82", "a\x82"},
        ByteCase{"lone lead before mark", HiraganaToKatakana, "\x82\xA4\x81", "\x83\x45\x81"},
        ByteCase{"half kana before lone lead", HalfKanaToFull, "\xB6\x81\xDE", "\x83\x4A\x81\xDE"},
        ByteCase{"NUL bytes kept", HalfAlnumToFull, std::string("\0a\0", 3),
                 std::string("\0\x82\x81\0", 4)}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(AllTransforms, TextNoRuleNamesIsUnchanged) {
  // Holds kanji, punctuation, a line break, a tab, a NUL and a lone lead byte at the end. A new
  // command whose rules touch one of these fails here, and the text then needs a different
  // character.
  const std::string text = Sj("漢字、「語」\r\n\t") + std::string("\0\x81", 2);
  for (const auto &command : CharTransformCommands)
    EXPECT_EQ(command.transform(text), text) << command.caption;
}

TEST(AllTransforms, EmptyTextStaysEmpty) {
  for (const auto &command : CharTransformCommands)
    EXPECT_EQ(command.transform(""), "") << command.caption;
}

} // namespace
