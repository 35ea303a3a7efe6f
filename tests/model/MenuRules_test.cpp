/*
 * Checks the menu rules as plain functions: items and metrics go in as records, and kinds, sizes,
 * rectangles, texts and colours come back to be compared with worked numbers. A fake text measure
 * of fixed character size stands in for a font, so the expected widths can be counted by hand from
 * the captions. Several tests change one item or metrics record step by step, so the order of the
 * statements inside them matters.
 */
#include "model/MenuRules.h"

#include <gtest/gtest.h>

namespace {

// 8 pixels per character (tab included), 14 pixels high.
class FixedMeasure : public TMenuTextMeasure {
public:
  int TextWidth(const std::string &s) const override {
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only first bytes are counted: "新規"
    // is six bytes but two characters, 16 pixels.
    int chars = 0;
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) ++chars;
    return 8 * chars;
  }
  int TextHeight(const std::string &) const override { return 14; }
};
const FixedMeasure kMeasure;

// Fields not set here keep the defaults of TMenuItemInfo, and the tests lean on these: an item is
// visible and starts no new column until a test says so.
TMenuItemInfo Item(const std::string &caption, const std::string &shortcut = {}) {
  TMenuItemInfo i;
  i.Caption = caption;
  i.ShortcutText = shortcut;
  return i;
}
// Sets both the "-" caption and the flag, so the item is a separator whichever of the two a rule
// reads.
TMenuItemInfo Separator() {
  TMenuItemInfo i;
  i.Caption = "-";
  i.IsSeparator = true;
  return i;
}

// The cases fix which rule wins. A slash or backslash in the caption makes a path, even under a
// name that holds "Caption", but a shortcut turns the same text into an ordinary item.
TEST(MenuRules, ItemKinds) {
  struct {
    TMenuItemInfo item;
    const char *name;
    TMenuItemKind kind;
  } cases[] = {
      {Separator(), "", TMenuItemKind::Separator},
      {Item("C:\\data\\a.txt"), "", TMenuItemKind::Path},
      {Item("/home/u/a.txt"), "", TMenuItemKind::Path},
      {Item("/home/u/a.txt", "Ctrl+O"), "", TMenuItemKind::Ordinary},
      {Item("普段使わないメニュー(&/)"), "", TMenuItemKind::Ordinary}, // "/" is the hotkey
      {Item("a&&/b"), "", TMenuItemKind::Path},                        // a literal "&"
      {Item("見出し"), "FileCaption1", TMenuItemKind::Caption},
      {Item("/tmp/x"), "FileCaption1", TMenuItemKind::Path},
      {Item("新規(&N)", "Ctrl+N"), "N1", TMenuItemKind::Ordinary},
  };
  for (auto &c : cases) {
    // Item() takes no name, so it is filled in here; that is why the loop needs a non-const
    // reference.
    c.item.Name = c.name;
    EXPECT_EQ(MenuItemKind(c.item), c.kind) << c.item.Caption;
  }
}

// From 16 by 16, false takes 4 pixels off each side and true adds 2.
TEST(MenuRules, CellSize) {
  EXPECT_EQ(MenuCellSize(false, 16, 16), (TItemSize{12, 12}));
  EXPECT_EQ(MenuCellSize(true, 16, 16), (TItemSize{18, 18}));
}

TEST(MenuRules, MeasuredSizes) {
  TMenuMetrics m;
  m.PathLength = 200;
  m.BarWidth = 8;
  // The first caption counts 13 characters: six with the "&" still in it, a tab, and six for
  // "Ctrl+N". That makes 104 + 12 + 8 = 124 pixels. The 12 is the cell width TMenuMetrics starts
  // with, and the height is 14 + 4 = 18.
  std::vector<TMenuItemInfo> items = {Item("新規(&N)", "Ctrl+N"), Item("C:\\data\\a.txt"),
                                      Separator(), Item("閉じる(&W)")};
  // caption + tab + shortcut, the cell, the bar.
  EXPECT_EQ(MeasureMenuItem(items, 0, m, kMeasure), (TItemSize{8 * 13 + 12 + 8, 18}));
  // A path takes PathLength in place of its text width: 200 + 12 + 8 = 220.
  EXPECT_EQ(MeasureMenuItem(items, 1, m, kMeasure), (TItemSize{200 + 12 + 8, 18}));
  EXPECT_EQ(MeasureMenuItem(items, 2, m, kMeasure).Height, 6);
  EXPECT_EQ(MeasureMenuItem(items, 3, m, kMeasure).Width, 8 * (7 + 3) + 12 + 8); // + 3 blanks

  m.PathLength = 0; // a path is then measured as its caption
  // 13 characters and the 3 blanks of an item without a shortcut make 128 pixels, 148 with cell
  // and bar.
  EXPECT_EQ(MeasureMenuItem(items, 1, m, kMeasure).Width, 8 * (13 + 3) + 12 + 8);

  // The cell decides the height when it is taller than the text + 4.
  m.CellHeight = 24;
  EXPECT_EQ(MeasureMenuItem(items, 3, m, kMeasure).Height, 24);
}

