/*
 * Holds the two colour themes as compile-time constants and maps a stored setting to one of them.
 * Lookups go through ThemeOf, which turns an index outside the table into the standard theme, so
 * callers need not check a setting first. Small helpers build the repeated parts: greys, menu
 * gradients and the dark system colours. A selection colour must be picked with the inverted text
 * in mind: the dark theme's text Grey(212) becomes 212 XOR 255 = 43 on its light blue.
 */
#include "model/ColorTheme.h"

#include <array>

namespace {

// Sets red, green and blue alike; level has to stay within 0 to 255, the range of one channel.
constexpr TColor Grey(unsigned level) {
  return RGB(level, level, level);
}

// Starts from the light table and overwrites only some entries, so a system colour not set here
// keeps its light value in the dark theme.
constexpr TSystemColors DarkSystemColors() {
  TSystemColors t = LightSystemColors();
  // The mask keeps the low byte of the system colour constant, which is its index in ByIndex.
  t.ByIndex[clMenu & 0xFF] = Grey(45);
  t.ByIndex[clWindow & 0xFF] = Grey(30);
  t.ByIndex[clMenuText & 0xFF] = Grey(225);
  t.ByIndex[clWindowText & 0xFF] = Grey(225);
  t.ByIndex[clHighlight & 0xFF] = RGB(61, 111, 168);
  t.ByIndex[clHighlightText & 0xFF] = clWhite;
  t.ByIndex[clBtnFace & 0xFF] = Grey(50);
  t.ByIndex[clBtnShadow & 0xFF] = Grey(25);
  t.ByIndex[clGrayText & 0xFF] = Grey(128);
  t.ByIndex[clBtnHighlight & 0xFF] = Grey(80);
  t.ByIndex[clMenuHighlight & 0xFF] = RGB(61, 111, 168);
  return t;
}

constexpr TMenuColor Gradient(TColor start, TColor end, TColor caption) {
  return {start, end, true, caption, caption};
}

// The program's original colours.
constexpr TColorTheme kStandard{
    .Name = "標準",
    .Dark = false,
    .Main = {.Text = clBlack,
             .Back = clWhite,
             .Selection = clBlack,
             .Marks = clGray,
             .Url = clBlack,
             .Quote = clBlack,
             .Underline = clGray},
    .Memo = {.Text = clBlack,
             .Back = clWhite,
             .Selection = clBlack,
             .Marks = clTeal,
             .Url = clBlack,
             .Quote = clBlack,
             .Underline = clGray},
    .Hit = clNavy,
    .GutterText = clGray,
    .GutterBack = clWhite,
    .GutterLine = clGray,
    .Ruler = clGray,
    .Menus = {.BackGround = Gradient(Grey(221), Grey(204), Grey(204)),
              .SelectBackGround = Gradient(Grey(238), Grey(221), Grey(204)),
              .SelectFrame = Grey(102),
              .BarStart = Grey(221),
              .BarEnd = Grey(204),
              .BarCaption = clWhite},
    .MenuBar = {.Outline = Grey(102),
                .SelectedFill = Grey(102),
                .SelectedText = clWhite,
                .HotFill = Grey(187)},
    .StripText = clBlack,
    .StripClickable = RGB(68, 34, 0),
    .System = LightSystemColors(),
    .Chrome = {},
};

// Light grey text on near black, the selection and the find hit in blues,
// marks and numbers in mid greys.
constexpr TColorTheme kDark{
    .Name = "ダーク",
    .Dark = true,
    .Main = {.Text = Grey(212),
             .Back = Grey(30),
             .Selection = RGB(173, 214, 255),
             .Marks = Grey(110),
             .Url = Grey(212),
             .Quote = Grey(212),
             .Underline = Grey(90)},
    .Memo = {.Text = Grey(212),
             .Back = Grey(37),
             .Selection = RGB(173, 214, 255),
             .Marks = RGB(78, 160, 160),
             .Url = Grey(212),
             .Quote = Grey(212),
             .Underline = Grey(90)},
    .Hit = RGB(20, 70, 120),
    .GutterText = Grey(133),
    .GutterBack = Grey(37),
    .GutterLine = Grey(80),
    .Ruler = Grey(133),
    .Menus = {.BackGround = Gradient(Grey(60), Grey(50), Grey(50)),
              .SelectBackGround = Gradient(Grey(85), Grey(70), Grey(50)),
              .SelectFrame = Grey(150),
              .BarStart = Grey(60),
              .BarEnd = Grey(50),
              .BarCaption = clWhite},
    .MenuBar = {.Outline = Grey(150),
                .SelectedFill = Grey(90),
                .SelectedText = clWhite,
                .HotFill = Grey(70)},
    .StripText = Grey(220),
    .StripClickable = RGB(230, 180, 120),
    .System = DarkSystemColors(),
    .Chrome = {.Window = Grey(50),
               .WindowText = Grey(225),
               .Base = Grey(30),
               .AlternateBase = Grey(40),
               .Text = Grey(225),
               .Button = Grey(58),
               .ButtonText = Grey(225),
               .Highlight = RGB(61, 111, 168),
               .HighlightedText = clWhite,
               .Link = RGB(110, 170, 240),
               .Disabled = Grey(128),
               .Light = Grey(80),
               .Midlight = Grey(66),
               .Mid = Grey(40),
               .Dark = Grey(25),
               .Shadow = Grey(10),
               .ToolTipBase = Grey(60),
               .ToolTipText = Grey(225),
               .PlaceholderText = Grey(140)},
};

// The order is tied to the stored setting: position 0 must stay kStandard and position 1 kDark,
// matching kStandardTheme and kDarkTheme. Append a new theme at the end and raise the array size,
// or stored settings would select another theme.
constexpr std::array<TColorTheme, 2> kThemes = {kStandard, kDark};

} // namespace

std::span<const TColorTheme> ColorThemes() {
  return kThemes;
}

const TColorTheme &ThemeOf(int setting) {
  // The size is cast to int to keep the comparison signed. The returned reference points into the
  // static table, so it stays valid for the whole run.
  if (setting < 0 || setting >= static_cast<int>(kThemes.size())) return kThemes[kStandardTheme];
  return kThemes[static_cast<std::size_t>(setting)];
}

// Subtracting the start of the table from the element's address gives its index, which works
// because ThemeOf returns a reference into kThemes, not a copy: 1 gives 1, while -1 and 7 give 0.
int ThemeIndex(int setting) {
  return static_cast<int>(&ThemeOf(setting) - kThemes.data());
}

int FirstStartTheme(bool desktopPrefersDark) {
  return desktopPrefersDark ? kDarkTheme : kStandardTheme;
}
