// Rules of the editor's view and input that need no engine state: character
// classes for word moves, the key map, quote lines, tab expansion for
// painting, the gutter's growth, scroll-bar units and ranges, the wheel
// accumulator, the autoscroll direction and the drop-point correction of a
// text move. ZIvoVodu calls these with its own state.
#pragma once

#include "plat/VirtualKeys.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat {
class TextMetrics;
}

// ---- characters and words (positions are byte offsets in one row's text)

// Length of the character starting at `pos`: 2 for a lead byte followed by a
// byte, else 1.
int CharLenAt(std::string_view text, int pos, bool singleByte);
// Start of the character that ends at `pos` (pos > 0).
int CharStartBefore(std::string_view text, int pos, bool singleByte);
// Word class (0 hiragana ... 7 separators) of the character at `pos`.
int WordClassAt(std::string_view text, int pos, bool singleByte);
// Word class of a character code: a double-byte character as lead*256+trail,
// a single byte as itself.
int WordClassOf(unsigned code);
// Ctrl+Right: the end of the run of characters of the class at `pos`; a TAB,
// CR or NUL stops the run before it. `text` is the row, terminator included.
int WordEndForward(std::string_view text, int pos, bool singleByte);
// Ctrl+Left: the start of the run of characters of the class of the
// character before `pos`, not before column 0.
int WordStartBackward(std::string_view text, int pos, bool singleByte);

// ---- the key map

enum class TKeyAction {
  None,
  CharLeft,
  WordLeft,
  CharRight,
  WordRight,
  RowUp,
  RowDown,
  RowHome,
  TextHome,
  RowEnd,
  TextEnd,
  PageUp,
  PageDown,
  DeleteBack,
  DeleteWordBack,
  DeleteChar,
  DeleteWordAfter,
  Cut,
  Copy,
  Paste,
  ToggleInsert,
  SelectAll,
  Undo,
  InsertTab,
  NewLine,
  ClearHit,
  ReConvert,
};

TKeyAction KeyActionFor(WORD key, TShiftState shift);
// Keys that change the text, and so do nothing while the control is read-only.
bool IsEditAction(TKeyAction action);
// Caret moves (the actions after which Shift extends the selection).
bool IsCaretMove(TKeyAction action);
// With CaretScrollFix: the key brings the caret back into view first.
bool KeyBringsCaretIntoView(WORD key, TKeyAction action);
// Character messages that type: bytes 0x20-0x7E and 0xA0-0xDF without Ctrl.
bool IsTypedByte(unsigned code, TShiftState shift);

// ---- painting

// Whether a logical line whose first row is `firstRow` is a quote: its first
// character (both bytes of a double-byte one) is one of the characters of
// `inyo`.
bool IsQuoteLine(std::string_view firstRow, std::string_view inyo, bool singleByte);

// A row with its tabs expanded to spaces (tab stops every `tabCount` columns
// from the row's start), the expanded offset of every original offset, and the
// expanded columns at which the first `maxTabs` tabs start.
// Division rounded up; 0 for a divisor that is not positive.
int CeilDiv(long long a, long long b);

// The one tab rule: a TAB at 0-based column `column` advances to the next
// multiple of `tabCount` columns. Every measure and the painter use it.
inline int TabAdvance(int column, int tabCount) {
  return tabCount - column % tabCount;
}
// Column count of `s` after tab expansion, and the expansion itself.
int ExpandedLength(std::string_view s, int tabCount);
std::string ExpandTabs(std::string_view s, int tabCount);

struct TExpandedRow {
  std::string text;
  std::vector<int> offsetOf; // size = row size + 1
  std::vector<int> tabStarts;
};
TExpandedRow ExpandTabsForPaint(std::string_view row, int tabCount, int maxTabs = 100);

// The text left edge after the row count changed: grown or shrunk in 10-pixel
// steps so that the decimal row count fits the gutter.
int GutterEdgeFor(int edge, int rowCount, const plat::TextMetrics &metrics, int leftMargin,
                  int lineNoColumn);
// The gutter width ShowLineNumber starts with.
int StartGutterWidth(const plat::TextMetrics &metrics, int lineNoColumn);

// ---- scrolling

int PageMarginRows(int rowsPerPage);
int MaxTopRow(int rowCount, int rowsPerPage);

struct TScrollBarState {
  int unit = 1; // rows or pixels per scroll-bar position
  int max = 0;  // range 0..max
  int pos = 0;
  bool enabled = false;
  friend bool operator==(const TScrollBarState &, const TScrollBarState &) = default;
};
TScrollBarState VertScrollBarFor(int rowCount, int rowsPerPage, int topRow);
TScrollBarState HorzScrollBarFor(int widest, int areaWidth, int horzStep, int horzOffset);
// A vertical step limited so that the top row stays within 0..maxTop.
int LimitVertStep(int step, int topRow, int maxTop);
// A horizontal step limited to 0..widest - horzStep; 0 while the area holds
// the widest row plus one step.
int LimitHorzStep(int step, int offset, int widest, int areaWidth, int horzStep);

// Wheel deltas summed until they make whole notches of 120, so that fine
// wheels and touchpads scroll too: adds `delta` to `rest` and returns the
// whole notches now complete (negative: down), keeping the remainder in
// `rest`. A change of direction drops the remainder.
int AccumulateWheel(int &rest, int delta);

enum class TAutoScroll { None, Up, Down, Right, Left };
struct TAutoScrollGeometry {
  int topMargin = 0;
  int rowsPerPage = 0;
  int linePitch = 1;
  int textLeft = 0;    // text left edge
  int clientWidth = 0; // right edge of the text area
  int horzOffset = 0;
};
TAutoScroll AutoScrollFor(int x, int y, const TAutoScrollGeometry &g);

// ---- text move

struct TTextPos {
  int line = 0;
  int col = 0;
  friend auto operator<=>(const TTextPos &, const TTextPos &) = default;
};
// Where `drop` lies once the text from `start` to `end` (end: the place right
// after the removed text, so a removed final CR LF puts it at column 0 of the
// next line) has been removed. Positions before `start` do not move.
TTextPos AdjustForRemoval(TTextPos start, TTextPos end, TTextPos drop);