TEST(MenuRules, TheBarWidensOnlyTheFirstColumnOfAMenuWhoseFirstItemShows) {
  TMenuMetrics m;
  m.BarWidth = 8;
  std::vector<TMenuItemInfo> items = {Item("a"), Item("b"), Item("c")};
  items[1].BreakBefore = true;
  // One character and three blanks at 8 pixels, plus the cell: 44, or 52 with the bar.
  const int plain = 8 * 4 + 12;
  EXPECT_EQ(MeasureMenuItem(items, 0, m, kMeasure).Width, plain + 8);
  EXPECT_EQ(MeasureMenuItem(items, 2, m, kMeasure).Width, plain); // second column
  m.BarTopOnly = true;                                            // not asked when measuring
  EXPECT_EQ(MeasureMenuItem(items, 0, m, kMeasure).Width, plain + 8);
  items[0].Visible = false;
  EXPECT_EQ(MeasureMenuItem(items, 0, m, kMeasure).Width, plain);
  m.BarEnabled = false;
  // Shown again, so that only the switched-off bar can account for the missing 8 pixels.
  items[0].Visible = true;
  EXPECT_EQ(MeasureMenuItem(items, 0, m, kMeasure).Width, plain);
}

// The bar needs all of these: it is enabled, the first item shows, the item stands before any
// column break, and the menu is of the first level unless BarTopOnly is off. Measuring ignores
// that last condition; drawing does not.
TEST(MenuRules, SideBarDecisions) {
  std::vector<TMenuItemInfo> items = {Item("a"), Item("b"), Item("c")};
  items[2].BreakBefore = true;
  TMenuMetrics m;
  struct {
    bool topOnly, firstLevel, firstVisible, enabled;
    std::size_t index;
    bool bar;
  } cases[] = {
      {false, false, true, true, 0, true},  {false, false, true, true, 1, true},
      {false, false, true, true, 2, false}, // second column
      {true, true, true, true, 1, true},    // a drop-down of the bar or a popup's root
      {true, false, true, true, 1, false},  // a submenu with TopOnly
      {false, true, false, true, 1, false}, // first item hidden
      {false, true, true, false, 0, false}, // bar switched off
  };
  for (const auto &c : cases) {
    // The metrics and items are shared by the cases, so each round sets all three varying fields
    // and no case inherits from the one before.
    m.BarTopOnly = c.topOnly;
    m.BarEnabled = c.enabled;
    items[0].Visible = c.firstVisible;
    EXPECT_EQ(DrawsSideBar(items, c.index, m, c.firstLevel), c.bar)
        << c.topOnly << c.firstLevel << c.firstVisible << c.enabled << c.index;
  }
}

// An item is 18 high and a separator 6. The hidden item adds nothing and the break ends the count,
// giving 42; without the break the last two items join in for 78.
TEST(MenuRules, ColumnHeightCountsTheVisibleItemsOfTheFirstColumn) {
  TMenuMetrics m;
  std::vector<TMenuItemInfo> items = {Item("a"), Separator(),         Item("hidden"),
                                      Item("c"), Item("next column"), Item("e")};
  items[2].Visible = false;
  items[4].BreakBefore = true;
  EXPECT_EQ(ColumnHeight(items, m, kMeasure), 18 + 6 + 18);
  items[4].BreakBefore = false;
  EXPECT_EQ(ColumnHeight(items, m, kMeasure), 18 + 6 + 18 + 18 + 18);
}

