// Shift-JIS written as ISO-2022-JP for saving: the escapes around two-byte
// runs, back to ASCII before line breaks and at the end, half-width kana
// made full-width, and what JIS has no room for made 〓 and counted.
#include "jtext/Iso2022Jp.h"

#include "jtext/jconvert.h"

#include <gtest/gtest.h>

namespace {

TEST(Iso2022Jp, WritesTwoByteRunsBetweenTheirEscapes) {
  const struct {
    const char *name;
    std::string sjis, jis;
    long lost;
  } cases[] = {
      {"ascii only", "abc\r\n", "abc\r\n", 0},
      {"a kanji before a line break", "\x88\x9F\r\n", "\x1B$B\x30\x21\x1B(B\r\n", 0},
      {"a run ending the text", "a\x93\xFA\x96\x7B", "a\x1B$B\x46\x7C\x4B\x5C\x1B(B", 0},
      {"half-width kana with a voiced mark", "\xB6\xDE", "\x1B$B\x25\x2C\x1B(B", 0},
      {"an NEC special character keeps row 13", "\x87\x40", "\x1B$B\x2D\x21\x1B(B", 0},
      {"an IBM extension has no place", "\xFA\x40x", "\x1B$B\x22\x2E\x1B(Bx", 1},
      {"a user-defined character has none", "\xF0\x40\xF9\xFC", "\x1B$B\x22\x2E\x22\x2E\x1B(B", 2},
  };
  for (const auto &c : cases) {
    long lost = -1;
    EXPECT_EQ(SjisToIso2022Jp(c.sjis, &lost), c.jis) << c.name;
    EXPECT_EQ(lost, c.lost) << c.name;
  }
}

// What the JIS reader reads back is the Shift-JIS text written, for text
// JIS holds.
TEST(Iso2022Jp, ReadsBackAsTheShiftJisWritten) {
  const std::string sjis = "\x93\xFA\x96\x7B\x8C\xEA abc\r\n\x82\xA0\x81\x60\r\nx";
  EXPECT_EQ(JisToSjis(SjisToIso2022Jp(sjis)), sjis);
}

} // namespace
