#include "editor/SonEditSub.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SplitCase {
  std::string s, sep, before, after;
};

TEST(SonEditSub, CopyBeforeAndAfter) {
  const SplitCase cases[] = {
      {"key=value", "=", "key", "value"},
      {"a=b=c", "=", "a", "b=c"}, // the first occurrence counts
      {"=value", "=", "", "value"},
      {"key=", "=", "key", ""},
      {"novalue", "=", "", "novalue"}, // a one-byte separator: all of S
      {"abcdef", "==", "", "bcdef"},   // not found: S less len(Sep) - 1 bytes
      {"ab", "xyz", "", ""},           // more bytes dropped than S has
      {"a<->b", "<->", "a", "b"},
      {"", "=", "", ""},
      {"text", "", "", "text"}, // an empty separator never occurs
  };
  for (const SplitCase &c : cases) {
    EXPECT_EQ(CopyBefore(c.s, c.sep), c.before) << c.s << " / " << c.sep;
    EXPECT_EQ(CopyAfter(c.s, c.sep), c.after) << c.s << " / " << c.sep;
  }
}

TEST(SonEditSub, WorksOnShiftJisBytes) {
  // "値=あ" in Shift-JIS: the separator search is bytewise.
  const std::string s = "\x92\x6c=\x82\xa0";
  EXPECT_EQ(CopyBefore(s, "="), "\x92\x6c");
  EXPECT_EQ(CopyAfter(s, "="), "\x82\xa0");
}

} // namespace
