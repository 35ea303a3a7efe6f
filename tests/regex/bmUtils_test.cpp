/*
 * Pins down how the character readers turn bytes into integer codes: a test loads a text, reads
 * until -1 or steps back, and compares the byte position after the step, since position errors
 * show up there first. Most tests share two small helpers; those for two-byte units, or for
 * encoding a code, create a reader directly. The closing test covers the lookups by code page and
 * kind, including how each one reports an argument it does not support.
 */
#include "regex/bmUtils.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The read that returns -1 moves the position too, so after this the reader stands beyond the end
// and the first UnreadChar only takes back that step.
std::vector<int> ReadAll(TbmWchReader &r) {
  std::vector<int> codes;
  for (int c = r.ReadChar(); c != -1; c = r.ReadChar())
    codes.push_back(c);
  return codes;
}

// The kind must be one that bmccCreateReader supports, because it returns nullptr for others and
// the result is used at once. A literal passed as text ends at its first NUL unless the caller
// builds the string with a length.
std::unique_ptr<TbmWchReader> Reader(int kind, const std::string &text) {
  auto r = bmccCreateReader(kind);
  r->SetText(text);
  return r;
}

TEST(Readers, EmptyBufferReadsEndAndStepsBackOnce) {
  auto r = Reader(bmccShiftJIS, "");
  EXPECT_EQ(r->ReadChar(), -1);
  // Reading the end counts as a step even in an empty text, 0 to 1, which is what lets one
  // UnreadChar succeed before the next one fails at 0.
  EXPECT_EQ(r->GetBytePos(), 1);
  EXPECT_TRUE(r->UnreadChar());
  EXPECT_EQ(r->GetBytePos(), 0);
  EXPECT_FALSE(r->UnreadChar());
}

TEST(Readers, ShiftJisDoubleByteCharacters) {
  auto r = Reader(bmccShiftJIS, "a\x82\xA0");
  EXPECT_EQ(ReadAll(*r), (std::vector<int>{0x61, 0x82A0}));
  EXPECT_EQ(r->GetBytePos(), 4); // one past the end after -1
  EXPECT_TRUE(r->UnreadChar());
  EXPECT_EQ(r->GetBytePos(), 3);
  EXPECT_TRUE(r->UnreadChar());
  EXPECT_EQ(r->GetBytePos(), 1); // back over the whole character
  EXPECT_EQ(r->GetCharPos(), 1);
}

TEST(Readers, UnreadCountsTheRunOfLeadBytes) {
  auto r = Reader(bmccShiftJIS, "\x81\x81\x41");
  EXPECT_EQ(ReadAll(*r), (std::vector<int>{0x8181, 0x41}));
  // Drops the step past the end. From 3, the byte before is 0x41 and two lead bytes precede it: an
  // even run pairs up by itself, so 0x41 stands alone and the position becomes 2. From 2, the byte
  // before is 0x81 with one lead byte ahead of it, an odd run, so both form one character and the
  // position becomes 0.
  r->SetBytePos(3);
  r->UnreadChar();
  EXPECT_EQ(r->GetBytePos(), 2);
  r->UnreadChar();
  EXPECT_EQ(r->GetBytePos(), 0);
}

TEST(Readers, LoneLeadByteAtTheEndTakesTrailZero) {
  auto r = Reader(bmccShiftJIS, "a\x82");
  EXPECT_EQ(r->ReadChar(), 'a');
  // The missing trail byte counts as 0, giving 0x82 * 256 = 0x8200, and the position still
  // advances by two, to 3 in a text of 2 bytes. The next read must cope with starting beyond the
  // end.
  EXPECT_EQ(r->ReadChar(), 0x8200);
  EXPECT_EQ(r->GetBytePos(), 3);
  EXPECT_EQ(r->ReadChar(), -1);
}

