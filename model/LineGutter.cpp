/*
 * Turns the visible editor rows into labels and draws them as a strip of right-aligned numbers.
 * GutterLayout reads the editor into plain data, and the drawing functions that take a layout work
 * from that data, a font and colours alone. The overloads that take an editor build layout and
 * font first, then call those with the default colours. PaintLineGutter lays the ground and the
 * edge line before it hands over to DrawLineNumbers.
 */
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
  // Four blanks and "12" at 6 pixels a character make w 36, so in a pane 50 wide the text starts
  // at x 4 and ends at 40.
  const int x = width - w - 10;
  s.TextOutOpaque(x, y, {x, y, x + w, y + m.CharHeight()}, text);
}

} // namespace

plat::FontSpec LineGutterFont(const ZIvoVodu &edit) {
  plat::FontSpec f;
  f.face = "FixedSys";
  f.height = edit.Painter().CanvasFont().height;
  return f;
}

TGutterLayout GutterLayout(const ZIvoVodu &edit) {
  TGutterLayout layout;
  layout.Pitch = edit.LinePitch();
  layout.Top = edit.TopMargin();
  const int top = edit.TopRow();
  layout.TextRows = std::max(0, VisibleRowCount(edit));
  layout.Labels.reserve(std::max(layout.TextRows, edit.RowsPerPage()));
  // Row r begins a logical line when row r - 1 ends one. If a line wraps over rows 4 and 5, row 4
  // gets its number, counted from 1, and row 5 an empty label.
  for (int r = top; r < top + layout.TextRows; ++r)
    layout.Labels.push_back(IsLogicalLineEnd(edit, r - 1)
                                ? std::to_string(LogicalLineOfRow(edit, r) + 1)
                                : std::string());
  // Rows beyond the end of the text get blanks, wiping what was there.
  layout.Labels.resize(std::max(layout.TextRows, edit.RowsPerPage()));
  return layout;
}

int GutterPaneWidth(int charHeight) {
  constexpr int kWidth = 50, kHeight = 12;
  // Rounds up: height 12 gives 611 / 12 = 50, height 16 gives 811 / 12 = 67.
  return std::max(kWidth, (kWidth * charHeight + kHeight - 1) / kHeight);
}

void DrawLineNumbers(const TGutterLayout &layout, const plat::FontSpec &font, plat::Surface &s,
                     const plat::TextMetrics &m, int width, int height,
                     const TGutterColors &colors) {
  s.SetFont(font);
  s.SetTextColor(colors.Text);
  s.SetBkColor(colors.Back);
  s.SetPen(colors.Line, 1, plat::PenMode::Copy);
  // Clear what lies below the last row (numbers of a longer text before).
  const int below = layout.TextRows * layout.Pitch + layout.Top;
  const int bottom = std::max(height, 1000);
  if (below < bottom) s.FillRect({0, below, width - 1, bottom}, colors.Back);
  for (std::size_t i = 0; i < layout.Labels.size(); ++i)
    DrawRightAligned(s, m, width, static_cast<int>(i) * layout.Pitch + layout.Top,
                     kBlank + layout.Labels[i]);
}

void DrawLineNumbers(const ZIvoVodu &edit, plat::Surface &s, const plat::TextMetrics &m, int width,
                     int height) {
  DrawLineNumbers(GutterLayout(edit), LineGutterFont(edit), s, m, width, height);
}

void PaintLineGutter(const TGutterLayout &layout, const plat::FontSpec &font, plat::Surface &s,
                     const plat::TextMetrics &m, int width, int height,
                     const TGutterColors &colors) {
  // The fill covers the whole pane, so it has to come before the edge line and the numbers.
  s.FillRect({0, 0, width, height}, colors.Back);
  s.SetPen(colors.Line, 1, plat::PenMode::Copy);
  s.MoveTo(width - 1, 0);
  s.LineTo(width - 1, height);
  DrawLineNumbers(layout, font, s, m, width, height, colors);
}

void PaintLineGutter(const ZIvoVodu &edit, plat::Surface &s, const plat::TextMetrics &m, int width,
                     int height) {
  PaintLineGutter(GutterLayout(edit), LineGutterFont(edit), s, m, width, height);
}
