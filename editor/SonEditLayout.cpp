// ZIvoVodu: layout metrics, the scrolling state, bringing the caret into view,
// placing the host's caret and naming the dirty rows.
#include "editor/SonEdit.h"

#include "editor/SonEditViewRules.h"
#include "jtext/jconvert.h"

#include <algorithm>
#include <cmath>
#include <vector>

// ---- metrics ------------------------------------------------------------------------

void ZIvoVodu::RecomputeLinePitch() {
  // In percent the spacing scales with the character height: height 16 with 50 percent gives a
  // pitch of 24. Otherwise it is a number of pixels.
  if (FLineSpaceUnit == TLineSizeUnit::uPercent)
    FLinePitch = FCharHeight + static_cast<int>(std::lround(FCharHeight * FLineSpace / 100.0));
  else
    FLinePitch = FCharHeight + FLineSpace;
  // RowsPerPage and PointToPos divide by the pitch, so a negative spacing must not bring it to 0
  // or below.
  FLinePitch = std::max(1, FLinePitch);
}

void ZIvoVodu::RecomputeMetrics() {
  const plat::TextMetrics &m = FHost.Metrics();
  FCharWidth = std::max(1, m.AverageCharWidth());
  FCharHeight = std::max(1, m.CharHeight());
  RecomputeLinePitch();
  // The digits take at most 100 pixels, plus 7 of spacing: four digits of 8 pixels give 39.
  // Without line numbers the gutter has no width.
  FGutterWidth = FShowLineNumber ? std::min(100, m.TextWidth("0") * FLineNoColumn) + 7 : 0;
}

int ZIvoVodu::RowsPerPage() const {
  // Counts whole rows only: a height of 330 with pitch 16 gives 20, and the row cut off at the
  // bottom is left out.
  return std::max(0, TextAreaHeight() / FLinePitch);
}
int ZIvoVodu::ColumnsPerPage() const {
  return std::max(0, TextAreaWidth() / FCharWidth);
}
int ZIvoVodu::PageMarginRows() const {
  return CeilDiv(RowsPerPage(), 5);
}
int ZIvoVodu::HorzStep() const {
  return CeilDiv(std::max(0, TextAreaWidth()), 5);
}

int ZIvoVodu::MaxTopRow() const {
  // Lets the view scroll a little past the end: 100 rows, 20 on a page and a margin of 4 give 83,
  // so the last row, 99, can stand with three empty rows below it.
  return std::max(0, FLines.Count() + PageMarginRows() - RowsPerPage() - 1);
}

void ZIvoVodu::SetClientSize(int width, int height) {
  FWrap.SetSizePending(false);
  FClientWidth = std::max(0, width);
  FClientHeight = std::max(0, height);
  // Rows wrapped for this very width stay as they are (only the height
  // changed, or a burst of resizes came back to it).
  if (FWordWrap && FAutoWrap && !FWrap.ShowsWrapNow()) {
    FWrap.UnwrapAll();
    FWrap.WrapAll();
    FWrap.AfterWholeWrap(true);
  } else {
    ScrollCaretIntoView(0);
    UpdateScrollBars();
    UpdateCaret();
  }
}

// ---- pixel x of columns ---------------------------------------------------------------

int ZIvoVodu::XOfColumn(int row, int col) const {
  const std::string_view r = FLines.Row(row);
  col = std::clamp(col, 0, static_cast<int>(r.size()));
  return FHost.Metrics().TextWidth(FWrap.ExpandTabs(std::string_view(r).substr(0, col)));
}

