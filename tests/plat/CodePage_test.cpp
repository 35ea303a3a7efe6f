#include "plat/CodePage.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct RoundTrip {
  const char *name;
  std::string sjis;
  std::string utf8;
};

class CodePageRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CodePageRoundTrip, BothWaysAndThroughUtf16) {
  const RoundTrip &c = GetParam();
  const plat::Converted toUtf8 = plat::SjisToUtf8(c.sjis);
  EXPECT_EQ(toUtf8.text, c.utf8);
  EXPECT_FALSE(toUtf8.lossy);
  const plat::Converted back = plat::Utf8ToSjis(c.utf8);
  EXPECT_EQ(back.text, c.sjis);
  EXPECT_FALSE(back.lossy);

  bool lossy = true;
  const std::u16string utf16 = plat::SjisToUtf16(c.sjis, &lossy);
  EXPECT_FALSE(lossy);
  EXPECT_EQ(plat::Utf16ToSjis(utf16, &lossy), c.sjis);
  EXPECT_FALSE(lossy);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CodePageRoundTrip,
    testing::Values(RoundTrip{"Empty", "", ""}, RoundTrip{"Ascii", "abc 123\r\n", "abc 123\r\n"},
                    // 0x5C and 0x7E are backslash and tilde, not yen and overline
                    RoundTrip{"BackslashTilde", "C:\\dir\\~x", "C:\\dir\\~x"},
                    RoundTrip{"Kana", "\x82\xA0\x83\x5C\x95\x5C", "あソ表"},
                    RoundTrip{"HalfWidthKana", "\xB6\xDE\xB1", "ｶﾞｱ"},
                    RoundTrip{"NecCircledDigit", "\x87\x40", "①"},
                    RoundTrip{"IbmRomanNumeral", "\xFA\x40", "ⅰ"},
                    RoundTrip{"WaveDash", "\x81\x60", "～"},
                    RoundTrip{"NulInside", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto &info) { return std::string(info.param.name); });

struct Lossy {
  const char *name;
  std::string sjis;
  std::string utf8; // each bad byte is one U+FFFD
};

class SjisDecodeLossy : public testing::TestWithParam<Lossy> {};

TEST_P(SjisDecodeLossy, ReplacesEachBadByte) {
  const plat::Converted c = plat::SjisToUtf8(GetParam().sjis);
  EXPECT_EQ(c.text, GetParam().utf8);
  EXPECT_TRUE(c.lossy);
  bool lossy = false;
  const std::u16string utf16 = plat::SjisToUtf16(GetParam().sjis, &lossy);
  EXPECT_TRUE(lossy);
  EXPECT_NE(utf16.find(u'\uFFFD'), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Bytes, SjisDecodeLossy,
                         testing::Values(Lossy{"LeadAtEnd", "ab\x82", "ab\uFFFD"},
                                         Lossy{"LeadBeforeSpace", "\x82 a", "\uFFFD a"},
                                         Lossy{"UnassignedCode", "\x85\x40z", "\uFFFD@z"},
                                         Lossy{"SingleBytesWithoutCharacter",
                                               "\x80\xA0\xFD\xFE\xFF",
                                               "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
                                         Lossy{"GoodAfterBad", "\xFF\x82\xA0", "\uFFFDあ"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CodePageEncode, UnencodableCharactersBecomeQuestionMarks) {
  const struct {
    std::string utf8, sjis;
  } cases[] = {
      {"a€b", "a?b"},                      // no euro sign in CP932
      {"😀", "?"},                          // outside the BMP: one character, one mark
      {"x\xC3(y", "x?(y"},                 // a broken sequence: the bad byte only
      {"\xE3\x81", "??"},                  // cut off at the end
      {"\xED\xA0\x80", "???"},             // an encoded surrogate is no character
      {"\xF0\x9F\x98\x80あ", "?\x82\xA0"}, // carries on after the substitute
  };
  for (const auto &c : cases) {
    const plat::Converted got = plat::Utf8ToSjis(c.utf8);
    EXPECT_EQ(got.text, c.sjis) << c.utf8;
    EXPECT_TRUE(got.lossy) << c.utf8;
  }
}

TEST(CodePageEncode, Utf16SurrogatesAndUnencodable) {
  const struct {
    std::u16string utf16;
    std::string sjis;
  } cases[] = {
      {u"a\U0001F600b", "a?b"},
      {std::u16string(u"x") + char16_t(0xD800) + u"y", "x?y"}, // lone high surrogate
      {std::u16string(u"x") + char16_t(0xDC00), "x?"},         // lone low surrogate at end
      {u"€あ", "?\x82\xA0"},
  };
  for (const auto &c : cases) {
    bool lossy = false;
    EXPECT_EQ(plat::Utf16ToSjis(c.utf16, &lossy), c.sjis);
    EXPECT_TRUE(lossy);
  }
}

// The NEC-selected copies of the IBM extension kanji decode to the same
// characters as the IBM codes, which are what these characters encode to.
TEST(CodePage, DuplicateCodesEncodeToTheIbmForm) {
  const plat::Converted nec = plat::SjisToUtf8("\xED\x40");
  EXPECT_EQ(nec.text, "纊");
  EXPECT_FALSE(nec.lossy);
  EXPECT_EQ(plat::SjisToUtf8("\xFA\x5C").text, "纊");
  const plat::Converted back = plat::Utf8ToSjis("纊");
  EXPECT_EQ(back.text, "\xFA\x5C");
  EXPECT_FALSE(back.lossy);
}

TEST(CodePage, LongTextIsNotTruncated) {
  std::string sjis;
  for (int i = 0; i < 100000; ++i)
    sjis += "\x88\x9F"
            "a\xB1";
  const plat::Converted utf8 = plat::SjisToUtf8(sjis);
  EXPECT_FALSE(utf8.lossy);
  EXPECT_EQ(utf8.text.size(), 100000u * (3 + 1 + 3));
  EXPECT_EQ(plat::Utf8ToSjis(utf8.text).text, sjis);
}

// The per-thread descriptors carry no state from one call or thread to the
// next, even after a call that ended on a bad byte.
TEST(CodePage, CallsAndThreadsAreIndependent) {
  EXPECT_TRUE(plat::SjisToUtf8("abc\x82").lossy);
  EXPECT_EQ(plat::SjisToUtf8("\xA0"
                             "a")
                .text,
            "\uFFFD"
            "a");
  std::string other;
  std::thread t([&] { other = plat::SjisToUtf8("\x82\xA0").text; });
  t.join();
  EXPECT_EQ(other, "あ");
  EXPECT_EQ(plat::SjisToUtf8("\x82\xA2").text, "い");
}

TEST(CodePage, LeadByteRanges) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(plat::IsSjisLeadByte(static_cast<unsigned char>(b)), lead) << b;
  }
}

} // namespace
