// Painting of the editor engine: rows with their selection spans, markers,
// quote colour and links, the row-number gutter, the caret-row underline and
// the top strip, all through plat::Surface inside the shell's paint pass.

#include "editor/SonEditPaint.h"

#include "editor/SonEdit.h"
#include "editor/SonEditCodes.h"
#include "editor/SonEditViewLinks.h"
#include "editor/SonEditViewRules.h"
#include "plat/CodePage.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

const std::string kEofMark = "[EOF]";
const std::string kDblSpace = "\x81\x40";
constexpr TColor kInvert = 0xFFFFFF;

enum class TRowEnd { Soft, LineEnd, TextEnd };

TRowEnd RowEndOf(std::string_view row) {
  if (row.size() >= 2 && row[row.size() - 2] == '\r') return TRowEnd::LineEnd;
  if (row.size() >= 2 && row[row.size() - 2] == '\0') return TRowEnd::TextEnd;
  return TRowEnd::Soft;
}

int RoundDiv(int a, int b) {
  return b <= 0 ? 0 : static_cast<int>(std::lround(double(a) / b));
}

// Pixel widths of the prefixes of an expanded row, measured once per row.
class PrefixX {
public:
  PrefixX(const plat::TextMetrics &m, const std::string &text) : widths_(text.size() + 1) {
    m.PrefixWidths(text, widths_.data());
  }
  int At(int expandedOffset) const {
    return widths_[std::clamp<std::size_t>(expandedOffset, 0, widths_.size() - 1)];
  }
  int Total() const { return widths_.back(); }

private:
  std::vector<int> widths_;
};

} // namespace

// What painting one row needs, computed once for all of its spans.
struct TSonEditPainter::TRowPaint {
  int row;
  int y;
  int x0;           // x of the row's first byte
  plat::TRect band; // the row's cell across the text area
  std::string text; // the row without its terminator
  TRowEnd end;
  TExpandedRow exp;
  PrefixX px;
  TColor quote;

  int XOf(int col) const { return x0 + px.At(exp.offsetOf[std::clamp<int>(col, 0, text.size())]); }
  int TextEndX() const { return x0 + px.Total(); }
  plat::TRect Clip(int left, int right) const {
    return {std::max(left, band.left), band.top, std::min(right, band.right), band.bottom};
  }
};

namespace {

// Rows longer than this are drawn from the characters that meet the clip
// rectangle only, so that a long unwrapped line costs what a screenful does.
constexpr std::size_t kSliceFrom = 512;

bool IsTrailAt(const std::string &text, std::size_t p) {
  std::size_t run = 0;
  while (p > run && plat::IsSjisLeadByte(static_cast<unsigned char>(text[p - run - 1])))
    ++run;
  return run % 2 == 1;
}

} // namespace

void TSonEditPainter::DrawRowText(plat::Surface &s, const TRowPaint &rp, const plat::TRect &clip) {
  const std::string &text = rp.exp.text;
  if (text.size() <= kSliceFrom) {
    s.TextOutOpaque(rp.x0, rp.y, clip, text);
    return;
  }
  // The expanded bytes [lo, hi) whose cells meet the clip, whole characters.
  std::size_t lo = 0, hi = text.size();
  {
    std::size_t a = 0, b = text.size();
    while (a < b) { // first offset whose x reaches past clip.left
      const std::size_t m = (a + b) / 2;
      if (rp.x0 + rp.px.At(static_cast<int>(m)) <= clip.left)
        a = m + 1;
      else
        b = m;
    }
    lo = a > 0 ? a - 1 : 0;
    a = lo, b = text.size();
    while (a < b) { // first offset whose x reaches clip.right
      const std::size_t m = (a + b) / 2;
      if (rp.x0 + rp.px.At(static_cast<int>(m)) < clip.right)
        a = m + 1;
      else
        b = m;
    }
    hi = std::min(text.size(), a + 1);
  }
  if (!FEd.SingleByteMode && lo > 0 && IsTrailAt(text, lo)) --lo;
  if (!FEd.SingleByteMode && hi < text.size() && IsTrailAt(text, hi)) ++hi;
  s.TextOutOpaque(rp.x0 + rp.px.At(static_cast<int>(lo)), rp.y, clip,
                  std::string_view(text).substr(lo, hi - lo));
}