TEST(Readers, EucLeadBytes) {
  EXPECT_TRUE(bmccIsEucLeadByte(0x8E));
  EXPECT_FALSE(bmccIsEucLeadByte(0x8F));
  EXPECT_TRUE(bmccIsEucLeadByte(0xA1));
  EXPECT_TRUE(bmccIsEucLeadByte(0xFE));
  EXPECT_FALSE(bmccIsEucLeadByte(0xFF));
  // 0x8F is no lead byte here, so a three-byte EUC character comes out as two codes, 0x8F and
  // 0xB0A1.
  auto r = Reader(bmccJapaneseEUC, "\x8F\xB0\xA1z");
  EXPECT_EQ(ReadAll(*r), (std::vector<int>{0x8F, 0xB0A1, 'z'}));
}

TEST(Readers, WesternReadsEveryByteAlone) {
  auto r = Reader(bmccWestern, "\x82\xA0");
  EXPECT_EQ(ReadAll(*r), (std::vector<int>{0x82, 0xA0}));
}

struct NumberCase {
  int kind;
  const char *text;
  bool octal;
  int value;
  int posAfter;
};

TEST(Readers, HexAndOctalNumbers) {
  // Hex takes at most four digits for Shift-JIS and two for Western. Octal stops before a digit
  // that would overflow the character size: 20000 is 0x2000, and a sixth digit would make 0x10000,
  // so the position stays at 5. Without a valid digit the result is -1 and nothing is consumed.
  const NumberCase cases[] = {
      {bmccShiftJIS, "41z", false, 0x41, 2},     {bmccShiftJIS, "12345", false, 0x1234, 4},
      {bmccWestern, "12345", false, 0x12, 2},    {bmccShiftJIS, "z", false, -1, 0},
      {bmccShiftJIS, "", false, -1, 0},          {bmccShiftJIS, "101", true, 65, 3},
      {bmccShiftJIS, "777", true, 511, 3},       {bmccWestern, "777", true, 63, 2},
      {bmccShiftJIS, "177777", true, 0xFFFF, 6}, {bmccShiftJIS, "2000000", true, 0x2000, 5},
      {bmccShiftJIS, "8", true, -1, 0},
  };
  for (const auto &c : cases) {
    auto r = Reader(c.kind, c.text);
    int v = c.octal ? r->ReadOctal() : r->ReadHex();
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(r->GetBytePos(), c.posAfter) << c.text;
  }
}

TEST(Readers, Escapes) {
  // The text starts after the backslash. A character with no special meaning stands for itself, a
  // double-byte one as a whole; -1 is left for an empty text and for x without a hex digit.
  const std::pair<const char *, int> cases[] = {
      {"a", 7},
      {"b", 8},
      {"t", 9},
      {"n", 10},
      {"v", 11},
      {"f", 12},
      {"r", 13},
      {"0", 0},
      {"101", 65},
      {"x41", 0x41},
      {"x82A0", 0x82A0},
      {"x", -1},
      {"xg", -1},
      {"", -1},
      {"q", 'q'},
      {"d", 'd'},
      {"\\", '\\'},
      {".", '.'},
      {"\x82\xA0", 0x82A0},
  };
  for (const auto &[text, code] : cases) {
    auto r = Reader(bmccShiftJIS, text);
    EXPECT_EQ(r->ReadEscape(), code) << text;
  }
}

TEST(Readers, ReadUnescapedDecodesEscapes) {
  auto r = Reader(bmccShiftJIS, "a\\tb\\x82A0\\101");
  // The literal is split so that the final A does not become part of the hex escape before it.
  EXPECT_EQ(r->ReadUnescaped(), "a\tb\x82\xA0"
                                "A");
  r = Reader(bmccShiftJIS, "ab\\");
  EXPECT_EQ(r->ReadUnescaped(), "ab");
}

