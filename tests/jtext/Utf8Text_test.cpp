/*
 * Tests detection of UTF-8 and the way from a UTF-8 file to the CP932 text of a document and back.
 * The recurring pattern is a round trip: Utf8ToDocument gives the text, the chosen pair forms and
 * the mark, and DocumentToUtf8 must rebuild the file from these three. Other tests cover what
 * cannot survive: characters CP932 lacks, the rarer form of a pair, and bytes that are no
 * character.
 */
#include "jtext/Utf8Text.h"

#include "jtext/jconvert.h"
#include "plat/Cp932Map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

// Since C++20 a u8 literal has type char8_t and does not convert to std::string by itself. The
// text ends at the first NUL.
std::string U8(const char8_t *s) {
  return reinterpret_cast<const char *>(s);
}

// A file that cannot be opened gives an empty string and no error, so callers have to check the
// size before they rely on the content.
std::string ReadFixture(const std::string &name) {
  std::ifstream in(std::string(TORVEL_TEST_DATA) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DetectCase {
  const char *what;
  std::string bytes;
  // jcAscii here means "not recognised as UTF-8", so Shift-JIS and EUC-JP texts give it too;
  // DetectTextCode then goes on to the other rules.
  int utf8;     // DetectUtf8
  int textCode; // DetectTextCode; kAsJCode: whatever DetectJCode says
};

constexpr int kAsJCode = -1;

TEST(Utf8Text, DetectsUtf8BeforeTheOtherRules) {
  // The mark decides by itself, even before bytes that are no UTF-8. Without it a single malformed
  // sequence rules UTF-8 out: 0xC0 0xAF would be '/' in two bytes instead of one, 0xED 0xA0 0x80
  // is the surrogate U+D800, and 0xF4 0x90 0x80 0x80 is U+110000, one past the last code point.
  const DetectCase cases[] = {
      {"empty", "", jcAscii, jcAscii},
      {"plain ASCII stays ASCII", "abc\r\n", jcAscii, jcAscii},
      {"the byte-order mark alone", "\xEF\xBB\xBF", jcUtf8Bom, jcUtf8Bom},
      {"the mark before ASCII",
       "\xEF\xBB\xBF"
       "abc",
       jcUtf8Bom, jcUtf8Bom},
      {"the mark before bytes that are no UTF-8", "\xEF\xBB\xBF\x82\xA0", jcUtf8Bom, jcUtf8Bom},
      {"hiragana", U8(u8"あい\r\n"), jcUtf8, jcUtf8},
      {"a two-byte character", U8(u8"caf\u00E9"), jcUtf8, jcUtf8},
      {"an emoji", U8(u8"x\U0001F600"), jcUtf8, jcUtf8},
      {"overlong slash", "a\xC0\xAF", jcAscii, kAsJCode},
      {"overlong three bytes", "\xE0\x80\xAF", jcAscii, kAsJCode},
      {"a surrogate", "\xED\xA0\x80", jcAscii, kAsJCode},
      {"above U+10FFFF", "\xF4\x90\x80\x80", jcAscii, kAsJCode},
      {"cut off at the end", U8(u8"あ").substr(0, 2), jcAscii, kAsJCode},
      {"Shift-JIS あい", "\x82\xA0\x82\xA2", jcAscii, jcSjis},
      {"EUC-JP あい", "\xA4\xA2\xA4\xA4", jcAscii, jcEucOrSjis},
      {"JIS", "\x1B$B$\"\x1B(B", jcAscii, jcJisNew},
      {"UTF-8 then one bad byte", U8(u8"あ") + "\xFF", jcAscii, kAsJCode},
  };
  for (const DetectCase &c : cases) {
    EXPECT_EQ(DetectUtf8(c.bytes), c.utf8) << c.what;
    const int expected = c.textCode == kAsJCode ? DetectJCode(c.bytes) : c.textCode;
    EXPECT_EQ(DetectTextCode(c.bytes), expected) << c.what;
  }
  EXPECT_STREQ(JCodeName(jcUtf8), "jcUtf8");
  EXPECT_STREQ(JCodeName(jcUtf8Bom), "jcUtf8Bom");
  // Relies on jcUtf8Bom being the last code; a code added after it must move this line.
  EXPECT_STREQ(JCodeName(jcUtf8Bom + 1), "?");
}

TEST(Utf8Text, CheckUtf8TellsWellFormedAndMultiByte) {
  EXPECT_TRUE(CheckUtf8("abc").wellFormed);
  EXPECT_FALSE(CheckUtf8("abc").multiByte);
  EXPECT_TRUE(CheckUtf8(U8(u8"aあ")).multiByte);
  EXPECT_FALSE(CheckUtf8("\x80").wellFormed);
  EXPECT_FALSE(CheckUtf8(U8(u8"あ") + "\xE3\x81").wellFormed);
}

// Real Japanese text: a UTF-8 file with CP932 characters only comes back
// byte for byte, through the text the editor shows.
TEST(Utf8Text, JapaneseFileRoundTripsByteForByte) {
  const std::string file = ReadFixture("utf8-japanese-lf.txt");
  // Guards against a missing fixture, which reads as empty and would make the round trip pass
  // without testing anything.
  ASSERT_GT(file.size(), 300u);
  ASSERT_EQ(DetectTextCode(file), jcUtf8);
  const TUtf8Decoded doc = Utf8ToDocument(file);
  EXPECT_EQ(doc.lost, 0);
  EXPECT_FALSE(doc.bom);
  EXPECT_NE(doc.text.find("\x81\x60"), std::string::npos); // 〜 as 0x8160
  const TUtf8Encoded back = DocumentToUtf8(doc.text, doc.pairs, doc.bom);
  EXPECT_EQ(back.lost, 0);
  EXPECT_EQ(back.bytes, file);
  // With its mark the same text comes back with its mark.
  const TUtf8Decoded marked = Utf8ToDocument("\xEF\xBB\xBF" + file);
  EXPECT_TRUE(marked.bom);
  EXPECT_EQ(marked.text, doc.text);
  EXPECT_EQ(DocumentToUtf8(marked.text, marked.pairs, true).bytes, "\xEF\xBB\xBF" + file);
}

// Two Unicode characters that share one CP932 code. The document text cannot tell them apart, so
// the form used in the file has to be remembered beside it.
struct Pair {
  char32_t iconvForm; // the form iconv gives back
  char32_t otherForm;
  // Below 0x100 the code is a single byte, otherwise lead byte and trail byte.
  int code;
};

const Pair kPairs[] = {
    {0xFF5E, 0x301C, 0x8160}, {0x2225, 0x2016, 0x8161}, {0xFF0D, 0x2212, 0x817C},
    {0xFFE0, 0x00A2, 0x8191}, {0xFFE1, 0x00A3, 0x8192}, {0xFFE2, 0x00AC, 0x81CA},
    {0x005C, 0x00A5, 0x005C}, {0x007E, 0x203E, 0x007E}, {0x2015, 0x2014, 0x815C},
};

// Encodes up to three bytes, enough for the characters of kPairs; the argument must be below
// 0x10000. U+301C gives 0xE3 0x80 0x9C: the top 4 bits, then 6, then 6.
std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

TEST(Utf8Text, EachFormOfAPairIsRememberedAndWrittenBack) {
  for (const Pair &p : kPairs) {
    ASSERT_TRUE(IsPairedCode(p.code)) << std::hex << p.code;
    for (char32_t form : {p.iconvForm, p.otherForm}) {
      const std::string c = Utf8Of(form);
      ASSERT_FALSE(c.empty());
      const std::string file = "x" + c + "y\r\n" + c + c;
      const TUtf8Decoded doc = Utf8ToDocument(file);
      EXPECT_EQ(doc.lost, 0) << std::hex << static_cast<unsigned>(form);
      // The form must be remembered from the file alone, for iconv's own form as well as for the
      // other.
      EXPECT_EQ(doc.pairs.WriteBack(p.code), form);
      EXPECT_EQ(DocumentToUtf8(doc.text, doc.pairs, false).bytes, file)
          << std::hex << static_cast<unsigned>(form);
    }
  }
}

TEST(Utf8Text, BothFormsOfAPairKeepTheCommonerAndCountTheOther) {
  for (const Pair &p : kPairs) {
    const std::string kept = Utf8Of(p.otherForm), other = Utf8Of(p.iconvForm);
    // The kept form occurs twice and the other once, so the other is the one lost. It stands after
    // "ab" on the second line, hence place {2, 3}, counting from 1.
    const TUtf8Decoded doc = Utf8ToDocument(kept + "\r\nab" + other + kept);
    EXPECT_EQ(doc.lost, 1) << std::hex << p.code;
    EXPECT_EQ(doc.firstLost, (TTextPlace{2, 3}));
    EXPECT_EQ(doc.pairs.WriteBack(p.code), p.otherForm);
    std::string code;
    // The codes 0x5C and 0x7E are single bytes; a zero lead byte before them would put a NUL into
    // the expected text.
    if (p.code >= 0x100) code += static_cast<char>(p.code >> 8);
    code += static_cast<char>(p.code & 0xFF);
    EXPECT_EQ(doc.text, code + "\r\nab" + LostPlaceholder + code);
  }
  // A tie keeps the form seen first.
  const TUtf8Decoded tie = Utf8ToDocument(U8(u8"\uFF5E\u301C"));
  EXPECT_EQ(tie.pairs.WriteBack(0x8160), char32_t{0xFF5E});
  EXPECT_EQ(tie.text, std::string("\x81\x60") + LostPlaceholder);
}

TEST(Utf8Text, CharactersCp932LacksBecomeThePlaceholderAndAreCounted) {
  const struct {
    const char *what;
    std::string file;
    std::string text;
    long lost;
    // Line and column of the first loss. Columns count characters, not bytes: in "いゔ" the lost one
    // is at column 2 although い takes three bytes in the file. {0, 0} means nothing was lost.
    TTextPlace first;
  } cases[] = {
      {"emoji", U8(u8"ab😀\r\nc😀"), "ab\x81\xAC\r\nc\x81\xAC", 2, {1, 3}},
      {"JIS X 0213 ゔ on line 3",
       U8(u8"あ\r\n\r\nいゔ"),
       "\x82\xA0\r\n\r\n\x82\xA2\x81\xAC",
       1,
       {3, 2}},
      {"Hangul", U8(u8"한"), "\x81\xAC", 1, {1, 1}},
      {"a tag character glibc would drop", U8(u8"a\U000E0041"), "a\x81\xAC", 1, {1, 2}},
      {"bad bytes after the mark",
       "\xEF\xBB\xBF"
       "a\x82\xA0",
       "a\x81\xAC\x81\xAC",
       2,
       {1, 2}},
      {"the placeholder itself is kept", U8(u8"〓"), "\x81\xAC", 0, {0, 0}},
  };
  for (const auto &c : cases) {
    const TUtf8Decoded doc = Utf8ToDocument(c.file);
    EXPECT_EQ(doc.text, c.text) << c.what;
    EXPECT_EQ(doc.lost, c.lost) << c.what;
    EXPECT_EQ(doc.firstLost, c.first) << c.what;
  }
}

TEST(Utf8Text, SavingWritesTheMarkAndReplacesBytesThatAreNoCharacter) {
  // The literal is split because a hex escape takes every hex digit that follows: "\x80a" would be
  // read as one number. The two bytes without a character are 0x80 and the lead byte cut off by
  // the end.
  const TUtf8Encoded e = DocumentToUtf8("\x82\xA0\x80"
                                        "a\x81",
                                        {}, true);
  EXPECT_EQ(e.bytes, U8(u8"\uFEFFあ\uFFFDa\uFFFD"));
  EXPECT_EQ(e.lost, 2);
  // A document that never was UTF-8 writes the forms iconv gives.
  EXPECT_EQ(DocumentToUtf8("\x81\x60\\~", {}, false).bytes, U8(u8"\uFF5E\\~"));
  // A lead byte with a bad trail byte: the lead byte alone is replaced.
  EXPECT_EQ(DocumentToUtf8("\x82"
                           "A",
                           {}, false)
                .bytes,
            U8(u8"\uFFFDA"));
}

// Random CP932 text written as UTF-8 with one form of each pair throughout
// (iconv's form, the other form, or a random mix) is read back as the same
// CP932 text and written back byte for byte.
TEST(Utf8Text, RandomCp932TextRoundTripsInEveryFormOfThePairs) {
  std::vector<int> codes; // every code that iconv gives back as itself
  for (int code = 0x20; code < 0x10000; ++code) {
    // Some CP932 codes share a Unicode character with another code and come back as that one. They
    // are left out, since their bytes could not survive the trip for reasons that have nothing to
    // do with the pairs.
    const char32_t cp = plat::Cp932ToUnicode(code);
    if (cp != plat::kNoUnicode && plat::Cp932FromUnicode(cp) == code) codes.push_back(code);
  }
  ASSERT_GT(codes.size(), 7000u);
  // A fixed seed, so a failing variant and round can be repeated.
  std::mt19937 rng(1234);
  enum Variant { IconvForms, OtherForms, Mixed };
  for (Variant v : {IconvForms, OtherForms, Mixed}) {
    for (int round = 0; round < 40; ++round) {
      TUtf8Pairs forms;
      for (const Pair &p : kPairs) {
        const bool other = v == OtherForms || (v == Mixed && rng() % 2);
        // One form per code for the whole text: with both forms in one file, the rarer would
        // become the placeholder and the check for zero losses would fail.
        forms.Choose(p.code, other ? p.otherForm : p.iconvForm);
      }
      std::string sjis;
      const int length = 1 + static_cast<int>(rng() % 400);
      for (int k = 0; k < length; ++k) {
        if (rng() % 20 == 0) {
          // Line breaks are put in as whole CR LF pairs, because the code list starts at 0x20 and
          // holds neither byte.
          sjis += "\r\n";
          continue;
        }
        const int code = codes[rng() % codes.size()];
        if (code >= 0x100) sjis += static_cast<char>(code >> 8);
        sjis += static_cast<char>(code & 0xFF);
      }
      // Odd rounds write the byte-order mark. The reader gets only these bytes and has to find the
      // forms and the mark again by itself.
      const std::string file = DocumentToUtf8(sjis, forms, round % 2).bytes;
      const TUtf8Decoded doc = Utf8ToDocument(file);
      ASSERT_EQ(doc.lost, 0) << v << " " << round;
      ASSERT_EQ(doc.text, sjis) << v << " " << round;
      ASSERT_EQ(DocumentToUtf8(doc.text, doc.pairs, doc.bom).bytes, file) << v << " " << round;
    }
  }
}

} // namespace
