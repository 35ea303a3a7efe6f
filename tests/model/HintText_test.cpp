/*
 * Checks how a menu hint becomes the text shown to the user. The part after the first bar is
 * taken, then $CT and $ST are replaced by the clipboard text and the selection in corner brackets.
 * Both texts come in as Shift-JIS and go out as UTF-8, while the hint itself is UTF-8 already. A
 * text that is empty or too long leaves nothing in place of its marker.
 */
#include "model/HintText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string A = "\x82\xa0"; // あ in Shift-JIS

std::string Repeat(const std::string &s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

struct HintCase {
  const char *what;
  std::string hint, clipboard, selection, expected;
};

TEST(HintText, SubstitutesTheLongFormOfTheHint) {
  const HintCase cases[] = {
      {"a hint without a bar is its own long form", "選択した文字列$STを切り取ります", "", "abc",
       "選択した文字列「abc」を切り取ります"},
      {"the short form before the bar is dropped", "貼り付け|コピーした文字列$CTを貼り付けます",
       "hello", "", "コピーした文字列「hello」を貼り付けます"},
      {"only the first bar splits", "コピー|$STをコピーします|選択した文字列$STをコピーします", "",
       "x", "「x」をコピーします|選択した文字列「x」をコピーします"},
      {"an empty selection leaves nothing in place of the marker",
       "選択した文字列$STを切り取ります", "clip", "", "選択した文字列を切り取ります"},
      {"both markers, each more than once", "$CT$ST-$ST$CT", "c", "s", "「c」「s」-「s」「c」"},
      {"Shift-JIS texts are shown as UTF-8", "$ST/$CT", A + "b", A, "「あ」/「あb」"},
      {"a quoted text is not searched for markers", "$CT and $ST", "$ST", "$CT",
       "「$ST」 and 「$CT」"},
      {"a bar at the end leaves an empty hint", "新規|", "c", "s", ""},
      {"an empty hint stays empty", "", "c", "s", ""},
      {"a lone dollar and a marker's prefix stay", "$C $S $", "c", "s", "$C $S $"},
      {"line breaks of the clipboard text are kept", "[$CT]", "a\r\nb", "", "[「a\r\nb」]"},
  };
  // The case with "$ST" as clipboard text and "$CT" as selection fails if the markers are replaced
  // in two passes over the same string, since the second pass would find a marker inside a quoted
  // text.
  for (const HintCase &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SubstituteHintText(c.hint, c.clipboard, c.selection), c.expected);
  }
}

TEST(HintText, QuotesTextsOfOneToSixtyNineBytes) {
  struct {
    std::string text;
    bool quoted;
  } cases[] = {
      {"", false},
      {"a", true},
      {std::string(69, 'a'), true},
      {std::string(70, 'a'), false},
      // Counted in Shift-JIS bytes, not in characters or in UTF-8 bytes.
      {Repeat(A, 34) + "a", true},
      {Repeat(A, 35), false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text.size());
    std::string hint = SubstituteHintText("<$ST>", "", c.text);
    // An unquoted text leaves the bare "<>", so any other result means it was quoted.
    EXPECT_EQ(hint != "<>", c.quoted) << hint;
    EXPECT_EQ(SubstituteHintText("<$CT>", c.text, "") != "<>", c.quoted);
  }
  // 23 characters are 46 bytes in Shift-JIS but 69 in UTF-8, and the brackets come on top of the
  // limit.
  EXPECT_EQ(HintQuote(Repeat(A, 23)), "「" + Repeat("あ", 23) + "」");
}

TEST(HintText, LongHintIsTheTextAfterTheFirstBar) {
  EXPECT_EQ(LongHint("short|long"), "long");
  EXPECT_EQ(LongHint("a|b|c"), "b|c");
  EXPECT_EQ(LongHint("|"), "");
  EXPECT_EQ(LongHint("whole"), "whole");
}

} // namespace
