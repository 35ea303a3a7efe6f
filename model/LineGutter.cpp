#include "model/LineGutter.h"

#include "editor/SonEdit.h"
#include "editor/TvlSonEditUtils.h"
#include "plat/TextMetrics.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kBlank[] = "    ";

void DrawRightAligned(plat::Surface &s, const plat::TextMetrics &m, int width, int y,
                      const std::string &text) {
  const int w = m.TextWidth(text);
  const int x = width - w - 10;
  s.TextOutOpaque(x, y, {x, y, x + w, y + m.CharHeight()}, text);
}

} // namespace

plat::FontSpec LineGutterFont(const ZIvoVodu &edit) {
  plat::FontSpec f;
  f.face = "FixedSys";
  f.height = edit.CanvasFont().height;
  return f;
}

void DrawLineNumbers(const ZIvoVodu &edit, plat::Surface &s, const plat::TextMetrics &m, int width,
                     int height) {
  s.SetFont(LineGutterFont(edit));
  s.SetTextColor(kGutterGray);
  s.SetBkColor(clWhite);
  s.SetPen(kGutterGray, 1, plat::PenMode::Copy);

  const int top = edit.TopRow();
  const int pitch = edit.LinePitch();
  const int margin = edit.TopMargin();
  const int visible = std::max(0, VisibleRowCount(edit));
  // Clear what lies below the last row (numbers of a longer text before).
  const int below = visible * pitch + margin;
  if (below < std::max(height, 1000))
    s.FillRect({0, below, width - 1, std::max(height, 1000)}, clWhite);

  for (int r = top; r < top + visible; ++r) {
    std::string text = kBlank;
    if (IsLogicalLineEnd(edit, r - 1)) text += std::to_string(LogicalLineOfRow(edit, r) + 1);
    DrawRightAligned(s, m, width, (r - top) * pitch + margin, text);
  }
  for (int r = top + visible; r < top + edit.RowsPerPage(); ++r)
    DrawRightAligned(s, m, width, (r - top) * pitch + margin, kBlank);
}

void PaintLineGutter(const ZIvoVodu &edit, plat::Surface &s, const plat::TextMetrics &m, int width,
                     int height) {
  s.FillRect({0, 0, width, height}, clWhite);
  s.SetPen(kGutterGray, 1, plat::PenMode::Copy);
  s.MoveTo(width - 1, 0);
  s.LineTo(width - 1, height);
  DrawLineNumbers(edit, s, m, width, height);
}