plat::FontSpec TSonEditPainter::CanvasFont() const {
  plat::FontSpec f;
  f.face = FEd.Font.Name;
  f.height = FEd.Font.PixelHeight();
  f.bold = FEd.Font.Bold;
  f.italic = FEd.Font.Italic;
  f.cells = true;
  return f;
}

int TSonEditPainter::LastRowOnPage() const {
  return std::min(FEd.RowCount() - 1, FEd.FTopRow + std::max(FEd.RowsPerPage(), 1) - 1);
}

void TSonEditPainter::MeasureMarkerBoxes() {
  if (FCache.MarkerFont == FEd.Font && FCache.MarkerCharHeight == FEd.FCharHeight) return;
  const plat::TextMetrics &m = FEd.FHost.Metrics();
  FCache.DblSpaceW = m.TextWidth(kDblSpace);
  FCache.DblSpaceH = m.CharHeight();
  FCache.SpaceW = m.TextWidth(" ");
  FCache.EofW = m.TextWidth(kEofMark);
  FCache.MarkerFont = FEd.Font;
  FCache.MarkerCharHeight = FEd.FCharHeight;
}

void TSonEditPainter::Paint(plat::Surface &surface, const plat::TRect &dirty) {
  struct CanvasScope {
    TSonEditPainter &painter;
    plat::Surface &surface;
    ~CanvasScope() {
      painter.FCanvas = nullptr;
      surface.SetCodeTexts(nullptr);
    }
  } scope{*this, surface};
  FCanvas = &surface;
  // The document's own characters are drawn as themselves.
  surface.SetCodeTexts(FEd.FCodes);
  if (FEd.FReflowPending) FEd.FInput.TimerFired(ZIvoVodu::kReflowTimer);
  UpdateGutterWidth();
  // The caret may have changed rows by a call that does not know the
  // underline (a host's MoveCaretTo): mark the old one for erasing.
  UpdateUnderline();
  MeasureMarkerBoxes();

  const plat::TRect client{0, 0, FEd.FClientWidth, FEd.FClientHeight};
  const bool full = dirty.Intersect(client) == client;
  surface.SetFont(CanvasFont());
  surface.SetUnderline(false);

  // Rows whose band meets the dirty rectangle.
  const int last = LastRowOnPage();
  const int pitch = std::max(FEd.FLinePitch, 1);
  const int first = std::max(FEd.FTopRow, FEd.FTopRow + (dirty.top - FEd.FTopMargin) / pitch);
  const int stop = std::min(last, FEd.FTopRow + (dirty.bottom - 1 - FEd.FTopMargin) / pitch);
  int widest = 0;
  CollectPageHits(first, stop);
  for (int r = first; r <= stop; ++r)
    widest = std::max(widest, PaintRow(surface, r));

  // Below the last row down to the bottom of the control.
  const int belowTop = RowTop(last) + pitch;
  if (belowTop < FEd.FClientHeight)
    surface.FillRect({0, belowTop, FEd.FClientWidth, FEd.FClientHeight}, FEd.FColor);
  if (first <= stop) PaintGutter(surface, first, stop);
  PaintCaretUnderline(surface);
  if (full || dirty.top < FEd.FTopMargin) PaintTopStrip(surface);

  if (first <= stop && FEd.OnUserClientDraw)
    FEd.OnUserClientDraw(FEd, FEd.TextLeft(), FEd.FClientWidth,
                         full ? first : std::max(0, first - 1), stop);
  const int oldWidest = FCache.WidestRow;
  FCache.WidestRow = full ? widest : std::max(FCache.WidestRow, widest);
  if (FCache.WidestRow != oldWidest && FEd.HorzScrollBar) FEd.UpdateScrollBars();
  if (full && FEd.OnPaint) FEd.OnPaint(FEd);
}

void TSonEditPainter::PaintTopStrip(plat::Surface &s) {
  if (FEd.FTopMargin > 0) s.FillRect({0, 0, FEd.FClientWidth, FEd.FTopMargin}, FEd.FColor);
  if (!FEd.OnUserDraw) return;
  const int cw = std::max(FEd.FCharWidth, 1);
  const int c1 = std::max(1, RoundDiv(FEd.FHorzOffset, cw));
  const int widestColumn = 32767 / cw / 2;
  const int c2 = std::min(RoundDiv(FEd.FClientWidth + FEd.FHorzOffset, cw),
                          FEd.FWordWrap ? FEd.FColumn : widestColumn);
  FEd.OnUserDraw(FEd, c1, c2, FEd.TextLeft(), FEd.FClientWidth);
  // The handler may have changed the canvas: restore what the rows expect.
  s.SetFont(CanvasFont());
  s.SetUnderline(false);
  s.SetPen(FEd.Font.Color, 1, plat::PenMode::Copy);
  s.SetTextColor(FEd.Font.Color);
  s.SetBkColor(FEd.FColor);
}

