/*
 * Expands templates holding variables written as $NAME; against a fixed clock, a selection and a
 * clipboard text. Insert mode yields a text and the distance from its end back to the caret;
 * clipboard mode yields an optional text, which is absent when the result is empty. Texts are
 * Shift-JIS inside, so UTF-8 literals are converted on the way in and results are converted back
 * where needed. A plain template is taken literally in both modes.
 */
#include "model/TemplateExpand.h"

#include "plat/CodePage.h"

#include <gtest/gtest.h>

namespace {

std::string Sj(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

// Month, day, hour and minute all have one digit, so unwanted zero padding would show in the
// results.
const TemplateClock Feb3At905{2024, 2, 3, 9, 5};

TTagData T(std::string_view utf8, bool plain = false) {
  return TTagData::Template(Sj(utf8), plain);
}

// The inserted text with "|" where the caret ends.
std::string Inserted(const TTagData &tmpl, std::string_view sel,
                     std::optional<std::string> clip = std::nullopt,
                     TemplateClock clock = Feb3At905) {
  // The selection is converted but the clipboard text is passed as it is, so cases should give
  // clip in ASCII or Shift-JIS.
  TemplateInsertion ins = ExpandForInsert(tmpl, Sj(sel), clip, clock);
  std::string text = ins.Text;
  // CaretBack counts Shift-JIS bytes, so the bar goes in before the conversion: 年 takes two bytes
  // here but three in UTF-8, and the position would shift.
  text.insert(text.size() - ins.CaretBack, "|");
  return plat::SjisToUtf8(text).text;
}

TEST(TemplateExpand, DefaultDateTemplateReplacesTheSelection) {
  // The caret marker stands before the selection, so the caret ends three bytes back, in front of
  // "abc".
  TemplateInsertion ins = ExpandForInsert(T("$YY;年$MM;月$DD;日$CUR;$SEL;"), "abc", {}, Feb3At905);
  EXPECT_EQ(ins.Text, Sj("2024年2月3日abc"));
  EXPECT_EQ(ins.CaretBack, 3u);
  EXPECT_TRUE(ins.TakeFocus);
}

TEST(TemplateExpand, EveryClockVariable) {
  // The 12-hour value runs from 0 to 11: 12:30 gives 0 with PM, and 23:59 gives 11.
  struct Case {
    TemplateClock clock;
    const char *out;
  } cases[] = {
      {{2024, 2, 3, 9, 5}, "2024/2/3 9:5 9 午前 AM"},
      {{2024, 12, 31, 12, 30}, "2024/12/31 12:30 0 午後 PM"},
      {{1999, 1, 1, 0, 30}, "1999/1/1 0:30 0 午前 AM"},
      {{2024, 7, 4, 23, 59}, "2024/7/4 23:59 11 午後 PM"},
  };
  TTagData tmpl = T("$YY;/$MM;/$DD; $HOR;:$MIN; $HOR12; $AMPM_J; $AMPM_E;");
  for (const Case &c : cases)
    EXPECT_EQ(Inserted(tmpl, "", {}, c.clock), std::string(c.out) + "|");
}

// Expansion is a single pass: inserted text is not scanned again, so variables inside the
// selection or clipboard stay literal. Likewise $; yields a dollar sign, which turns $;CUR; into
// the text $CUR; and not into a caret marker.
TEST(TemplateExpand, VariablesAndEscapes) {
  struct Case {
    const char *name;
    const char *tmpl;
    const char *sel;
    std::optional<std::string> clip;
    const char *out;
  } cases[] = {
      {"clipboard text", "[$CLIP;]", "", "xy", "[xy]|"},
      {"no clipboard text", "[$CLIP;]", "", std::nullopt, "[]|"},
      {"empty selection vanishes", "[$SEL;]", "", std::nullopt, "[]|"},
      {"escaped caret marker before the marker", "$;CUR;$CUR;x", "", std::nullopt, "$CUR;|x"},
      {"escaped caret marker after the marker", "a$CUR;$;CUR;", "", std::nullopt, "a|$CUR;"},
      {"selection holding $SEL; comes out once", "$SEL;", "a$SEL;b", std::nullopt, "a$SEL;b|"},
      {"clipboard holding variables stays literal", "$CLIP;", "", "$CUR;$YY;$;", "$CUR;$YY;$;|"},
      {"two caret markers: the first counts", "a$CUR;b$CUR;c", "", std::nullopt, "a|bc"},
      {"literal dollar", "$;5", "", std::nullopt, "$5|"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Inserted(T(c.tmpl), c.sel, c.clip), c.out) << c.name;
}

TEST(TemplateExpand, PlainTemplateFollowsTheSelectionLiterally) {
  // The selection is not part of Text; AfterSelection says that Text goes behind it. Being plain
  // also means that a $SEL; in the content does not count as reading the selection.
  TemplateInsertion ins = ExpandForInsert(T("$YY;$CUR;", true), "sel", std::string("c"), Feb3At905);
  EXPECT_EQ(ins.Text, "$YY;$CUR;");
  EXPECT_TRUE(ins.AfterSelection);
  EXPECT_EQ(ins.CaretBack, 0u);
  EXPECT_FALSE(ins.TakeFocus);
  EXPECT_FALSE(TemplateReadsSelection(T("$SEL;", true)));
  EXPECT_TRUE(TemplateReadsSelection(T("a$SEL;")));
  EXPECT_FALSE(TemplateReadsClipboard(T("a$SEL;")));
  EXPECT_TRUE(TemplateReadsClipboard(T("$CLIP;")));
}

TEST(TemplateExpand, ClipboardModeLeavesTheClipboardForAnEmptyResult) {
  // The caret marker has no meaning on the clipboard and simply drops out.
  EXPECT_EQ(ExpandForClipboard(T("$YY;-$CUR;$SEL;"), "s", {}, Feb3At905), "2024-s");
  EXPECT_EQ(ExpandForClipboard(T("$SEL;$CUR;"), "", {}, Feb3At905), std::nullopt);
  EXPECT_EQ(ExpandForClipboard(T("$YY;", true), "s", {}, Feb3At905), "$YY;");
  EXPECT_EQ(ExpandForClipboard(T("", true), "s", {}, Feb3At905), std::nullopt);
}

TEST(TemplateExpand, EmptyResultInInsertModeDeletesTheSelection) {
  // Unlike clipboard mode, an empty result still counts here, because inserting it removes the
  // selection.
  TemplateInsertion ins = ExpandForInsert(T("$CLIP;"), "sel", {}, Feb3At905);
  EXPECT_EQ(ins.Text, "");
  EXPECT_EQ(ins.CaretBack, 0u);
}

TEST(TemplateExpand, ChooserHoldsTheThirteenEntriesInOrder) {
  // Entry 0 is a heading with nothing to insert, so the loop below starts at 1. The appended "x"
  // keeps each result from being empty; for $SEL; and $CLIP; there would otherwise be no value to
  // dereference.
  const std::vector<TemplateVariableEntry> &e = TemplateVariableEntries();
  ASSERT_EQ(e.size(), 13u);
  EXPECT_EQ(e[0].Label, Sj("変数の挿入"));
  EXPECT_EQ(e[0].Inserted, "");
  EXPECT_EQ(e[1].Label, Sj("$（ドル記号）"));
  EXPECT_EQ(e[1].Inserted, "$;");
  EXPECT_EQ(e[9].Label, "AM/PM");
  EXPECT_EQ(e[12].Inserted, "$MIN;");
  // Every variable of the chooser is one the expansion knows.
  for (std::size_t i = 1; i < e.size(); ++i)
    EXPECT_EQ(ExpandForClipboard(T(e[i].Inserted + "x"), "", {}, Feb3At905)->find(e[i].Inserted),
              std::string::npos)
        << e[i].Inserted;
}

} // namespace
