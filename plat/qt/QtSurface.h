// plat::Surface over a QPainter that is active on a widget, image or pixmap.
//
// Text is Shift-JIS, converted per call; the font's top-left cell corner is
// the text origin, as the program expects. A code that stands for another
// character (SetCodeTexts) is drawn as that character, centred in the cell
// of a double-byte character (the width QtTextMetrics gives every code of
// the user-defined area), made smaller where it is wider. Pen lines are drawn pixel by pixel
// with the end point left out, so an XOR line drawn twice leaves no trace.
#pragma once

#include "plat/CellGrid.h"
#include "plat/Surface.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

// A plain colour as it is; a system colour as the program's current table
// has it (SetSystemColors: a colour theme's; at first the light desktop's).
QColor ToQColor(TColor color);
void SetSystemColors(const TSystemColors &colors);
const TSystemColors &SystemColors();

class QtSurface : public Surface {
public:
  // The painter must stay active while the surface is used. Antialiasing of
  // shapes is switched off (rows, markers and frames are pixel exact).
  explicit QtSurface(QPainter &painter);

  void SetFont(const FontSpec &font) override;
  void SetUnderline(bool on) override;
  void SetCodeTexts(const CodeTexts *texts) override { FCodeTexts = texts; }
  void SetTextColor(TColor color) override;
  void SetBkColor(TColor color) override;
  void TextOutOpaque(int x, int y, const TRect &clip, std::string_view sjis) override;
  void TextOutTransparent(int x, int y, std::string_view sjis) override;
  void FillRect(const TRect &rect, TColor color) override;
  void FrameRect(const TRect &rect, TColor color) override;
  void SetPen(TColor color, int width, PenMode mode) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void DottedLine(int x1, int y1, int x2, int y2, TColor color) override;
  // Moves pixels only on image and pixmap devices; a widget's pixels are
  // moved by the widget itself (QWidget::scroll) outside the paint pass, and
  // there the call leaves the rectangle as it is.
  void ScrollRect(const TRect &rect, int dx, int dy) override;

  // How the text drawn from now on shows the single byte 0x5C.
  void SetBackslashGlyph(BackslashGlyph glyph);

  // What the surface knows of a logical font, shared by every surface.
  struct TFontFacts {
    FontSpec spec;
    QFont font;
    int ascent = 0;
    TCellGrid grid{1, true}; // of a font on cells; others are drawn as they come
    // Found when first needed.
    mutable bool yenKnown = false, yen = false;
    mutable bool backslashFontKnown = false;
    mutable std::optional<QFont> backslashFont;
    // For placing glyphs one by one: the advance of each character (by its
    // Shift-JIS code; negative until measured) and the font letter-spaced
    // by each gap met, so that a page measures and makes fonts only once.
    mutable std::vector<float> advances;
    mutable std::vector<std::pair<qreal, QFont>> spaced;
    qreal Advance(int code, const QString &ch) const;
    const QFont &Spaced(qreal gap) const;
  };

private:
  void EnsureFont();
  void DrawText(int x, int y, std::string_view sjis);
  bool MustPlaceGlyphs(std::string_view sjis);
  bool HoldsCodes(std::string_view sjis) const;
  std::string_view CodeText(std::string_view sjis, std::size_t i) const;
  void DrawPlaced(int x, int y, std::string_view sjis);
  // `text` in `font`, centred in the cell from `at` to `at` + `cell`.
  void DrawCentred(const QString &text, const QFont &font, qreal at, qreal cell, qreal baseline);
  void DrawInCell(double x, int y, double cell, const QString &character);
  // The text and font 0x5C is drawn with when it is not the font's own
  // U+005C; nullopt when it is.
  std::optional<QString> BackslashSubstitute(QFont &font);
  void DrawPoints(const std::vector<QPoint> &points, const QColor &color, PenMode mode);

  QPainter &FPainter;
  const CodeTexts *FCodeTexts = nullptr;
  FontSpec FFontSpec;
  std::shared_ptr<const TFontFacts> FFacts;
  BackslashGlyph FBackslash = BackslashGlyph::AsFont;
  bool FFontDirty = true;
  int FAscent = 0;
  TColor FTextColor = 0x000000;
  TColor FBkColor = 0xFFFFFF;
  TColor FPenColor = 0x000000;
  int FPenWidth = 1;
  PenMode FPenMode = PenMode::Copy;
  QPoint FCurrent;
};

// The pixels of a one-pixel line from `from` to `to`, the end left out.
std::vector<QPoint> LinePixels(QPoint from, QPoint to);

} // namespace plat
