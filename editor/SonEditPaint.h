// TSonEditPainter: the editor engine's painter. Inside the shell's paint
// pass it draws the rows an engine shows through plat::Surface: each row
// with its selection spans, markers, quote colour and links, the row-number
// gutter, the caret-row underline and the top strip (where the host draws
// through OnUserDraw). It keeps what it remembers between passes (TPaintCache)
// and says which rows need painting when that changes (the caret-row
// underline, the search hit, the gutter's width).
#pragma once

#include "editor/SonEditHost.h"
#include "editor/SonEditRole.h"
#include "plat/Color.h"
#include "plat/Geometry.h"
#include "plat/Surface.h"

#include <vector>

// What the painter remembers between paint passes: the gutter's size, the
// underlined caret row, the search hit painted like a selection, and the
// measured marker boxes of the marker font.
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

class TSonEditPainter : public TSonEditRole {
public:
  explicit TSonEditPainter(ZIvoVodu &editor) : TSonEditRole(editor) {}

  // The shell's paint pass: the rows the dirty rectangle meets, the gutter
  // beside them, the area below the text and (when it reaches above
  // TopMargin) the top strip. A dirty rectangle that covers the client area
  // is a full repaint (OnUserDraw, OnUserClientDraw, OnPaint).
  void Paint(plat::Surface &surface, const plat::TRect &dirty);
  // The surface while a paint pass runs (the OnUserDraw handler draws on
  // it), else null.
  plat::Surface *Canvas() const { return FCanvas; }
  // The font the rows are drawn in (pixel height at 96 dots per inch).
  plat::FontSpec CanvasFont() const;
  // Grows or shrinks the gutter after the row count changed; true when the
  // text left edge moved (then everything is repainted).
  bool UpdateGutterWidth();
  // Marks the old and the new caret-row underline dirty when the caret
  // changed rows.
  void UpdateUnderline();
  // A range painted like a selection in `color`, its text in the inverse
  // colour (the search hit); positions in text order. An empty range is a
  // bar two pixels wide in `color` where it stands.
  void SetHitPaint(int startCol, int startRow, int endCol, int endRow, TColor color);
  void ClearHitPaint();
  bool HitPainted() const { return FCache.HitOn; }
  // Every hit of the search text in the rows a paint pass paints, on a
  // background of `color` (the host's answers to OnFind decide the hits;
  // none while the search text is empty). Only the rows painted are
  // searched, each pass.
  void ShowAllHits(bool on, TColor color);
  bool AllHitsShown() const { return FAllHitsOn; }
  // The search text changed: the hits shown are others.
  void SearchTextChanged();
  // Widest expanded row on the page in pixels, as last painted.
  int WidestRow() const { return FCache.WidestRow; }

private:
  struct TRowPaint;
  int PaintRow(plat::Surface &s, int row); // returns the row's pixel width
  void PaintRowSpan(plat::Surface &s, const TRowPaint &rp, int b, int d, TColor bg, TColor fg,
                    bool inverted);
  void PaintMarkers(plat::Surface &s, const TRowPaint &rp, int b, int d, TColor color);
  void DrawRowText(plat::Surface &s, const TRowPaint &rp, const plat::TRect &clip);
  void PaintLineEndMark(plat::Surface &s, int x, int y, TColor color);
  void PaintLinks(plat::Surface &s, const TRowPaint &rp);
  void PaintGutter(plat::Surface &s, int first, int last);
  void PaintCaretUnderline(plat::Surface &s);
  void PaintTopStrip(plat::Surface &s);
  TColor QuoteColorOfRow(int row) const;
  bool SelectedSpanOfRow(int row, int &b, int &d) const;
  bool HitSpanOfRow(int row, int &b, int &d) const;
  bool EmptyHitInRow(int row) const;
  void MeasureMarkerBoxes();
  int RowTop(int row) const;
  int LastRowOnPage() const;

  struct TPageHit {
    int Row, B, D;
  };
  void CollectPageHits(int first, int stop);
  void PaintPageHits(plat::Surface &s, const TRowPaint &rp);

  TPaintCache FCache;
  plat::Surface *FCanvas = nullptr;
  bool FAllHitsOn = false;
  TColor FAllHitsColor = 0;
  std::vector<TPageHit> FPageHits; // the pass's hits, by row
  std::size_t FPageHitAt = 0;
};
