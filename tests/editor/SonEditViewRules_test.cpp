/*
 * Checks the editor's view rules as plain functions: word movement, key lookup, quote lines and
 * tab expansion, gutter width, scrolling and the drop point of moved text. No window or editor
 * object is built, so what a rule depends on is passed in as an argument. Text is Shift_JIS
 * written as byte escapes, and positions in it are byte offsets, so a double-byte character counts
 * two. Two rules carry state between calls through the caller: the gutter edge returned by one
 * call goes into the next, and the wheel remainder is a variable updated by reference.
 */
#include "editor/SonEditViewRules.h"

#include "plat/TextMetrics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every byte is 8 pixels wide, which makes a double-byte character 16 and lets the expected gutter
// widths be worked out by hand.
class EightPixelMetrics : public plat::TextMetrics {
public:
  int TextWidth(std::string_view s) const override { return 8 * static_cast<int>(s.size()); }
  int AverageCharWidth() const override { return 8; }
  int CharHeight() const override { return 16; }
};

// ---- words

const std::string kHiragana = "\x82\xa0\x82\xa2\x82\xa4";         // あいう
// The second bytes here (0x4a, 0x5e, 0x69) are also ASCII codes, so a scan that lost track of lead
// bytes would take them for single characters.
const std::string kKatakana = "\x83\x4a\x83\x5e\x83\x4a\x83\x69"; // カタカナ
const std::string kKanji = "\x8a\xbf\x8e\x9a";                    // 漢字

// The codes sit on both sides of the class limits: 0x829E is class 3 and 0x829F class 0, 0x8396 is
// class 1 and 0x8397 class 4. Values up to 0xFF are single bytes; 0xE0, a lead byte without its
// partner, falls in class 7 with the blanks.
TEST(WordClass, TableOfCodes) {
  struct {
    unsigned code;
    int cls;
  } cases[] = {{0x82A0, 0}, {0x829F, 0}, {0x8340, 1}, {0x8396, 1}, {0x889F, 2}, {0x8ABF, 2},
               {0x8250, 3}, {0x829E, 3}, {0x8140, 4}, {0x824E, 4}, {0x8397, 4}, {0x889E, 4},
               {0xB1, 5},   {0xA6, 5},   {0xA5, 2},   {0x80, 2},   {'7', 6},    {'a', 6},
               {'@', 6},    {'~', 6},    {' ', 7},    {'\t', 7},   {':', 7},    {0xE0, 7}};
  for (const auto &c : cases)
    EXPECT_EQ(WordClassOf(c.code), c.cls) << std::hex << c.code;
}

// The runs are 6, 8 and 4 bytes long, so the stops are 6, 14 and 18; the last one is in front of
// the CR.
TEST(WordSkip, ForwardStopsAtEachClassChange) {
  const std::string row = kHiragana + kKatakana + kKanji + "\r\n";
  const int katakana = static_cast<int>(kHiragana.size());
  const int kanji = katakana + static_cast<int>(kKatakana.size());
  EXPECT_EQ(WordEndForward(row, 0, false), katakana);
  EXPECT_EQ(WordEndForward(row, katakana, false), kanji);
  EXPECT_EQ(WordEndForward(row, kanji, false), kanji + 4);
}

// A space and a TAB share class 7, yet the skip from 0 ends at 2, so the TAB stops it apart from
// any class change.
TEST(WordSkip, ForwardStopsBeforeTabCrAndNul) {
  EXPECT_EQ(WordEndForward("  \t  \r\n", 0, false), 2);
  // The length 7 is given because the constructor would otherwise end the string at the first NUL.
  EXPECT_EQ(WordEndForward(std::string("ab cd\0\0", 7), 3, false), 5);
  EXPECT_EQ(WordEndForward("abc\r\n", 0, false), 3);
}

TEST(WordSkip, BackwardGoesToRunStart) {
  const std::string row = "ab " + kKanji + kHiragana + "\r\n";
  // Three bytes of "ab ", four of kanji and six of hiragana: the walk back goes 13, 7, 3, 2, 0.
  // The space is a run of its own, and offset 0 stays where it is.
  const int end = 3 + 4 + 6;
  EXPECT_EQ(WordStartBackward(row, end, false), 7);
  EXPECT_EQ(WordStartBackward(row, 7, false), 3);
  EXPECT_EQ(WordStartBackward(row, 3, false), 2);
  EXPECT_EQ(WordStartBackward(row, 2, false), 0);
  EXPECT_EQ(WordStartBackward(row, 0, false), 0);
}

