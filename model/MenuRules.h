#pragma once
// The measuring and layout rules of the owner-drawn menus: item kinds, sizes,
// the side bar, column heights and the texts drawn for captions, paths and
// shortcuts. Plain data in, plain data out, so that they are checked without
// a display; DrawMenus applies them to Qt's menus.

#include "plat/Color.h"
#include "plat/Geometry.h"

#include <cstddef>
#include <string>
#include <vector>

enum class TMenuItemKind { Separator, Path, Caption, Ordinary };

// What the rules need to know of one menu item. Texts are UTF-8.
struct TMenuItemInfo {
  std::string Caption;      // with "&" hotkey markers
  std::string Name;         // the item's object name
  std::string ShortcutText; // ShortCutToText of the shortcut; empty: none
  std::string Hint;
  bool IsSeparator = false;
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  bool RadioItem = false;
  bool Default = false;
  bool BreakBefore = false; // the item starts a new column
  int ImageIndex = -1;
};

// The settings of TMenuDrawParam that decide sizes and the side bar.
struct TMenuMetrics {
  int PathLength = 0;
  int SeparatorHeight = 6;
  bool BarEnabled = true;
  int BarWidth = 24;
  bool BarTopOnly = false;
  int CellWidth = 12;
  int CellHeight = 12;
};

// Text measuring in the menu's font.
class TMenuTextMeasure {
public:
  virtual ~TMenuTextMeasure() = default;
  virtual int TextWidth(const std::string &utf8) const = 0;
  virtual int TextHeight(const std::string &utf8) const = 0;
};

struct TItemSize {
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TItemSize &, const TItemSize &) = default;
};

// A caption holding a path separator ("/" or a backslash) that is not the
// hotkey character ("(&/)" names a key, not a folder).
bool IsPathCaption(const std::string &caption);
TMenuItemKind MenuItemKind(const TMenuItemInfo &item);

// The cell for check marks and images: the image size + 2, or 12 x 12.
TItemSize MenuCellSize(bool hasImages, int imageWidth, int imageHeight);

// Neither the item nor one before it under the same parent starts a column.
bool InFirstColumn(const std::vector<TMenuItemInfo> &items, std::size_t index);
int MenuItemHeight(const TMenuItemInfo &item, const TMenuMetrics &m, const TMenuTextMeasure &text);
// Sum of the visible items' heights of the first column.
int ColumnHeight(const std::vector<TMenuItemInfo> &items, const TMenuMetrics &m,
                 const TMenuTextMeasure &text);
// firstLevel: a drop-down of the menu bar or the root of a popup menu.
bool DrawsSideBar(const std::vector<TMenuItemInfo> &items, std::size_t index, const TMenuMetrics &m,
                  bool firstLevel);
// `text` measures in the bold italic font, so that bold items fit too.
TItemSize MeasureMenuItem(const std::vector<TMenuItemInfo> &items, std::size_t index,
                          const TMenuMetrics &m, const TMenuTextMeasure &text);

// Where the parts of an item go inside its rectangle.
struct TItemLayout {
  bool PaintsBar = false; // the bar is painted with this item (first of the column)
  plat::TRect Bar;        // valid when PaintsBar
  plat::TRect Background; // right of the bar
  plat::TRect Cell;       // check mark or image
  plat::TRect Text;       // caption (a path is cut to PathLength)
  plat::TRect Shortcut;   // right-aligned shortcut text
  plat::TRect Separator;  // the engraved line's area
};
TItemLayout LayoutMenuItem(const std::vector<TMenuItemInfo> &items, std::size_t index,
                           const plat::TRect &itemRect, const TMenuMetrics &m, bool firstLevel,
                           int columnHeight);

std::string StripHotkey(const std::string &caption);
// "Shift+Ctrl+Alt+" in this order before the key's name.
std::string ShortCutToText(const std::string &keyName, bool shift, bool ctrl, bool alt);
// The first "Up", "Left", "Down" and "Right" become arrows, then a blank follows.
std::string ShortcutDisplayText(const std::string &shortCutText);
// The caption drawn for an item: "n). path" for a path item (n its position
// under its parent + 1), else the caption itself.
std::string MenuCaptionText(const std::vector<TMenuItemInfo> &items, std::size_t index);
// Cuts characters from the middle of a path, keeping its last part as far
// as possible, until it fits in maxWidth.
std::string ElidePath(const std::string &text, int maxWidth, const TMenuTextMeasure &measure);

// Colours of an item background (TMenuDrawParam's BackGround and SelectBackGround).
struct TMenuColor {
  TColor StartColor = clBlack;
  TColor EndColor = clWhite;
  bool EnabledGradation = false;
  TColor CaptionColor = clBlack;
  TColor CaptionBorderColor = clBlack;
};

enum TRectType { rtNone, rtRect };

// Font styles as flags.
enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TMenuSelection {
  unsigned Styles = 0; // TFontStyle flags of the selected item's caption
  TRectType DrawRect = rtNone;
  TColor DrawRectColor = clBlack;
};

// How an item's background is painted.
struct TItemBackground {
  enum Mode { OutlinedRect, Gradient, Fill } How = Fill;
  TColor Color1 = clMenu; // fill, or gradient start, or rectangle brush
  TColor Color2 = clMenu; // gradient end, or rectangle pen
  bool Frame = false;     // a one-pixel frame in FrameColor over it
  TColor FrameColor = clBlack;
};
TItemBackground MenuItemBackground(const TMenuItemInfo &item, bool selected,
                                   const TMenuColor &background, const TMenuColor &selectBackground,
                                   const TMenuSelection &selectStyle);
// The caption's font styles: the selection's when selected, bold added for
// the default item.
unsigned MenuCaptionStyles(const TMenuItemInfo &item, bool selected,
                           const TMenuSelection &selectStyle);

// Grey text for a disabled item unless it is a caption item.
TColor MenuTextColor(const TMenuItemInfo &item);
