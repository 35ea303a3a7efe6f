// TPaintCache: what the editor engine's painter remembers between paint
// passes: the gutter's size, the underlined caret row, the search hit painted
// like a selection, and the measured marker boxes of the marker font.
#pragma once

#include "editor/SonEditHost.h"
#include "plat/Color.h"

struct TPaintCache {
  int GutterRowCount = -1; // row count the gutter width was computed for
  int GutterWidthSet = -1;
  int UnderlineRow = -1;
  int WidestRow = 0; // widest expanded row on the page in pixels
  bool HitOn = false;
  int HitStartRow = 0, HitStartCol = 0, HitEndRow = 0, HitEndCol = 0;
  TColor HitColor = 0;
  TSonEditFont MarkerFont;
  int MarkerCharHeight = -1;
  int DblSpaceW = 0, DblSpaceH = 0, SpaceW = 0, EofW = 0;
};