TEST(WordSkip, TrailByteInLeadRangeIsNotMistakenForALead) {
  // 0x81 0x81 is one character (＝ is 0x8181); the lead-run parity finds its start.
  const std::string row = "a\x81\x81\x81\x81z\r\n";
  EXPECT_EQ(CharStartBefore(row, 5, false), 3);
  EXPECT_EQ(CharStartBefore(row, 3, false), 1);
  EXPECT_EQ(WordStartBackward(row, 5, false), 1);
}

TEST(WordSkip, SingleByteModeSplitsEveryByte) {
  EXPECT_EQ(CharLenAt(kKanji, 0, true), 1);
  EXPECT_EQ(CharStartBefore(kKanji, 2, true), 1);
}

// ---- key map

TEST(KeyMap, Table) {
  // Modifiers choose the action: Delete alone removes a character, with Shift it cuts, with Ctrl
  // and Shift it deletes a word. Shift leaves a movement's action unchanged, and the letter keys
  // shown give an action only with Ctrl.
  struct {
    WORD key;
    TShiftState shift;
    TKeyAction action;
  } cases[] = {
      {VK_LEFT, 0, TKeyAction::CharLeft},
      {VK_LEFT, ssCtrl, TKeyAction::WordLeft},
      {VK_RIGHT, ssShift, TKeyAction::CharRight},
      {VK_RIGHT, ssCtrl | ssShift, TKeyAction::WordRight},
      {VK_UP, ssCtrl, TKeyAction::RowUp},
      {VK_DOWN, 0, TKeyAction::RowDown},
      {VK_HOME, 0, TKeyAction::RowHome},
      {VK_HOME, ssCtrl, TKeyAction::TextHome},
      {VK_END, 0, TKeyAction::RowEnd},
      {VK_END, ssCtrl, TKeyAction::TextEnd},
      {VK_PRIOR, ssCtrl, TKeyAction::PageUp},
      {VK_NEXT, 0, TKeyAction::PageDown},
      {VK_OEM_COMMA, ssCtrl, TKeyAction::RowHome},
      {VK_OEM_COMMA, 0, TKeyAction::None},
      {VK_OEM_PERIOD, ssCtrl, TKeyAction::RowEnd},
      {VK_BACK, 0, TKeyAction::DeleteBack},
      {VK_BACK, ssCtrl, TKeyAction::DeleteWordBack},
      {VK_DELETE, 0, TKeyAction::DeleteChar},
      {VK_DELETE, ssShift, TKeyAction::Cut},
      {VK_DELETE, ssCtrl | ssShift, TKeyAction::DeleteWordAfter},
      {VK_INSERT, 0, TKeyAction::ToggleInsert},
      {VK_INSERT, ssShift, TKeyAction::Paste},
      {VK_INSERT, ssCtrl, TKeyAction::Copy},
      {VK_A, ssCtrl, TKeyAction::SelectAll},
      {VK_A, 0, TKeyAction::None},
      {VK_C, ssCtrl, TKeyAction::Copy},
      {VK_V, ssCtrl, TKeyAction::Paste},
      {VK_X, ssCtrl, TKeyAction::Cut},
      {VK_Z, ssCtrl, TKeyAction::Undo},
      {VK_TAB, ssCtrl, TKeyAction::InsertTab},
      {VK_RETURN, ssCtrl, TKeyAction::NewLine},
      {VK_ESCAPE, 0, TKeyAction::ClearHit},
      {VK_CONVERT, 0, TKeyAction::ReConvert},
      {VK_F5, 0, TKeyAction::None},
  };
  for (const auto &c : cases)
    EXPECT_EQ(KeyActionFor(c.key, c.shift), c.action) << "key " << c.key << " shift " << c.shift;
}