TColor TSonEditPainter::QuoteColorOfRow(int row) const {
  if (!FEd.ColorPrintF) return FEd.Font.Color;
  const int start = FEd.FLineIndex.FirstRowOfLine(FEd.FLineIndex.LineEndsBefore(row));
  const std::string_view first = FEd.FLines.Row(std::min(start, FEd.RowCount() - 1));
  return IsQuoteLine(first, FEd.Inyostr, FEd.SingleByteMode) ? FEd.FInyoColor : FEd.Font.Color;
}

int TSonEditPainter::PaintRow(plat::Surface &s, int row) {
  const std::string_view raw = FEd.FLines.Row(row);
  const TRowEnd end = RowEndOf(raw);
  std::string text(end == TRowEnd::Soft ? raw : raw.substr(0, raw.size() - 2));
  TExpandedRow exp = ExpandTabsForPaint(text, FEd.FTabCount);
  PrefixX px(FEd.FHost.Metrics(), exp.text);
  const int y = RowTop(row);
  const TRowPaint rp{row,
                     y,
                     FEd.TextLeft() - FEd.FHorzOffset,
                     {FEd.TextLeft(), y, FEd.FClientWidth, y + FEd.FLinePitch},
                     std::move(text),
                     end,
                     std::move(exp),
                     std::move(px),
                     QuoteColorOfRow(row)};
  const int len = static_cast<int>(rp.text.size());

  // The whole row plainly, its background filled to the right edge.
  PaintRowSpan(s, rp, 0, len, FEd.FColor, rp.quote, false);
  if (FEd.ColorPrintF) PaintLinks(s, rp);
  if (rp.end == TRowEnd::TextEnd && FEd.FShowEOF) {
    s.SetTextColor(FEd.FCREOFcolor);
    s.SetBkColor(FEd.FColor);
    const int x = rp.TextEndX();
    s.TextOutOpaque(x, y, rp.Clip(x, x + FCache.EofW), kEofMark);
  }
  if (rp.end == TRowEnd::LineEnd && FEd.FShowCR)
    PaintLineEndMark(s, rp.TextEndX(), y, FEd.FCREOFcolor);

  PaintPageHits(s, rp);
  int b = 0, d = 0;
  if (HitSpanOfRow(row, b, d)) {
    PaintRowSpan(s, rp, b, std::min(d, len), FCache.HitColor, FCache.HitColor ^ kInvert, true);
  } else if (EmptyHitInRow(row)) {
    const int x = rp.XOf(FCache.HitStartCol);
    const plat::TRect bar = rp.Clip(x - 1, x + 1);
    if (!bar.IsEmpty()) s.FillRect(bar, FCache.HitColor);
  }
  if (SelectedSpanOfRow(row, b, d)) {
    PaintRowSpan(s, rp, b, std::min(d, len), FEd.FSelColor, FEd.Font.Color ^ kInvert, true);
    if (d > len && rp.end == TRowEnd::LineEnd) {
      // The selected line end: an 8-pixel box with the mark inverted.
      const int x = rp.TextEndX();
      const plat::TRect box = rp.Clip(x, x + 8);
      if (!box.IsEmpty()) s.FillRect(box, FEd.FSelColor);
      if (FEd.FShowCR) PaintLineEndMark(s, x, y, FEd.FCREOFcolor ^ kInvert);
    }
  }
  return rp.px.Total();
}

// Draws bytes [b, d) of the row on `bg`, clipped to their pixel extent; the
// plain span [0, len) fills the row to the right edge.
void TSonEditPainter::PaintRowSpan(plat::Surface &s, const TRowPaint &rp, int b, int d, TColor bg,
                                   TColor fg, bool inverted) {
  const int len = static_cast<int>(rp.text.size());
  const int left = b == 0 && !inverted ? rp.band.left : rp.XOf(b);
  const int right = d == len && !inverted ? rp.band.right : rp.XOf(d);
  const plat::TRect clip = rp.Clip(left, right);
  if (clip.IsEmpty()) return;
  s.SetTextColor(fg);
  s.SetBkColor(bg);
  DrawRowText(s, rp, clip);
  PaintMarkers(s, rp, b, d, inverted ? FEd.FCREOFcolor ^ kInvert : FEd.FCREOFcolor);
}