TEST(Readers, CharToStrAndEscape) {
  auto r = bmccCreateReader(bmccShiftJIS);
  EXPECT_EQ(r->CharToStr(0x82A0), "\x82\xA0");
  EXPECT_EQ(r->CharToStr(0x41), "A");
  EXPECT_EQ(r->CharToEscape(9), "\\t");
  EXPECT_EQ(r->CharToEscape(0x41), "\\x41");
  EXPECT_EQ(r->CharToEscape(0x82A0), "\\x82A0");
  EXPECT_EQ(r->CharToEscape(0x5), "\\x05");
  auto u = bmccCreateReader(bmccUniCode);
  // Units are stored low byte first, and the escape below is itself written in two-byte units, so
  // both expected strings need an explicit length to hold their bytes.
  EXPECT_EQ(u->CharToStr(0x3042), std::string("\x42\x30", 2));
  EXPECT_EQ(u->CharToEscape(9), std::string("\\\0t\0", 4));
}

TEST(Readers, UniCodeUnits) {
  auto r = bmccCreateReader(bmccUniCode);
  EXPECT_THROW(r->SetTextBuff("abc", 3), std::runtime_error);
  try {
    r->SetTextBuff("abc", 3);
  } catch (const std::runtime_error &e) {
    EXPECT_STREQ(e.what(), "TbmUniCodeReader.SetTextBuff: ByteLength must be even.");
  }
  r->SetTextBuff("A\0\x42\x30", 4);
  EXPECT_EQ(ReadAll(*r), (std::vector<int>{0x41, 0x3042}));
  // The end read advances by a whole unit here, from 4 to 6.
  EXPECT_EQ(r->GetBytePos(), 6);
  EXPECT_TRUE(r->UnreadChar());
  EXPECT_EQ(r->GetBytePos(), 4);
  EXPECT_EQ(r->GetCharPos(), 2);
}

TEST(Readers, CharPosFailsInsideCharactersAndAtNul) {
  auto r = Reader(bmccShiftJIS, std::string("a\x82\xA0"
                                            "b\0c",
                                            6));
  // The bytes are a, 82 A0, b, NUL, c. Position 3 follows two whole characters, 2 falls between 82
  // and A0, and 6 can be reached only by passing the NUL at 4.
  r->SetBytePos(3);
  EXPECT_EQ(r->GetCharPos(), 2);
  r->SetBytePos(2);
  EXPECT_EQ(r->GetCharPos(), -1);
  r->SetBytePos(6);
  EXPECT_EQ(r->GetCharPos(), -1);
}

TEST(CodePages, MappingsAndErrors) {
  EXPECT_EQ(bmccCodePage2CharCode(932), bmccShiftJIS);
  EXPECT_EQ(bmccCodePage2CharCode(1252), bmccWestern);
  EXPECT_EQ(bmccCodePage2CharCode(1200), bmccUniCode);
  try {
    bmccCodePage2CharCode(65001);
    ADD_FAILURE();
  } catch (const std::runtime_error &e) {
    EXPECT_STREQ(e.what(), "bmccCodePage2CharCode: unknown code page");
  }
  try {
    bmccGetIsLeadByteFunc(3);
    ADD_FAILURE();
  } catch (const std::runtime_error &e) {
    EXPECT_STREQ(e.what(), "bmccGetIsLeadByteFunc: invalid argument");
  }
  EXPECT_TRUE(bmccGetIsLeadByteFunc(0)(0x81));
  EXPECT_TRUE(bmccGetIsLeadByteFunc(0)(0xFC));
  EXPECT_FALSE(bmccGetIsLeadByteFunc(0)(0xA0));
  EXPECT_FALSE(bmccGetIsLeadByteFunc(0)(0xFD));
  EXPECT_FALSE(bmccGetIsLeadByteFunc(2)(0x81));
  // Unlike the two lookups above, which throw, creating a reader answers an unsupported kind with
  // nullptr.
  EXPECT_EQ(bmccCreateReader(bmccJIS), nullptr);
  EXPECT_EQ(bmccCreateReader(9), nullptr);
  EXPECT_EQ(bmccCreateReader(bmccWestern)->Kind(), bmccWestern);
  EXPECT_EQ(bmccDefaultCharCode(), bmccShiftJIS);
  EXPECT_STREQ(bmccCharCodeName(2), "Western (Windows-1252)");
}

} // namespace