TEST(KeyMap, ReadOnlyBlocksOnlyEdits) {
  EXPECT_TRUE(IsEditAction(TKeyAction::Paste));
  EXPECT_TRUE(IsEditAction(TKeyAction::ToggleInsert));
  EXPECT_TRUE(IsEditAction(TKeyAction::Undo));
  EXPECT_FALSE(IsEditAction(TKeyAction::Copy));
  EXPECT_FALSE(IsEditAction(TKeyAction::SelectAll));
  EXPECT_FALSE(IsEditAction(TKeyAction::PageDown));
}

// 0xB1 is a whole half-width katakana character, while 0xE0 is only the first half of a
// double-byte one and is refused, as are control codes and anything with Ctrl held.
TEST(KeyMap, TypedBytes) {
  EXPECT_TRUE(IsTypedByte('a', ssShift));
  EXPECT_TRUE(IsTypedByte(0xB1, 0));
  EXPECT_FALSE(IsTypedByte('a', ssCtrl));
  EXPECT_FALSE(IsTypedByte(0x7F, 0));
  EXPECT_FALSE(IsTypedByte(0x0D, 0));
  EXPECT_FALSE(IsTypedByte(0xE0, 0));
}

// Neither argument decides alone: with the action None, VK_MENU answers true and VK_F5 false, and
// a real action such as SelectAll can still answer false.
TEST(KeyMap, CaretScrollFixKeys) {
  EXPECT_TRUE(KeyBringsCaretIntoView(VK_MENU, TKeyAction::None));
  EXPECT_TRUE(KeyBringsCaretIntoView(VK_NONCONVERT, TKeyAction::None));
  EXPECT_TRUE(KeyBringsCaretIntoView(VK_LEFT, TKeyAction::CharLeft));
  EXPECT_FALSE(KeyBringsCaretIntoView(VK_A, TKeyAction::SelectAll));
  EXPECT_FALSE(KeyBringsCaretIntoView(VK_F5, TKeyAction::None));
}

// ---- painting rules

TEST(QuoteLine, FirstCharacterAmongTheMarks) {
  EXPECT_TRUE(IsQuoteLine("> quoted", ">", false));
  EXPECT_TRUE(IsQuoteLine("\x81\x84x", "\x81\x84>", false)); // ＞
  EXPECT_FALSE(IsQuoteLine("a>", ">", false));
  EXPECT_FALSE(IsQuoteLine("\r\n", ">", false));
  // '@' (0x40) is the trail byte of 　 (0x81 0x40), not a character of the marks.
  EXPECT_FALSE(IsQuoteLine("@x", "\x81\x40", false));
}

TEST(TabExpansion, StopsEveryTabCountColumnsAndRemembersTabs) {
  // The first TAB fills columns 0 to 5; the second starts at column 8 and fills up to the stop at
  // 12, giving four blanks. tabStarts holds expanded columns, while offsetOf is indexed by source
  // byte and ends with an entry for the end of the text.
  const TExpandedRow e = ExpandTabsForPaint("\tab\tc\r\n", 6);
  EXPECT_EQ(e.text, "      ab    c\r\n");
  EXPECT_EQ(e.tabStarts, (std::vector<int>{0, 8}));
  EXPECT_EQ(e.offsetOf[1], 6);  // 'a'
  EXPECT_EQ(e.offsetOf[4], 12); // 'c'
  EXPECT_EQ(e.offsetOf.back(), static_cast<int>(e.text.size()));
}

TEST(TabExpansion, TabAfterFiveLettersCountsOne) {
  EXPECT_EQ(ExpandTabsForPaint("abcde\tf", 6).text, "abcde f");
}

// The limit applies to the remembered starts alone: the 101st TAB is still expanded, giving 404
// blanks.
TEST(TabExpansion, RemembersOnlyTheFirstHundredTabs) {
  const TExpandedRow e = ExpandTabsForPaint(std::string(101, '\t'), 4);
  EXPECT_EQ(e.tabStarts.size(), 100u);
  EXPECT_EQ(e.tabStarts.back(), 99 * 4);
  EXPECT_EQ(e.text.size(), 101u * 4);
}

