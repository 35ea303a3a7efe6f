/*
 * Measures the colours of the themes instead of comparing them with fixed values, so a new or
 * changed theme is held to the same legibility limits. Luminance feeds Contrast, and Sys turns a
 * system colour into the theme's own before it is measured. The remaining tests pin what sets the
 * standard and dark themes apart, and which theme a stored setting or a first start leads to.
 */
#include "model/ColorTheme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The contrast ratio of two colours (1 to 21), by relative luminance.
double Luminance(TColor c) {
  // Undoes the sRGB gamma of one channel, 0 to 255, giving linear light from 0 to 1: linear near
  // black, a power curve above.
  const auto channel = [](unsigned v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) +
         0.0722 * channel(GetBValue(c));
}

// The order of the arguments does not matter, as the lighter colour goes on top. White on black
// gives 1.05 / 0.05 = 21, equal colours give 1.
double Contrast(TColor a, TColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TColor Sys(const TColorTheme &t, TColor system) {
  return ResolveColor(system, t.System);
}

} // namespace

// Text a person reads stands out from its ground by 4.5 to 1 at least (the
// usual rule for small text), the marks and the ruler by 2.5: a theme that
// breaks it is unreadable somewhere.
TEST(ColorTheme, EveryTextOfEveryThemeStandsOutFromItsGround) {
  for (const TColorTheme &t : ColorThemes()) {
    SCOPED_TRACE(t.Name);
    for (const TEditorColors &e : {t.Main, t.Memo}) {
      EXPECT_GE(Contrast(e.Text, e.Back), 4.5);
      // The XOR inverts all three channels: black text, 0x000000, is measured as white, 0xFFFFFF,
      // on the selection colour.
      EXPECT_GE(Contrast(e.Text ^ 0xFFFFFF, e.Selection), 4.5); // selected text
      EXPECT_GE(Contrast(e.Url, e.Back), 4.5);
      EXPECT_GE(Contrast(e.Quote, e.Back), 4.5);
      EXPECT_GE(Contrast(e.Marks, e.Back), 2.5);
      EXPECT_GE(Contrast(e.Marks ^ 0xFFFFFF, e.Selection), 1.5); // a mark inverted in the selection
    }
    EXPECT_GE(Contrast(t.Hit ^ 0xFFFFFF, t.Hit), 4.5);
    EXPECT_GE(Contrast(t.GutterText, t.GutterBack), 3.0);
    EXPECT_GE(Contrast(t.Ruler, t.Main.Back), 2.5);
    // One menu text colour has to be legible on all of these grounds, so both ends of each
    // gradient are measured, plain and selected.
    for (TColor ground : {t.Menus.BackGround.StartColor, t.Menus.BackGround.EndColor,
                          t.Menus.SelectBackGround.StartColor, t.Menus.SelectBackGround.EndColor,
                          Sys(t, clMenu), Sys(t, clBtnFace), t.MenuBar.HotFill})
      EXPECT_GE(Contrast(Sys(t, clMenuText), ground), 4.5);
    EXPECT_GE(Contrast(t.MenuBar.SelectedText, t.MenuBar.SelectedFill), 4.5);
    EXPECT_GE(Contrast(t.StripText, Sys(t, clBtnFace)), 4.5);
    EXPECT_GE(Contrast(t.StripClickable, Sys(t, clBtnFace)), 4.5);
    // The Chrome colours are held to the limit in dark themes only.
    if (t.Dark) {
      EXPECT_GE(Contrast(t.Chrome.Text, t.Chrome.Base), 4.5);
      EXPECT_GE(Contrast(t.Chrome.WindowText, t.Chrome.Window), 4.5);
      EXPECT_GE(Contrast(t.Chrome.ButtonText, t.Chrome.Button), 4.5);
      EXPECT_GE(Contrast(t.Chrome.HighlightedText, t.Chrome.Highlight), 4.5);
    }
  }
}

TEST(ColorTheme, TheStandardThemeIsTheOriginalLookAndTheDarkOneIsDark) {
  const TColorTheme &standard = ThemeOf(kStandardTheme);
  EXPECT_EQ(std::string(standard.Name), "標準");
  EXPECT_FALSE(standard.Dark);
  EXPECT_EQ(standard.Main.Back, clWhite);
  EXPECT_EQ(standard.Main.Text, clBlack);
  EXPECT_EQ(standard.Hit, clNavy);
  EXPECT_EQ(standard.System, LightSystemColors());
  const TColorTheme &dark = ThemeOf(kDarkTheme);
  EXPECT_EQ(std::string(dark.Name), "ダーク");
  EXPECT_TRUE(dark.Dark);
  // For a grey, 0.05 lies between the channel values 63 (about 0.0497) and 64 (about 0.0513).
  for (TColor ground : {dark.Main.Back, dark.Memo.Back, dark.GutterBack, Sys(dark, clMenu),
                        Sys(dark, clBtnFace), dark.Chrome.Window, dark.Chrome.Base})
    EXPECT_LT(Luminance(ground), 0.05);
}

TEST(ColorTheme, ASettingOutsideTheListIsTheStandardThemeAndTheFirstStartFollowsTheDesktop) {
  for (int setting : {-1, 2, 99}) {
    // Comparing addresses shows that the fallback is the standard theme object itself, not a
    // lookalike.
    EXPECT_EQ(&ThemeOf(setting), &ThemeOf(kStandardTheme)) << setting;
    EXPECT_EQ(ThemeIndex(setting), kStandardTheme) << setting;
  }
  EXPECT_EQ(ThemeIndex(kDarkTheme), kDarkTheme);
  EXPECT_EQ(FirstStartTheme(true), kDarkTheme);
  EXPECT_EQ(FirstStartTheme(false), kStandardTheme);
}
