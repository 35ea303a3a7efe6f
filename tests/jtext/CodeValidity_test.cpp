/*
 * Checks that FirstInvalidByte gives the offset of the first character that is not valid in the
 * stated code, or npos when the whole text is valid.
 */
#include "jtext/CodeValidity.h"
#include "jtext/jconvert.h"

#include <gtest/gtest.h>

TEST(CodeValidity, FirstInvalidByteOfEachCode) {
  constexpr std::size_t ok = std::string_view::npos;
  struct Case {
    int code;
    std::string_view text;
    // Where the broken character starts, not the byte that breaks it: "ab\x8E\xE0" gives 2.
    std::size_t bad;
  } cases[] = {
      {jcEuc, "abc", ok},
      {jcEuc, "\xB0\xA1\x8E\xB1\x8F\xB0\xA1", ok},
      {jcEuc, "a\xB0", 1},      // cut short
      {jcEuc, "\x82\xA0", 0},   // a Shift-JIS lead byte
      {jcEuc, "ab\x8E\xE0", 2}, // 0x8E before no half-width kana
      {jcSjis, "\x82\xA0\xB1z", ok},
      {jcSjis, "\x81\x7F", 0}, // no trail byte 0x7F
      {jcSjis, "a\xFD", 1},
      {jcSjis, "\x82", 0},
      {jcJisNew, "\x1B$B0!\x1B(B", ok},
      {jcJisNew, "a\xB0", 1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FirstInvalidByte(c.text, c.code), c.bad)
        << c.code << " " << testing::PrintToString(std::string(c.text));
}