TEST(Gutter, WidensByTenPixelsAtOneHundredThousandRows) {
  EightPixelMetrics m;
  const int start = 10 + StartGutterWidth(m, 5);
  EXPECT_EQ(start, 10 + 40 + 7);
  // Five digits need 5 * 8 + 17 = 57 pixels, exactly the start, so nothing moves. A sixth digit
  // needs 65, and one step of 10 gives 67.
  const int at99999 = GutterEdgeFor(start, 99999, m, 10, 5);
  EXPECT_EQ(at99999, start);
  EXPECT_EQ(GutterEdgeFor(at99999, 100000, m, 10, 5), start + 10);
}

TEST(Gutter, ShrinksBackButNotBelowTheStartingWidth) {
  EightPixelMetrics m;
  const int start = 10 + StartGutterWidth(m, 5);
  // Eight digits need 81 pixels, and the edge grows in steps of 10 from 57: 67, 77, 87.
  const int wide = GutterEdgeFor(start, 10000000, m, 10, 5); // 8 digits
  EXPECT_GE(wide, 8 * 8 + 17);
  EXPECT_EQ(wide, 87);
  // 6 digits need 65 pixels; shrinking stops within 1.5 digit widths (12) of that.
  EXPECT_EQ(GutterEdgeFor(wide, 100000, m, 10, 5), 77);
  EXPECT_EQ(GutterEdgeFor(wide, 12, m, 10, 5), wide); // need below the start: stays
  EXPECT_EQ(GutterEdgeFor(start, 12, m, 10, 5), start);
}

TEST(Gutter, StartWidthIsCappedAtOneHundredPixels) {
  class Wide : public EightPixelMetrics {
    int TextWidth(std::string_view s) const override { return 30 * static_cast<int>(s.size()); }
  } m;
  // Five digits measure 150 pixels; the cap brings that to 100 before the fixed 7 are added.
  EXPECT_EQ(StartGutterWidth(m, 5), 107);
}

// ---- scrolling

TEST(VertScrollBar, UnitForOneHundredThousandRowsIsFour) {
  // The highest top row is 100000 + 8 - 40 - 1 = 99967. At unit 3 that would still exceed 32767
  // positions, so the unit is 4 and the maximum, rounded up, 24992.
  const TScrollBarState s = VertScrollBarFor(100000, 40, 0);
  EXPECT_EQ(s.unit, 4);
  EXPECT_LE(s.max, 32767);
  EXPECT_EQ(s.max, (MaxTopRow(100000, 40) + 3) / 4);
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(VertScrollBarFor(100000, 40, 5).pos, 2); // ceil(5 / 4)
}

TEST(VertScrollBar, ShortTextFitsAndIsDisabled) {
  // 10 + 8 - 40 - 1 is negative, and the result is held at 0.
  EXPECT_EQ(MaxTopRow(10, 40), 0);
  const TScrollBarState s = VertScrollBarFor(10, 40, 0);
  EXPECT_EQ(s.unit, 1);
  EXPECT_EQ(s.max, 0);
  EXPECT_FALSE(s.enabled);
}

TEST(VertScrollBar, MaximumTopRowLeavesAFifthOfAPage) {
  EXPECT_EQ(PageMarginRows(40), 8);
  EXPECT_EQ(PageMarginRows(41), 9);
  EXPECT_EQ(MaxTopRow(100, 40), 100 + 8 - 40 - 1);
}

TEST(Scrolling, StepsAreLimitedToTheRange) {
  EXPECT_EQ(LimitVertStep(-5, 3, 50), -3);
  EXPECT_EQ(LimitVertStep(10, 45, 50), 5);
  EXPECT_EQ(LimitVertStep(2, 0, 0), 0);
  EXPECT_EQ(LimitHorzStep(100, 0, 500, 400, 80), 100);
  // The furthest offset is 500 - 80 = 420, so from 300 only 120 remain.
  EXPECT_EQ(LimitHorzStep(500, 300, 500, 400, 80), 120);
  EXPECT_EQ(LimitHorzStep(-50, 20, 500, 400, 80), -20);
  EXPECT_EQ(LimitHorzStep(10, 0, 300, 400, 80), 0); // the widest row fits
}