TEST(MenuRules, LayoutOfBarCellTextAndShortcut) {
  TMenuMetrics m;
  m.BarWidth = 8;
  m.PathLength = 200;
  std::vector<TMenuItemInfo> items = {Item("a", "F3"), Item("/tmp/b"), Separator()};
  // The last argument, 42, is the column height, so the bar runs from 2 to 44, well past this
  // item's bottom at 20. From left to right: bar 2 to 10, cell 10 to 22, text from 23, one pixel
  // past the cell, to 290, ten short of the right edge.
  const TItemLayout first = LayoutMenuItem(items, 0, {2, 2, 300, 20}, m, true, 42);
  EXPECT_TRUE(first.PaintsBar);
  EXPECT_EQ(first.Bar, (plat::TRect{2, 2, 10, 44}));
  EXPECT_EQ(first.Background, (plat::TRect{10, 2, 300, 20}));
  EXPECT_EQ(first.Cell, (plat::TRect{10, 2, 22, 20}));
  EXPECT_EQ(first.Text, (plat::TRect{23, 2, 290, 20}));
  EXPECT_EQ(first.Shortcut.right, 290);

  const TItemLayout path = LayoutMenuItem(items, 1, {2, 20, 300, 38}, m, true, 42);
  EXPECT_FALSE(path.PaintsBar); // painted once, with the first item
  // The background must still start right of the bar, or this item would paint over what the first
  // one drew. The text then ends at 23 + 200 = 223.
  EXPECT_EQ(path.Background.left, 10);
  EXPECT_EQ(path.Text, (plat::TRect{23, 20, 223, 38}));

  m.PathLength = 0; // no path length: the path keeps the item's width
  EXPECT_EQ(LayoutMenuItem(items, 1, {2, 20, 300, 38}, m, true, 42).Text.right, 290);

  const TItemLayout sep = LayoutMenuItem(items, 2, {2, 38, 300, 44}, m, true, 42);
  // The line is inset by 5 at both ends: 10 + 5 and 300 - 5.
  EXPECT_EQ(sep.Separator, (plat::TRect{15, 38, 295, 44}));

  m.BarTopOnly = true; // a submenu has no bar
  EXPECT_EQ(LayoutMenuItem(items, 0, {2, 2, 300, 20}, m, false, 42).Background.left, 2);
}

// Modifiers come out in the order Shift, Ctrl, Alt. Without a key name the result is empty, even
// with a modifier set.
TEST(MenuRules, ShortcutTexts) {
  EXPECT_EQ(ShortCutToText("Left", true, true, true), "Shift+Ctrl+Alt+Left");
  EXPECT_EQ(ShortCutToText("F7", true, true, false), "Shift+Ctrl+F7");
  EXPECT_EQ(ShortCutToText("", true, false, false), "");
  // Every displayed text ends in a blank, whether or not an arrow replaced a key name.
  struct {
    const char *in, *out;
  } cases[] = {
      {"Shift+Ctrl+Alt+Left", "Shift+Ctrl+Alt+← "},
      {"Ctrl+Alt+Right", "Ctrl+Alt+→ "},
      {"Up", "↑ "},
      {"Shift+Down", "Shift+↓ "},
      {"Ctrl+F3", "Ctrl+F3 "},
      {"PgUp", "Pg↑ "}, // the first "Up" wherever it stands
  };
  for (const auto &c : cases)
    EXPECT_EQ(ShortcutDisplayText(c.in), c.out);
}

// The number is the item's index plus one, separators and ordinary items included, so the path at
// index 2 becomes "3). ".
TEST(MenuRules, PathItemsAreNumberedByTheirPosition) {
  std::vector<TMenuItemInfo> items = {Item("開く(&O)", "Ctrl+O"), Separator(),
                                      Item("C:\\data\\a.txt"), Item("/tmp/b.txt", "F5")};
  EXPECT_EQ(MenuCaptionText(items, 2), "3). C:\\data\\a.txt");
  EXPECT_EQ(MenuCaptionText(items, 3), "/tmp/b.txt"); // with a shortcut: ordinary
  EXPECT_EQ(MenuCaptionText(items, 0), "開く(&O)");
  EXPECT_EQ(StripHotkey("開く(&O).."), "開く(O)..");
  EXPECT_EQ(StripHotkey("a&&b"), "a&b");
}

