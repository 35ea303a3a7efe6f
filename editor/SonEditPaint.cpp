// Painting of the editor engine: rows with their selection spans, markers,
// quote colour and links, the row-number gutter, the caret-row underline and
// the top strip, all through plat::Surface inside the shell's paint pass.

#include "editor/SonEdit.h"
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
struct ZIvoVodu::TRowPaint {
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

void ZIvoVodu::DrawRowText(plat::Surface &s, const TRowPaint &rp, const plat::TRect &clip) {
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
  if (!SingleByteMode && lo > 0 && IsTrailAt(text, lo)) --lo;
  if (!SingleByteMode && hi < text.size() && IsTrailAt(text, hi)) ++hi;
  s.TextOutOpaque(rp.x0 + rp.px.At(static_cast<int>(lo)), rp.y, clip,
                  std::string_view(text).substr(lo, hi - lo));
}

plat::FontSpec ZIvoVodu::CanvasFont() const {
  plat::FontSpec f;
  f.face = Font.Name;
  f.height = (Font.Size * 96 + 36) / 72;
  f.bold = Font.Bold;
  f.italic = Font.Italic;
  return f;
}

int ZIvoVodu::LastRowOnPage() const {
  return std::min(RowCount() - 1, FTopRow + std::max(RowsPerPage(), 1) - 1);
}

void ZIvoVodu::MeasureMarkerBoxes() {
  if (FPaint.MarkerFont == Font && FPaint.MarkerCharHeight == FCharHeight) return;
  const plat::TextMetrics &m = FHost.Metrics();
  FPaint.DblSpaceW = m.TextWidth(kDblSpace);
  FPaint.DblSpaceH = m.CharHeight();
  FPaint.SpaceW = m.TextWidth(" ");
  FPaint.EofW = m.TextWidth(kEofMark);
  FPaint.MarkerFont = Font;
  FPaint.MarkerCharHeight = FCharHeight;
}

void ZIvoVodu::Paint(plat::Surface &surface, const plat::TRect &dirty) {
  struct CanvasScope {
    ZIvoVodu &ed;
    ~CanvasScope() { ed.FCanvas = nullptr; }
  } scope{*this};
  FCanvas = &surface;
  if (FReflowPending) TimerFired(kReflowTimer);
  UpdateGutterWidth();
  // The caret may have changed rows by a call that does not know the
  // underline (a host's MoveCaretTo): mark the old one for erasing.
  UpdateUnderline();
  MeasureMarkerBoxes();

  const plat::TRect client{0, 0, FClientWidth, FClientHeight};
  const bool full = dirty.Intersect(client) == client;
  surface.SetFont(CanvasFont());
  surface.SetUnderline(false);

  // Rows whose band meets the dirty rectangle.
  const int last = LastRowOnPage();
  const int pitch = std::max(FLinePitch, 1);
  const int first = std::max(FTopRow, FTopRow + (dirty.top - FTopMargin) / pitch);
  const int stop = std::min(last, FTopRow + (dirty.bottom - 1 - FTopMargin) / pitch);
  int widest = 0;
  for (int r = first; r <= stop; ++r)
    widest = std::max(widest, PaintRow(surface, r));

  // Below the last row down to the bottom of the control.
  const int belowTop = RowTop(last) + pitch;
  if (belowTop < FClientHeight)
    surface.FillRect({0, belowTop, FClientWidth, FClientHeight}, FColor);
  if (first <= stop) PaintGutter(surface, first, stop);
  PaintCaretUnderline(surface);
  if (full || dirty.top < FTopMargin) PaintTopStrip(surface);

  if (first <= stop && OnUserClientDraw)
    OnUserClientDraw(*this, TextLeft(), FClientWidth, full ? first : std::max(0, first - 1), stop);
  const int oldWidest = FPaint.WidestRow;
  FPaint.WidestRow = full ? widest : std::max(FPaint.WidestRow, widest);
  if (FPaint.WidestRow != oldWidest && HorzScrollBar) UpdateScrollBars();
  if (full && OnPaint) OnPaint(*this);
}

void ZIvoVodu::PaintTopStrip(plat::Surface &s) {
  if (FTopMargin > 0) s.FillRect({0, 0, FClientWidth, FTopMargin}, FColor);
  if (!OnUserDraw) return;
  const int cw = std::max(FCharWidth, 1);
  const int c1 = std::max(1, RoundDiv(FHorzOffset, cw));
  const int widestColumn = 32767 / cw / 2;
  const int c2 =
      std::min(RoundDiv(FClientWidth + FHorzOffset, cw), FWordWrap ? FColumn : widestColumn);
  OnUserDraw(*this, c1, c2, TextLeft(), FClientWidth);
  // The handler may have changed the canvas: restore what the rows expect.
  s.SetFont(CanvasFont());
  s.SetUnderline(false);
  s.SetPen(Font.Color, 1, plat::PenMode::Copy);
  s.SetTextColor(Font.Color);
  s.SetBkColor(FColor);
}

TColor ZIvoVodu::QuoteColorOfRow(int row) const {
  if (!ColorPrintF) return Font.Color;
  const int start = FLineIndex.FirstRowOfLine(FLineIndex.LineEndsBefore(row));
  const std::string_view first = FLines.Row(std::min(start, RowCount() - 1));
  return IsQuoteLine(first, Inyostr, SingleByteMode) ? FInyoColor : Font.Color;
}

int ZIvoVodu::PaintRow(plat::Surface &s, int row) {
  const std::string_view raw = FLines.Row(row);
  const TRowEnd end = RowEndOf(raw);
  std::string text(end == TRowEnd::Soft ? raw : raw.substr(0, raw.size() - 2));
  TExpandedRow exp = ExpandTabsForPaint(text, FTabCount);
  PrefixX px(FHost.Metrics(), exp.text);
  const int y = RowTop(row);
  const TRowPaint rp{row,
                     y,
                     TextLeft() - FHorzOffset,
                     {TextLeft(), y, FClientWidth, y + FLinePitch},
                     std::move(text),
                     end,
                     std::move(exp),
                     std::move(px),
                     QuoteColorOfRow(row)};
  const int len = static_cast<int>(rp.text.size());

  // The whole row plainly, its background filled to the right edge.
  PaintRowSpan(s, rp, 0, len, FColor, rp.quote, false);
  if (ColorPrintF) PaintLinks(s, rp);
  if (rp.end == TRowEnd::TextEnd && FShowEOF) {
    s.SetTextColor(FCREOFcolor);
    s.SetBkColor(FColor);
    const int x = rp.TextEndX();
    s.TextOutOpaque(x, y, rp.Clip(x, x + FPaint.EofW), kEofMark);
  }
  if (rp.end == TRowEnd::LineEnd && FShowCR) PaintLineEndMark(s, rp.TextEndX(), y, FCREOFcolor);

  int b = 0, d = 0;
  if (HitSpanOfRow(row, b, d)) {
    PaintRowSpan(s, rp, b, std::min(d, len), FPaint.HitColor, FPaint.HitColor ^ kInvert, true);
  }
  if (SelectedSpanOfRow(row, b, d)) {
    PaintRowSpan(s, rp, b, std::min(d, len), FSelColor, Font.Color ^ kInvert, true);
    if (d > len && rp.end == TRowEnd::LineEnd) {
      // The selected line end: an 8-pixel box with the mark inverted.
      const int x = rp.TextEndX();
      const plat::TRect box = rp.Clip(x, x + 8);
      if (!box.IsEmpty()) s.FillRect(box, FSelColor);
      if (FShowCR) PaintLineEndMark(s, x, y, FCREOFcolor ^ kInvert);
    }
  }
  return rp.px.Total();
}

// Draws bytes [b, d) of the row on `bg`, clipped to their pixel extent; the
// plain span [0, len) fills the row to the right edge.
void ZIvoVodu::PaintRowSpan(plat::Surface &s, const TRowPaint &rp, int b, int d, TColor bg,
                            TColor fg, bool inverted) {
  const int len = static_cast<int>(rp.text.size());
  const int left = b == 0 && !inverted ? rp.band.left : rp.XOf(b);
  const int right = d == len && !inverted ? rp.band.right : rp.XOf(d);
  const plat::TRect clip = rp.Clip(left, right);
  if (clip.IsEmpty()) return;
  s.SetTextColor(fg);
  s.SetBkColor(bg);
  DrawRowText(s, rp, clip);
  PaintMarkers(s, rp, b, d, inverted ? FCREOFcolor ^ kInvert : FCREOFcolor);
}

void ZIvoVodu::PaintMarkers(plat::Surface &s, const TRowPaint &rp, int b, int d, TColor color) {
  const int y = rp.y;
  if (FShowDblSpace && !SingleByteMode) {
    for (int i = 0; i < d;) {
      const int n = CharLenAt(rp.text, i, false);
      if (i >= b && n == 2 && rp.text.compare(i, 2, kDblSpace) == 0) {
        const int x = rp.XOf(i);
        const int l = x + 3, r = x + FPaint.DblSpaceW - 3, t = y + 2,
                  btm = y + FPaint.DblSpaceH - 2;
        s.DottedLine(l, t, r, t, color);
        s.DottedLine(l, btm - 1, r, btm - 1, color);
        s.DottedLine(l, t, l, btm, color);
        s.DottedLine(r - 1, t, r - 1, btm, color);
      }
      i += n;
    }
  }
  if (FShowTAB) {
    const int lo = rp.exp.offsetOf[b], hi = rp.exp.offsetOf[d];
    const int ym = y + FPaint.DblSpaceH / 2;
    s.SetPen(color, 1, plat::PenMode::Copy);
    for (int t : rp.exp.tabStarts) {
      if (t < lo || t >= hi) continue;
      const int x = rp.x0 + rp.px.At(t);
      const int tip = x + 1 + FPaint.SpaceW - 2;
      s.MoveTo(x + 1, ym);
      s.LineTo(tip, ym);
      s.MoveTo(tip, ym);
      s.LineTo(tip - 3, ym - 3);
      s.MoveTo(tip, ym);
      s.LineTo(tip - 3, ym + 3);
    }
  }
}

void ZIvoVodu::PaintLineEndMark(plat::Surface &s, int x, int y, TColor color) {
  const int top = y + static_cast<int>(std::lround(0.2 * FCharHeight));
  const int bottom = y + static_cast<int>(std::lround(0.8 * FCharHeight));
  s.SetPen(color, 1, plat::PenMode::Copy);
  s.MoveTo(x + 4, top);
  s.LineTo(x + 4, bottom);
  s.LineTo(x + 1, bottom - 3);
  s.MoveTo(x + 4, bottom);
  s.LineTo(x + 7, bottom - 3);
}

void ZIvoVodu::PaintLinks(plat::Surface &s, const TRowPaint &rp) {
  const int start = FLineIndex.FirstRowOfLine(FLineIndex.LineEndsBefore(rp.row));
  const TLinkState open = LinkStateAtRow(FLines, rp.row, start, SingleByteMode);
  std::vector<TLinkSpan> spans;
  const std::string_view next =
      rp.row + 1 < RowCount() ? std::string_view(FLines.Row(rp.row + 1)) : std::string_view();
  ScanRowLinks(FLines.Row(rp.row), next, open, SingleByteMode, &spans);
  if (spans.empty()) return;
  s.SetTextColor(FURLColor);
  s.SetBkColor(FColor);
  s.SetUnderline(true);
  for (const TLinkSpan &span : spans) {
    const plat::TRect clip = rp.Clip(rp.XOf(span.begin), rp.XOf(span.end));
    if (!clip.IsEmpty()) DrawRowText(s, rp, clip);
  }
  s.SetUnderline(false);
}

void ZIvoVodu::PaintGutter(plat::Surface &s, int first, int last) {
  const int edge = TextLeft();
  for (int r = first; r <= last; ++r)
    s.FillRect({0, RowTop(r), edge, RowTop(r) + FLinePitch}, FColor);
  if (!FShowLineNumber) return;
  s.SetPen(FCREOFcolor, 1, plat::PenMode::Copy);
  s.MoveTo(edge - 4, FTopMargin);
  s.LineTo(edge - 4, RowTop(LastRowOnPage()) + FCharHeight);
  s.SetTextColor(FCREOFcolor);
  s.SetBkColor(FColor);
  const plat::TextMetrics &m = FHost.Metrics();
  for (int r = first; r <= last; ++r) {
    const std::string number = std::to_string(r + 1);
    const int right = edge - 7;
    const int x = right - m.TextWidth(number);
    s.TextOutOpaque(x, RowTop(r), {std::max(0, x), RowTop(r), right, RowTop(r) + FCharHeight},
                    number);
  }
}

void ZIvoVodu::PaintCaretUnderline(plat::Surface &s) {
  if (!ShowUnderLine || FCaret.Selected || FCaret.AllSelected || FMouseSelecting) return;
  if (FCaret.Row < FTopRow || FCaret.Row > LastRowOnPage()) return;
  const int y = RowTop(FCaret.Row) + FCharHeight;
  s.SetPen(FUlineColor, 1, plat::PenMode::Copy);
  s.MoveTo(FLeftMargin, y);
  s.LineTo(FClientWidth, y);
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

bool ZIvoVodu::SelectedSpanOfRow(int row, int &b, int &d) const {
  const std::string_view text = FLines.Row(row);
  if (FCaret.AllSelected) {
    b = 0;
    d = RowEndOf(text) == TRowEnd::TextEnd ? static_cast<int>(text.size()) - 2
                                           : static_cast<int>(text.size());
    return d > 0;
  }
  if (!FCaret.Selected) return false;
  int r1 = FCaret.AnchorRow, c1 = FCaret.AnchorCol, r2 = FCaret.SelEndRow, c2 = FCaret.SelEndCol;
  if (r2 < r1 || (r2 == r1 && c2 < c1)) {
    std::swap(r1, r2);
    std::swap(c1, c2);
  }
  return SpanOfRange(row, text, r1, c1, r2, c2, b, d);
}

bool ZIvoVodu::HitSpanOfRow(int row, int &b, int &d) const {
  return FPaint.HitOn && SpanOfRange(row, FLines.Row(row), FPaint.HitStartRow, FPaint.HitStartCol,
                                     FPaint.HitEndRow, FPaint.HitEndCol, b, d);
}

void ZIvoVodu::SetHitPaint(int startCol, int startRow, int endCol, int endRow, TColor color) {
  FPaint.HitOn = true;
  FPaint.HitStartCol = startCol, FPaint.HitStartRow = startRow, FPaint.HitEndCol = endCol,
  FPaint.HitEndRow = endRow;
  FPaint.HitColor = ColorToRGB(color);
  InvalidateRows(startRow, endRow);
}

void ZIvoVodu::ClearHitPaint() {
  if (!FPaint.HitOn) return;
  FPaint.HitOn = false;
  InvalidateRows(FPaint.HitStartRow, FPaint.HitEndRow);
}

// ---- gutter growth

bool ZIvoVodu::UpdateGutterWidth() {
  if (!FShowLineNumber) {
    FPaint.GutterRowCount = -1;
    return false;
  }
  // Recomputed when the row count changed, or when the metrics were rebuilt
  // (which puts the gutter back to its starting width).
  if (RowCount() == FPaint.GutterRowCount && FGutterWidth == FPaint.GutterWidthSet) return false;
  FPaint.GutterRowCount = RowCount();
  const plat::TextMetrics &m = FHost.Metrics();
  if (FGutterWidth <= 0) FGutterWidth = StartGutterWidth(m, FLineNoColumn);
  const int edge = GutterEdgeFor(TextLeft(), RowCount(), m, FLeftMargin, FLineNoColumn);
  FPaint.GutterWidthSet = edge - FLeftMargin;
  if (edge == TextLeft()) return false;
  FGutterWidth = edge - FLeftMargin;
  FHost.InvalidateAll();
  UpdateCaret();
  return true;
}