void TSonEditPainter::PaintMarkers(plat::Surface &s, const TRowPaint &rp, int b, int d,
                                   TColor color) {
  const int y = rp.y;
  if (FEd.FShowDblSpace && !FEd.SingleByteMode) {
    for (int i = 0; i < d;) {
      const int n = CharLenAt(rp.text, i, false);
      if (i >= b && n == 2 && rp.text.compare(i, 2, kDblSpace) == 0) {
        const int x = rp.XOf(i);
        const int l = x + 3, r = x + FCache.DblSpaceW - 3, t = y + 2,
                  btm = y + FCache.DblSpaceH - 2;
        s.DottedLine(l, t, r, t, color);
        s.DottedLine(l, btm - 1, r, btm - 1, color);
        s.DottedLine(l, t, l, btm, color);
        s.DottedLine(r - 1, t, r - 1, btm, color);
      }
      i += n;
    }
  }
  if (FEd.FShowTAB) {
    const int lo = rp.exp.offsetOf[b], hi = rp.exp.offsetOf[d];
    const int ym = y + FCache.DblSpaceH / 2;
    s.SetPen(color, 1, plat::PenMode::Copy);
    for (int t : rp.exp.tabStarts) {
      if (t < lo || t >= hi) continue;
      const int x = rp.x0 + rp.px.At(t);
      const int tip = x + 1 + FCache.SpaceW - 2;
      s.MoveTo(x + 1, ym);
      s.LineTo(tip, ym);
      s.MoveTo(tip, ym);
      s.LineTo(tip - 3, ym - 3);
      s.MoveTo(tip, ym);
      s.LineTo(tip - 3, ym + 3);
    }
  }
}

void TSonEditPainter::PaintLineEndMark(plat::Surface &s, int x, int y, TColor color) {
  const int top = y + static_cast<int>(std::lround(0.2 * FEd.FCharHeight));
  const int bottom = y + static_cast<int>(std::lround(0.8 * FEd.FCharHeight));
  s.SetPen(color, 1, plat::PenMode::Copy);
  s.MoveTo(x + 4, top);
  s.LineTo(x + 4, bottom);
  s.LineTo(x + 1, bottom - 3);
  s.MoveTo(x + 4, bottom);
  s.LineTo(x + 7, bottom - 3);
}

void TSonEditPainter::PaintLinks(plat::Surface &s, const TRowPaint &rp) {
  const int start = FEd.FLineIndex.FirstRowOfLine(FEd.FLineIndex.LineEndsBefore(rp.row));
  const TLinkState open = LinkStateAtRow(FEd.FLines, rp.row, start, FEd.SingleByteMode);
  std::vector<TLinkSpan> spans;
  const std::string_view next = rp.row + 1 < FEd.RowCount()
                                    ? std::string_view(FEd.FLines.Row(rp.row + 1))
                                    : std::string_view();
  ScanRowLinks(FEd.FLines.Row(rp.row), next, open, FEd.SingleByteMode, &spans);
  if (spans.empty()) return;
  s.SetTextColor(FEd.FURLColor);
  s.SetBkColor(FEd.FColor);
  s.SetUnderline(true);
  for (const TLinkSpan &span : spans) {
    const plat::TRect clip = rp.Clip(rp.XOf(span.begin), rp.XOf(span.end));
    if (!clip.IsEmpty()) DrawRowText(s, rp, clip);
  }
  s.SetUnderline(false);
}

void TSonEditPainter::PaintGutter(plat::Surface &s, int first, int last) {
  const int edge = FEd.TextLeft();
  for (int r = first; r <= last; ++r)
    s.FillRect({0, RowTop(r), edge, RowTop(r) + FEd.FLinePitch}, FEd.FColor);
  if (!FEd.FShowLineNumber) return;
  s.SetPen(FEd.FCREOFcolor, 1, plat::PenMode::Copy);
  s.MoveTo(edge - 4, FEd.FTopMargin);
  s.LineTo(edge - 4, RowTop(LastRowOnPage()) + FEd.FCharHeight);
  s.SetTextColor(FEd.FCREOFcolor);
  s.SetBkColor(FEd.FColor);
  const plat::TextMetrics &m = FEd.FHost.Metrics();
  for (int r = first; r <= last; ++r) {
    const std::string number = std::to_string(r + 1);
    const int right = edge - 7;
    const int x = right - m.TextWidth(number);
    s.TextOutOpaque(x, RowTop(r), {std::max(0, x), RowTop(r), right, RowTop(r) + FEd.FCharHeight},
                    number);
  }
}