int ZIvoVodu::ColumnAtX(int row, int x) const {
  const std::string_view r = FLines.Row(row);
  const int textLen = static_cast<int>(TSonStrings::RowEndsLine(r) ? r.size() - 2 : r.size());
  const std::string_view text = std::string_view(r).substr(0, textLen);
  if (x <= 0 || textLen == 0) return 0;
  // Character boundaries of the row's text, then halving over their widths.
  std::vector<int> bounds;
  bounds.reserve(textLen + 1);
  for (int c = 0; c <= textLen;) {
    bounds.push_back(c);
    if (c == textLen) break;
    c += (ByteKind(text, c) == bkLead && c + 1 < textLen) ? 2 : 1;
  }
  const plat::TextMetrics &m = FHost.Metrics();
  auto widthAt = [&](int i) { return m.TextWidth(FWrap.ExpandTabs(text.substr(0, bounds[i]))); };
  int lo = 0;
  int hi = static_cast<int>(bounds.size()) - 1;
  if (widthAt(hi) <= x) return bounds[hi];
  // invariant: width(lo) <= x < width(hi)
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    if (widthAt(mid) <= x)
      lo = mid;
    else
      hi = mid;
  }
  const int x0 = widthAt(lo);
  const int x1 = widthAt(hi);
  return 2 * x < x0 + x1 ? bounds[lo] : bounds[hi];
}

plat::TPoint ZIvoVodu::PointToPos(plat::TPoint client) const {
  const int rpp = std::max(1, RowsPerPage());
  const int dy = client.y - FTopMargin;
  int rel = dy >= 0 ? dy / FLinePitch : -((-dy + FLinePitch - 1) / FLinePitch);
  // Points above or below the page land on its first or last row, so a press or drag outside still
  // gives a valid row.
  rel = std::clamp(rel, 0, rpp - 1);
  const int row = std::clamp(FTopRow + rel, 0, FLines.Count() - 1);
  if (client.x < TextLeft() - 4) return {0, row};
  int col = ColumnAtX(row, client.x - TextLeft() + FHorzOffset);
  const std::string_view r = FLines.Row(row);
  if (!TSonStrings::RowEndsLine(r) && col >= static_cast<int>(r.size()) && row + 1 < FLines.Count())
    return {0, row + 1}; // the end of a soft row is the start of the next
  return {col, row};
}

// ---- caret ------------------------------------------------------------------------------

void ZIvoVodu::SetGoal() {
  FCaret.GoalCol = FCaret.Col;
  // The goal is stored in text pixels, so vertical moves aim at the same x in rows of different
  // widths.
  FCaret.GoalX = XOfColumn(FCaret.Row, FCaret.Col);
}

void ZIvoVodu::UpdateCaret() {
  FCaret.X = XOfColumn(FCaret.Row, FCaret.Col) - FHorzOffset;
  FCaret.Y = (FCaret.Row - FTopRow) * FLinePitch;
  const bool onPage = FCaret.Row >= FTopRow && FCaret.Row < FTopRow + RowsPerPage();
  plat::TPoint at{FCaret.X < 0 ? -5 : CaretX(), onPage ? CaretY() : -2 * FLinePitch - 10};
  FHost.SetCaretPos(at);
  if (FCaret.Row != FCaret.LastRepRow || FCaret.Col != FCaret.LastRepCol ||
      FCaret.X != FCaret.LastRepX) {
    FCaret.LastRepRow = FCaret.Row;
    FCaret.LastRepCol = FCaret.Col;
    FCaret.LastRepX = FCaret.X;
    if (!FSearch.Moving()) ClearHit(); // a moved caret forgets the hit: the next search starts here
    FireCaretEvents();
  }
}

void ZIvoVodu::FireCaretEvents() {
  if (OnSelectionChange) OnSelectionChange(*this);
  if (OnMoveCaret) OnMoveCaret(*this);
}

// ---- scrolling -----------------------------------------------------------------------------

