// The properties a document window fixes for its two editors, MainEdit and
// MemoEdit, as one table; the rest are the control's defaults, and DoUpdate
// lays the settings record over several of them.
#pragma once

#include "editor/SonEdit.h"
#include "model/ColorTheme.h"

struct TEditorLook {
  // The font's size: in points, or by the height of its cell (the row's
  // height in pixels), as the fixed font installed comes closest to it.
  int FontPoints;
  int FontCellPixels;
  TBorderStyle Border;
  int LeftMargin;
  bool CaretScrollFix;
  TColor CREOFcolor;
  bool ShowCR, ShowDblSpace, ShowEOF, ShowTAB, ShowUnderLine;
  bool HorzScrollBar;
};

// clang-format off
inline constexpr TEditorLook MainEditLook{
    .FontPoints = 9, .FontCellPixels = 0, .Border = TBorderStyle::bsNone, .LeftMargin = 4, .CaretScrollFix = true, .CREOFcolor = clGray,
    .ShowCR = true, .ShowDblSpace = true, .ShowEOF = false, .ShowTAB = false, .ShowUnderLine = true,
    .HorzScrollBar = false};
inline constexpr TEditorLook MemoEditLook{
    .FontPoints = 0, .FontCellPixels = 19, .Border = TBorderStyle::bsSingle, .LeftMargin = 10, .CaretScrollFix = false, .CREOFcolor = clTeal,
    .ShowCR = false, .ShowDblSpace = false, .ShowEOF = false, .ShowTAB = false, .ShowUnderLine = false,
    .HorzScrollBar = true};
// clang-format on

// The size in points of the fixed font ("FixedSys" as installed) whose cell
// comes closest to `pixels` high; the smaller size of two as close.
int FixedFontPointsForCell(int pixels);

// Gives `e` the look and the properties both editors share (FixedSys in
// black, top margin 4, word wrap at 90 with automatic wrap, tab count 6, the
// quote and URL colours, the undo buffer), then applies them.
void ApplyEditorLook(ZIvoVodu &e, const TEditorLook &look);

// Lays a colour theme's colours for one editor over its settings (the
// caller applies them).
void LayEditorColors(TSonEditSettings &s, const TEditorColors &colors);