TEST(MenuRules, LongPathsLoseTheirMiddle) {
  const std::string path = "3). C:\\data\\very\\long\\folder\\name\\a.txt"; // 40 characters
  // 200 pixels hold 25 characters, so the path must be cut.
  const std::string cut = ElidePath(path, 200, kMeasure);
  EXPECT_LE(kMeasure.TextWidth(cut), 200);
  EXPECT_EQ(cut.rfind("...\\a.txt"), cut.size() - 9);
  // Searching backwards from position 0 can match only there, so this tests how the text begins.
  EXPECT_EQ(cut.rfind("3). C:\\", 0), 0u);
  EXPECT_EQ(ElidePath("3). C:\\a.txt", 200, kMeasure), "3). C:\\a.txt");

  // Multi-byte characters are cut whole.
  const std::string jp = "/ホーム/文書/とても長いフォルダの名前/メモ.txt";
  // The path has 27 characters and 160 pixels hold 20.
  const std::string jcut = ElidePath(jp, 160, kMeasure);
  EXPECT_LE(kMeasure.TextWidth(jcut), 160);
  const std::string last = "/メモ.txt";
  EXPECT_EQ(jcut.substr(jcut.size() - last.size()), last);
  EXPECT_EQ(jcut.rfind(".../メモ.txt"), jcut.size() - last.size() - 3);
  EXPECT_EQ(jcut.find('\xE3', jcut.size() - 1), std::string::npos);

  // When even the last part does not fit, its end goes too.
  const std::string tail = ElidePath("/a/" + std::string(40, 'x'), 80, kMeasure);
  // The mark and the slash use four of the ten characters, which leaves six for the name.
  EXPECT_EQ(tail, ".../xxxxxx"); // 10 characters, 80 pixels
}

TEST(MenuRules, Backgrounds) {
  // The last two colours of each record are those of a heading. The distinct values 1 to 4 show
  // which record and field a result was taken from.
  TMenuColor bg{RGB(221, 221, 221), RGB(204, 204, 204), true, RGB(1, 1, 1), RGB(2, 2, 2)};
  TMenuColor sel{RGB(238, 238, 238), RGB(221, 221, 221), true, RGB(3, 3, 3), RGB(4, 4, 4)};
  TMenuSelection style{0, rtRect, RGB(102, 102, 102)};
  TMenuItemInfo plain = Item("a");
  TMenuItemInfo heading = Item("見出し");
  heading.Name = "GroupCaption";

  TItemBackground b = MenuItemBackground(plain, true, bg, sel, style);
  EXPECT_EQ(b.How, TItemBackground::Gradient);
  EXPECT_EQ(b.Color1, RGB(238, 238, 238));
  EXPECT_EQ(b.Color2, RGB(221, 221, 221));
  EXPECT_TRUE(b.Frame);
  EXPECT_EQ(b.FrameColor, RGB(102, 102, 102));

  b = MenuItemBackground(plain, false, bg, sel, style);
  EXPECT_EQ(b.How, TItemBackground::Gradient);
  EXPECT_EQ(b.Color1, RGB(221, 221, 221));
  EXPECT_FALSE(b.Frame);

  // A selected heading takes its colours from the selection but gets no frame, although the style
  // still asks for a rectangle.
  b = MenuItemBackground(heading, true, bg, sel, style);
  EXPECT_EQ(b.How, TItemBackground::OutlinedRect);
  EXPECT_EQ(b.Color1, RGB(3, 3, 3));
  EXPECT_EQ(b.Color2, RGB(4, 4, 4));
  EXPECT_FALSE(b.Frame);
  EXPECT_EQ(MenuItemBackground(heading, false, bg, sel, style).Color1, RGB(1, 1, 1));

  // With gradients and frame off, plain items fall back to the system menu colours.
  bg.EnabledGradation = sel.EnabledGradation = false;
  style.DrawRect = rtNone;
  EXPECT_EQ(MenuItemBackground(plain, true, bg, sel, style).Color1, clMenuHighlight);
  EXPECT_FALSE(MenuItemBackground(plain, true, bg, sel, style).Frame);
  EXPECT_EQ(MenuItemBackground(plain, false, bg, sel, style).Color1, clMenu);
}

TEST(MenuRules, CaptionColourAndStyle) {
  TMenuItemInfo item = Item("a");
  item.Enabled = false;
  EXPECT_EQ(MenuTextColor(item), clGrayText);
  // The item is still disabled here: a heading's name outweighs the grey of a disabled item.
  item.Name = "Caption2";
  EXPECT_EQ(MenuTextColor(item), clMenuText);

  // Bold comes from the default item; the styles of the selection are added only while the item is
  // selected.
  TMenuSelection style{fsItalic | fsUnderline, rtNone, clBlack};
  item.Default = true;
  EXPECT_EQ(MenuCaptionStyles(item, false, style), unsigned(fsBold));
  EXPECT_EQ(MenuCaptionStyles(item, true, style), unsigned(fsBold | fsItalic | fsUnderline));
  item.Default = false;
  EXPECT_EQ(MenuCaptionStyles(item, false, style), 0u);
}

} // namespace