TEST(HorzScrollBar, UnitAndRange) {
  // 70000 / 32767 rounds up to unit 3, and 70000 / 3 rounds up to 23334. The 80 is taken off after
  // that division.
  const TScrollBarState s = HorzScrollBarFor(70000, 400, 80, 0);
  EXPECT_EQ(s.unit, 3);
  EXPECT_EQ(s.max, 23334 - 80);
  EXPECT_TRUE(s.enabled);
  EXPECT_EQ(HorzScrollBarFor(100, 400, 80, 0).max, 20);
  EXPECT_FALSE(HorzScrollBarFor(100, 400, 80, 0).enabled);
  // 10 - 80 would be negative; the maximum never drops below 1 here.
  EXPECT_EQ(HorzScrollBarFor(10, 400, 80, 0).max, 1);
}

TEST(Wheel, AccumulatesToNotches) {
  int rest = 0;
  EXPECT_EQ(AccumulateWheel(rest, 60), 0);
  EXPECT_EQ(AccumulateWheel(rest, 60), 1);
  EXPECT_EQ(AccumulateWheel(rest, 240), 2);
  EXPECT_EQ(AccumulateWheel(rest, -120), -1);
  // Seven steps of -15 make -105, short of a notch of 120; the eighth completes it.
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(AccumulateWheel(rest, -15), 0);
  EXPECT_EQ(AccumulateWheel(rest, -15), -1);
  EXPECT_EQ(AccumulateWheel(rest, 250), 2);
  EXPECT_EQ(rest, 10);
}

TEST(Wheel, ChangeOfDirectionDropsTheRest) {
  int rest = 0;
  EXPECT_EQ(AccumulateWheel(rest, 100), 0);
  // The 100 left over is discarded, leaving -100, so the next -20 reaches -120. Had it been kept,
  // the sum would be 0 and the last call would give no notch.
  EXPECT_EQ(AccumulateWheel(rest, -100), 0);
  EXPECT_EQ(AccumulateWheel(rest, -20), -1);
}

TEST(AutoScroll, DirectionByRegion) {
  // The y limit is 4 + 10 * 20 = 204, still inside, whereas y = 4 and x = 600 already scroll.
  const TAutoScrollGeometry g{4, 10, 20, 50, 600, 0};
  EXPECT_EQ(AutoScrollFor(100, 205, g), TAutoScroll::Down);
  EXPECT_EQ(AutoScrollFor(100, 204, g), TAutoScroll::None);
  EXPECT_EQ(AutoScrollFor(100, 4, g), TAutoScroll::Up);
  EXPECT_EQ(AutoScrollFor(600, 50, g), TAutoScroll::Right);
  EXPECT_EQ(AutoScrollFor(30, 50, g), TAutoScroll::None); // not scrolled sideways
  TAutoScrollGeometry scrolled = g;
  scrolled.horzOffset = 40;
  EXPECT_EQ(AutoScrollFor(50, 50, scrolled), TAutoScroll::Left);
}

// ---- moving text

TEST(DropPoint, CorrectedForTheRemovedText) {
  const TTextPos start{2, 3};
  // Drop points are given as they were before the removal. On the end row the column becomes drop
  // - end + start, as in 8 - 5 + 3 = 6, and the line becomes the start's; further down only the
  // line changes.
  struct {
    TTextPos end, drop, expected;
  } cases[] = {
      {{2, 7}, {1, 9}, {1, 9}},  // before: unchanged
      {{2, 7}, {2, 1}, {2, 1}},  // same row, before the start
      {{2, 7}, {2, 10}, {2, 6}}, // same row after the end: left by 4
      {{4, 5}, {4, 8}, {2, 6}},  // on the end row of a 3-line removal
      {{4, 5}, {6, 1}, {4, 1}},  // later rows move up by the removed line ends
      {{3, 0}, {3, 4}, {2, 7}},  // a line ending in CR LF: the next line joins the start row
      {{3, 0}, {5, 2}, {4, 2}},
  };
  for (const auto &c : cases) {
    const TTextPos got = AdjustForRemoval(start, c.end, c.drop);
    EXPECT_EQ(got.line, c.expected.line) << c.drop.line << "," << c.drop.col;
    EXPECT_EQ(got.col, c.expected.col) << c.drop.line << "," << c.drop.col;
  }
}

} // namespace
