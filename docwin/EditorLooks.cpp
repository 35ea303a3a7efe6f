/*
 * Sets the looks of an editor engine: the properties a window starts with, and the colours of a
 * theme laid over a settings record. The first part writes to the engine and applies the result
 * itself, the second just fills the record. A font size can be given as a cell height, which is
 * turned into points by measuring the font at each size.
 */
#include "docwin/EditorLooks.h"

#include "plat/qt/FontResolve.h"
#include "plat/qt/QtTextMetrics.h"

#include <cstdlib>
#include <map>

// The fonts are measured once per process and cell height.
int FixedFontPointsForCell(int pixels) {
  // A first request for a height builds and measures 31 fonts, so its answer is kept.
  static std::map<int, int> known;
  if (auto at = known.find(pixels); at != known.end()) return at->second;
  int best = 1, bestMiss = -1;
  for (int points = 6; points <= 36; ++points) {
    plat::FontSpec spec;
    spec.face = "FixedSys";
    spec.height = plat::PointsToPixels(points);
    const int miss = std::abs(plat::QtTextMetrics(plat::MakeQFont(spec)).CharHeight() - pixels);
    // The strict comparison keeps the smaller size of a tie: if two sizes give cells of 18 and 20
    // pixels for a wanted 19, both miss by 1 and the earlier one stays.
    if (bestMiss < 0 || miss < bestMiss) best = points, bestMiss = miss;
  }
  known[pixels] = best;
  return best;
}

void ApplyEditorLook(ZIvoVodu &e, const TEditorLook &look) {
  e.Font.Name = "FixedSys";
  // MainEdit: 9 points, 12 pixels at 96 dots per inch.
  e.Font.Size =
      look.FontCellPixels > 0 ? FixedFontPointsForCell(look.FontCellPixels) : look.FontPoints;
  e.Font.Color = clBlack;
  e.SetBorderStyle(look.Border);
  e.SetTopMargin(4);
  e.SetLeftMargin(look.LeftMargin);
  e.CaretScrollFix = look.CaretScrollFix;
  e.SetCREOFcolor(look.CREOFcolor);
  e.SetShowCR(look.ShowCR);
  e.SetShowDblSpace(look.ShowDblSpace);
  e.SetShowEOF(look.ShowEOF);
  e.SetShowTAB(look.ShowTAB);
  e.ShowUnderLine = look.ShowUnderLine;
  e.HorzScrollBar = look.HorzScrollBar;
  e.VertScrollBar = true;
  e.SetWordWrap(true);
  e.SetAutoWrap(true);
  e.SetColumn(90);
  e.SetTabCount(6);
  e.SetLineSpace(0);
  e.Inyostr = ">";
  e.SetURLColor(clBlack);
  e.SetInyoColor(clBlack);
  e.SetUlineColor(clGray);
  e.SetUndoBuf(1015808);
  e.ApplySettings();
}

void LayEditorColors(TSonEditSettings &s, const TEditorColors &colors) {
  s.Font.Color = colors.Text;
  s.SetColor(colors.Back);
  s.SetSelColor(colors.Selection);
  s.SetCREOFcolor(colors.Marks);
  s.SetURLColor(colors.Url);
  s.SetInyoColor(colors.Quote);
  s.SetUlineColor(colors.Underline);
}
