/*
 * Checks that long message lines are broken to a width counted in columns, where wide characters
 * take two. A table gives exact results for the single rules, and a last test runs a very long
 * path through the same function, using the two helpers to check the width and that no text is
 * lost.
 */
#include "model/MessageWrap.h"

#include <gtest/gtest.h>

namespace {

// The widest line of `text` in columns.
int WidestLine(const std::string &text) {
  int widest = 0, columns = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\n' || b == '\r') {
      columns = 0;
      continue;
    }
    if ((b & 0xC0) == 0x80) continue; // inside a character
    // Three-byte sequences here are all wide; the tests hold no others.
    columns += (b & 0xF0) == 0xE0 ? 2 : 1;
    widest = std::max(widest, columns);
  }
  return widest;
}

std::string Without(std::string text, const std::string &separator) {
  // The search starts from the front after each cut, so a separator formed by the joined ends goes
  // too. The separator must not be empty, or the loop would never end.
  for (std::size_t at; (at = text.find(separator)) != std::string::npos;)
    text.erase(at, separator.size());
  return text;
}

struct WrapCase {
  const char *name;
  std::string text;
  int width;
  std::string wrapped;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const WrapCase &c, std::ostream *os) {
  *os << c.name;
}

class WrapMessage : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapMessage, CutsLongLinesAsTheRulesSay) {
  EXPECT_EQ(WrapMessageText(GetParam().text, GetParam().width), GetParam().wrapped);
}

// Two rules bend the width of 10: "あいうえお。" is let out to 12 columns, while "あいうえ" stops at 8
// although the opening mark would fit. The literal with "\x81" is split because a hex escape would
// otherwise swallow the "cdef" after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapMessage,
    ::testing::Values(
        WrapCase{"short lines stay as they are", "ファイル\r\nabc", 10, "ファイル\r\nabc"},
        WrapCase{"a name without breaks is cut at the width", "abcdefghijklmnopqrstuvwxy", 10,
                 "abcdefghij\nklmnopqrst\nuvwxy"},
        WrapCase{"a path is cut after its last slash in reach", "/home/user/abcdefghijk/x.txt", 12,
                 "/home/user/\nabcdefghijk/\nx.txt"},
        WrapCase{"a slash too early leaves the line cut at the width", "/a/bcdefghijklmnop", 10,
                 "/a/bcdefgh\nijklmnop"},
        WrapCase{"wide characters take two columns, and a line may end after any",
                 "日本語のファイル名です", 10, "日本語のフ\nァイル名で\nす"},
        WrapCase{"a closing mark stays on the line before", "あいうえお。かきくけこ", 10,
                 "あいうえお。\nかきくけこ"},
        WrapCase{"an opening mark goes to the next line", "あいうえ（かきくけこ）", 10,
                 "あいうえ\n（かきくけ\nこ）"},
        WrapCase{"the breaks are the text's own line separator", "abcdefghijkl\r\nxy", 8,
                 "abcdefgh\r\nijkl\r\nxy"},
        WrapCase{"a byte that is no character counts one column and stays whole",
                 std::string("ab\xFF\xE3\x81"
                             "cdefghij"),
                 8, std::string("ab\xFF\xE3\x81") + "cde\nfghij"},
        WrapCase{"a path after Japanese text breaks where the sentence gives way",
                 "ファイル /tmp/abcdefgh を開けません", 12,
                 "ファイル /\ntmp/abcdefgh \nを開けません"}));

TEST(WrapMessage, AMessageWithAPathAsLongAsThePlatformAllowsFitsItsWidth) {
  std::string path = "/home/user";
  while (path.size() < 4096)
    path += "/" + std::string(200, 'a' + static_cast<char>(path.size() % 26));
  // Cuts the overrun of the last part: 4095 bytes is the longest path when a limit of 4096 counts
  // the closing NUL.
  path.resize(4095);
  const std::string text = "ファイル " + path + " を開けません。\r\n別の名前で保存して下さい。";
  const std::string wrapped = WrapMessageText(text, 100);
  // A closing mark pulled onto a full line makes it at most two columns longer.
  EXPECT_LE(WidestLine(wrapped), 102);
  // With the breaks taken out of both, equal texts prove that wrapping only added separators.
  EXPECT_EQ(Without(wrapped, "\r\n"), Without(text, "\r\n"));
}

} // namespace
