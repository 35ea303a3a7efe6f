#pragma once
// Geometry of the message strip's question and report dialog, computed from
// the measured texts so that the rules can be checked without a display.
// All coordinates are client pixels of the dialog.

#include "plat/Geometry.h"

#include <vector>

struct TAskLayout {
  int ClientWidth = 0;
  int ClientHeight = 0;
  plat::TRect Label;              // the message
  std::vector<plat::TRect> Items; // one radio button per choice
  plat::TRect Bevel;              // the line above the button
  plat::TRect OkButton;
};

// A default outside 1..itemCount becomes 1 (also for a report, which has no items).
int AskDefaultIndex(int defaultIndex, int itemCount);

// textWidth and labelHeight: the message as the label shows it; itemTextWidths:
// the caption width of every choice (none for a report).
TAskLayout ComputeAskLayout(int textWidth, int labelHeight, const std::vector<int> &itemTextWidths);

// Where a box of `width` x `height` goes on the screen: centred over the
// window that asks (`over`, its frame in screen pixels), or over `screen`
// when no window asks (`over` empty); moved as little as needed to lie
// within `screen`, its top-left corner kept on it when it is larger.
plat::TPoint AskBoxPlace(const plat::TRect &over, int width, int height, const plat::TRect &screen);