void TSonEditPainter::PaintCaretUnderline(plat::Surface &s) {
  if (!FEd.ShowUnderLine || FEd.FCaret.Selected || FEd.FCaret.AllSelected ||
      FEd.FInput.MouseSelecting())
    return;
  if (FEd.FCaret.Row < FEd.FTopRow || FEd.FCaret.Row > LastRowOnPage()) return;
  const int y = RowTop(FEd.FCaret.Row) + FEd.FCharHeight;
  s.SetPen(FEd.FUlineColor, 1, plat::PenMode::Copy);
  s.MoveTo(FEd.FLeftMargin, y);
  s.LineTo(FEd.FClientWidth, y);
}

// ---- selection and hit spans

namespace {

// The part [b, d) of `row` inside the range from (r1, c1) to (r2, c2) in text
// order; d beyond the row's text takes its terminator in.
bool SpanOfRange(int row, std::string_view text, int r1, int c1, int r2, int c2, int &b, int &d) {
  if (row < r1 || row > r2) return false;
  const int size = static_cast<int>(text.size());
  b = row == r1 ? std::min(c1, size) : 0;
  d = row == r2 ? std::min(c2, size) : size;
  return d > b;
}

} // namespace

bool TSonEditPainter::SelectedSpanOfRow(int row, int &b, int &d) const {
  const std::string_view text = FEd.FLines.Row(row);
  if (FEd.FCaret.AllSelected) {
    b = 0;
    d = RowEndOf(text) == TRowEnd::TextEnd ? static_cast<int>(text.size()) - 2
                                           : static_cast<int>(text.size());
    return d > 0;
  }
  if (!FEd.FCaret.Selected) return false;
  int r1 = FEd.FCaret.AnchorRow, c1 = FEd.FCaret.AnchorCol, r2 = FEd.FCaret.SelEndRow,
      c2 = FEd.FCaret.SelEndCol;
  if (r2 < r1 || (r2 == r1 && c2 < c1)) {
    std::swap(r1, r2);
    std::swap(c1, c2);
  }
  return SpanOfRange(row, text, r1, c1, r2, c2, b, d);
}

bool TSonEditPainter::HitSpanOfRow(int row, int &b, int &d) const {
  return FCache.HitOn && SpanOfRange(row, FEd.FLines.Row(row), FCache.HitStartRow,
                                     FCache.HitStartCol, FCache.HitEndRow, FCache.HitEndCol, b, d);
}

bool TSonEditPainter::EmptyHitInRow(int row) const {
  return FCache.HitOn && row == FCache.HitStartRow && FCache.HitEndRow == FCache.HitStartRow &&
         FCache.HitEndCol == FCache.HitStartCol;
}

void TSonEditPainter::SetHitPaint(int startCol, int startRow, int endCol, int endRow,
                                  TColor color) {
  FCache.HitOn = true;
  FCache.HitStartCol = startCol, FCache.HitStartRow = startRow, FCache.HitEndCol = endCol,
  FCache.HitEndRow = endRow;
  FCache.HitColor = ColorToRGB(color);
  FEd.InvalidateRows(startRow, endRow);
}

void TSonEditPainter::ClearHitPaint() {
  if (!FCache.HitOn) return;
  FCache.HitOn = false;
  FEd.InvalidateRows(FCache.HitStartRow, FCache.HitEndRow);
}

void TSonEditPainter::UpdateUnderline() {
  const bool shown = FEd.ShowUnderLine && !FEd.FCaret.Selected && !FEd.FCaret.AllSelected &&
                     !FEd.FInput.MouseSelecting();
  const int row = shown ? FEd.FCaret.Row : -1;
  if (row == FCache.UnderlineRow) return;
  // The underline lies on the row's character cell bottom, which may be the
  // next row's first pixel: mark both rows.
  if (FCache.UnderlineRow >= 0) FEd.InvalidateRows(FCache.UnderlineRow, FCache.UnderlineRow + 1);
  if (row >= 0) FEd.InvalidateRows(row, row + 1);
  FCache.UnderlineRow = row;
}

