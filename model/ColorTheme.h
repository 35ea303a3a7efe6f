// The colour themes of the program: every colour its own painting uses (the
// two editors, the line-number pane, the ruler, the find hit, the menus'
// gradients and the menu bar, the message strip, the system colours that
// painting resolves) and, for a dark theme, the colours of the window frame
// the desktop's widgets are drawn in. "標準" is the program's original look;
// "ダーク" is light text on dark ground.
#pragma once

#include "model/MenuRules.h"
#include "plat/Color.h"

#include <span>

// One editor's colours.
struct TEditorColors {
  TColor Text;      // the font's colour
  TColor Back;      // Color
  TColor Selection; // SelColor: selected text is drawn in Text XOR white on it
  TColor Marks;     // CREOFcolor: line ends, [EOF], full-width spaces, tabs
  TColor Url;       // URLColor
  TColor Quote;     // InyoColor
  TColor Underline; // UlineColor: the caret's row
};

// The window frame of a dark theme (a palette for the desktop's widgets).
struct TChromeColors {
  TColor Window, WindowText, Base, AlternateBase, Text, Button, ButtonText;
  TColor Highlight, HighlightedText, Link, Disabled;
  TColor Light, Midlight, Mid, Dark, Shadow;
  TColor ToolTipBase, ToolTipText, PlaceholderText;
};

// The document window's menu bar: its items' outline and fills.
struct TMenuBarColors {
  TColor Outline;
  TColor SelectedFill, SelectedText;
  TColor HotFill;
};

// The owner-drawn menus' gradients (the rest of their look is fixed).
struct TMenuThemeColors {
  TMenuColor BackGround;
  TMenuColor SelectBackGround;
  TColor SelectFrame;
  TColor BarStart, BarEnd, BarCaption;
};

struct TColorTheme {
  const char *Name; // UTF-8, as the settings dialog lists it
  bool Dark;
  TEditorColors Main; // MainEdit
  TEditorColors Memo; // MemoEdit on the side bar
  TColor Hit;         // the find hit's ground; its text is Hit XOR white
  TColor GutterText, GutterBack, GutterLine;
  TColor Ruler; // ticks and numbers; the caret's marker shows in it too
  TMenuThemeColors Menus;
  TMenuBarColors MenuBar;
  TColor StripText, StripClickable; // the message strip's two kinds of entry
  TSystemColors System;
  TChromeColors Chrome; // used by a dark theme only
};

// The themes in the order the settings dialog lists them: the setting
// ColorTheme is the index.
std::span<const TColorTheme> ColorThemes();
inline constexpr int kStandardTheme = 0;
inline constexpr int kDarkTheme = 1;

// The theme of a setting; one outside the list (the -1 of a settings file
// from before the first start) is the standard one.
const TColorTheme &ThemeOf(int setting);
// The index in ColorThemes() of ThemeOf(setting): what the dialog shows.
int ThemeIndex(int setting);
// The setting the first start chooses: dark when the desktop prefers dark.
int FirstStartTheme(bool desktopPrefersDark);