bool ZIvoVodu::ScrollCaretIntoView(int mode) {
  try {
    const int area = TextAreaWidth();
    const int step = HorzStep();
    const int absX = XOfColumn(FCaret.Row, FCaret.Col);
    const int caretX = absX - FHorzOffset;
    int offset = FHorzOffset;
    // Leaves one step of room beyond the caret: with an area of 500 and a step of 100, absolute x
    // 700 gives offset 300 and the caret shows at 400.
    if (caretX > area - 3)
      offset = absX + step - area;
    else if (caretX < 3)
      offset = std::max(0, absX - (area - step));
    offset = std::max(0, offset);

    const int rows = FLines.Count();
    const int rpp = RowsPerPage();
    const int margin = PageMarginRows();
    const int l = rpp - margin;
    const int row = FCaret.Row;
    int top = FTopRow;
    // Modes 1 and 2 place the row even if it is already visible. For row 50 and a page of 20, mode
    // 1 gives top 40, the middle, and mode 2 gives top 46, near the upper edge. Other modes work
    // from the current top row.
    if (mode == 1 || mode == 2) {
      top = mode == 1 ? std::max(0, row - rpp / 2)
                      : std::max(0, row + static_cast<int>(std::lround(0.8 * rpp)) - rpp);
      top = std::min(top, std::max(0, rows - l));
    } else if (row > top + l) {
      top = std::max(0, row - l);
    } else if (top < rows - l && row < top) {
      top = std::max(0, row - margin + 1);
    } else if (top >= rows - l) {
      top = std::max(0, row - l);
    }
    // The same condition under which MaxTopRow is 0: the whole text fits, so it starts at row 0.
    if (rpp >= rows + margin - 1) top = 0;
    const bool changed = offset != FHorzOffset || top != FTopRow;
    if (changed) {
      FHorzOffset = offset;
      FTopRow = top;
      UpdateScrollBars();
      FHost.InvalidateAll();
    }
    // Only the caret's stored place is renewed; moving the host's caret and firing events is left
    // to UpdateCaret.
    FCaret.X = absX - FHorzOffset;
    FCaret.Y = (FCaret.Row - FTopRow) * FLinePitch;
    return changed;
  } catch (...) {
    FHost.ShowErrorBox("Error:OC006");
    return false;
  }
}

void ZIvoVodu::UpdateScrollBars() {
  try {
    const TScrollBarState v = VertScrollBarFor(FLines.Count(), RowsPerPage(), FTopRow);
    FHost.SetScrollRange(TScrollBarKind::Vert, 0, v.max);
    FHost.SetScrollPos(TScrollBarKind::Vert, v.pos);
    FHost.EnableScrollBar(TScrollBarKind::Vert, v.enabled);
    if (HorzScrollBar) {
      const TScrollBarState h =
          HorzScrollBarFor(FPainter.WidestRow(), TextAreaWidth(), HorzStep(), FHorzOffset);
      FHost.SetScrollRange(TScrollBarKind::Horz, 0, h.max);
      FHost.SetScrollPos(TScrollBarKind::Horz, h.pos);
      FHost.EnableScrollBar(TScrollBarKind::Horz, h.enabled);
    }
  } catch (...) {
    FHost.ShowErrorBox("Error:OC005");
  }
}

void ZIvoVodu::InvalidateRows(int first, int last) {
  const int rpp = RowsPerPage();
  const int pageLast = FTopRow + rpp; // one past the last row on the page
  first = std::max(first, FTopRow);
  // Both rows are inclusive, and a negative last row means down to the bottom of the client area,
  // which also covers the space below the text.
  const bool toBottom = last < 0;
  if (!toBottom) last = std::min(last, pageLast - 1);
  if (first >= pageLast || (!toBottom && last < first)) return;
  // With FTopRow 10, pitch 16 and a top margin of 20, rows 12 to 13 give the strip from y 52 to
  // 84.
  const int top = (first - FTopRow) * FLinePitch + FTopMargin;
  const int bottom = toBottom ? FClientHeight : (last - FTopRow + 1) * FLinePitch + FTopMargin;
  FHost.InvalidateRect({0, top, FClientWidth, bottom});
}