// ---- every hit on the page

namespace {

// Rows searched beyond the last one painted, so that a hit running on from
// it is whole.
constexpr int kHitRowsBeyond = 2;

} // namespace

void TSonEditPainter::ShowAllHits(bool on, TColor color) {
  color = ColorToRGB(color);
  if (on == FAllHitsOn && color == FAllHitsColor) return;
  FAllHitsOn = on;
  FAllHitsColor = color;
  FEd.FHost.InvalidateAll();
}

void TSonEditPainter::SearchTextChanged() {
  if (FAllHitsOn) FEd.FHost.InvalidateAll();
}

// The hits that meet rows first..stop, as spans of those rows. A pattern
// error of the host shows no hits: it is told when the user searches.
void TSonEditPainter::CollectPageHits(int first, int stop) {
  FPageHits.clear();
  FPageHitAt = 0;
  if (!FAllHitsOn || first > stop || FEd.FSearch.FindText().empty()) return;
  const int lastRow = std::min(FEd.RowCount() - 1, stop + kHitRowsBeyond);
  const std::int64_t from = FEd.FLineIndex.OffsetOfRow(first);
  const std::int64_t to =
      FEd.FLineIndex.OffsetOfRow(stop) + static_cast<std::int64_t>(FEd.FLines.Row(stop).size());
  try {
    FEd.FSearch.ForEachHit(
        from, to - from + 1,
        [&](const TSonFindHit &hit) {
          if (hit.Start >= to) return false;
          for (int r = std::max(hit.StartRow, first); r <= std::min(hit.EndRow, stop); ++r) {
            const int b = r == hit.StartRow ? hit.StartCol : 0;
            const int d = r == hit.EndRow ? hit.EndCol : static_cast<int>(FEd.FLines.Row(r).size());
            if (d > b) FPageHits.push_back({r, b, d});
          }
          return true;
        },
        lastRow);
  } catch (...) {
    FPageHits.clear();
  }
}

void TSonEditPainter::PaintPageHits(plat::Surface &s, const TRowPaint &rp) {
  while (FPageHitAt < FPageHits.size() && FPageHits[FPageHitAt].Row < rp.row)
    ++FPageHitAt;
  const int len = static_cast<int>(rp.text.size());
  for (std::size_t i = FPageHitAt; i < FPageHits.size() && FPageHits[i].Row == rp.row; ++i) {
    const int b = std::min(FPageHits[i].B, len), d = std::min(FPageHits[i].D, len);
    const plat::TRect clip = rp.Clip(rp.XOf(b), rp.XOf(d));
    if (clip.IsEmpty()) continue;
    s.SetTextColor(rp.quote);
    s.SetBkColor(FAllHitsColor);
    DrawRowText(s, rp, clip);
    PaintMarkers(s, rp, b, d, FEd.FCREOFcolor);
  }
}

// ---- gutter growth

bool TSonEditPainter::UpdateGutterWidth() {
  if (!FEd.FShowLineNumber) {
    FCache.GutterRowCount = -1;
    return false;
  }
  // Recomputed when the row count changed, or when the metrics were rebuilt
  // (which puts the gutter back to its starting width).
  if (FEd.RowCount() == FCache.GutterRowCount && FEd.FGutterWidth == FCache.GutterWidthSet)
    return false;
  FCache.GutterRowCount = FEd.RowCount();
  const plat::TextMetrics &m = FEd.FHost.Metrics();
  if (FEd.FGutterWidth <= 0) FEd.FGutterWidth = StartGutterWidth(m, FEd.FLineNoColumn);
  const int edge =
      GutterEdgeFor(FEd.TextLeft(), FEd.RowCount(), m, FEd.FLeftMargin, FEd.FLineNoColumn);
  FCache.GutterWidthSet = edge - FEd.FLeftMargin;
  if (edge == FEd.TextLeft()) return false;
  FEd.FGutterWidth = edge - FEd.FLeftMargin;
  FEd.FHost.InvalidateAll();
  FEd.UpdateCaret();
  return true;
}

int TSonEditPainter::RowTop(int row) const {
  return (row - FEd.FTopRow) * FEd.FLinePitch + FEd.FTopMargin;
}
