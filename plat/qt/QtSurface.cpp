#include "plat/qt/QtSurface.h"

#include "plat/CodePage.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace plat {

namespace {

QRect ToQRect(const TRect &r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

QPainter::CompositionMode ModeOf(PenMode mode) {
  return mode == PenMode::Xor ? QPainter::RasterOp_SourceXorDestination
                              : QPainter::CompositionMode_SourceOver;
}

// Fonts are made once per logical font: resolving families and reading
// metrics costs more than a row of text.
struct CachedFont {
  FontSpec spec;
  QFont font;
  int ascent = 0;
};

const CachedFont &FontFor(const FontSpec &spec) {
  static std::vector<CachedFont> cache;
  for (const CachedFont &c : cache)
    if (c.spec == spec) return c;
  if (cache.size() >= 16) cache.erase(cache.begin());
  QFont font = MakeQFont(spec);
  const int ascent = QFontMetrics(font).ascent();
  cache.push_back({spec, std::move(font), ascent});
  return cache.back();
}

} // namespace

QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(static_cast<int>(GetRValue(rgb)), static_cast<int>(GetGValue(rgb)),
                static_cast<int>(GetBValue(rgb)));
}

std::vector<QPoint> LinePixels(QPoint from, QPoint to) {
  std::vector<QPoint> points;
  const int dx = std::abs(to.x() - from.x()), dy = -std::abs(to.y() - from.y());
  const int sx = from.x() < to.x() ? 1 : -1, sy = from.y() < to.y() ? 1 : -1;
  int err = dx + dy, x = from.x(), y = from.y();
  points.reserve(static_cast<std::size_t>(std::max(dx, -dy)));
  while (x != to.x() || y != to.y()) {
    points.emplace_back(x, y);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return points;
}

QtSurface::QtSurface(QPainter &painter) : FPainter(painter) {
  FPainter.setRenderHint(QPainter::Antialiasing, false);
}

void QtSurface::SetFont(const FontSpec &font) {
  if (font == FFontSpec && !FFontDirty) return;
  FFontSpec = font;
  FFontDirty = true;
}

void QtSurface::SetUnderline(bool on) {
  if (FFontSpec.underline == on) return;
  FFontSpec.underline = on;
  FFontDirty = true;
}

void QtSurface::EnsureFont() {
  if (!FFontDirty) return;
  const CachedFont &cached = FontFor(FFontSpec);
  FPainter.setFont(cached.font);
  FAscent = cached.ascent;
  FFontDirty = false;
}

void QtSurface::SetTextColor(TColor color) {
  FTextColor = color;
}

void QtSurface::SetBkColor(TColor color) {
  FBkColor = color;
}

void QtSurface::DrawText(int x, int y, std::string_view sjis) {
  if (sjis.empty()) return;
  EnsureFont();
  FPainter.setPen(ToQColor(FTextColor));
  if (FFontSpec.escapement == 0 && DrawWithCodes(x, y, sjis)) return;
  const QString text = SjisToQString(sjis);
  if (FFontSpec.escapement == 0) {
    FPainter.drawText(QPoint(x, y + FAscent), text);
    return;
  }
  // Rotated text turns about its origin, counter-clockwise.
  FPainter.save();
  FPainter.translate(x, y);
  FPainter.rotate(-FFontSpec.escapement / 10.0);
  FPainter.drawText(QPoint(0, FAscent), text);
  FPainter.restore();
}

// Text holding codes that stand for other characters goes in stretches:
// the CP932 text between them as it is, each of them in its cell. False when
// it holds none (the text is drawn whole).
bool QtSurface::DrawWithCodes(int x, int y, std::string_view sjis) {
  if (!FCodeTexts || !FCodeTexts->Any()) return false;
  const QFontMetricsF metrics(FPainter.font());
  const double cell = metrics.horizontalAdvance(QChar(0x3000));
  double pen = x;
  std::size_t from = 0;
  bool drew = false;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto lead = static_cast<unsigned char>(sjis[i]);
    if (!IsSjisLeadByte(lead) || i + 1 >= sjis.size()) {
      ++i;
      continue;
    }
    const int code = lead * 256 + static_cast<unsigned char>(sjis[i + 1]);
    const std::string_view character =
        lead >= 0xF0 && lead <= 0xF9 ? FCodeTexts->TextOf(code) : std::string_view();
    if (character.empty()) {
      i += 2;
      continue;
    }
    if (i > from) {
      const QString run = SjisToQString(sjis.substr(from, i - from));
      FPainter.drawText(QPointF(std::round(pen), y + FAscent), run);
      pen += metrics.horizontalAdvance(run);
    }
    DrawInCell(pen, y, cell, Utf8ToQString(character));
    pen += cell;
    from = i += 2;
    drew = true;
  }
  if (!drew) return false;
  if (from < sjis.size())
    FPainter.drawText(QPointF(std::round(pen), y + FAscent), SjisToQString(sjis.substr(from)));
  return true;
}

void QtSurface::DrawInCell(double x, int y, double cell, const QString &character) {
  const QFontMetricsF metrics(FPainter.font());
  const double width = metrics.horizontalAdvance(character);
  if (width <= cell) {
    FPainter.drawText(QPointF(std::round(x + (cell - width) / 2), y + FAscent), character);
    return;
  }
  // Wider than the cell (an emoji sequence, a font's wide glyph): smaller,
  // on the middle of the cell.
  const double k = cell / width;
  const double height = metrics.height();
  FPainter.save();
  FPainter.translate(x, y + (1 - k) * height / 2 + k * FAscent);
  FPainter.scale(k, k);
  FPainter.drawText(QPointF(0, 0), character);
  FPainter.restore();
}

void QtSurface::TextOutOpaque(int x, int y, const TRect &clip, std::string_view sjis) {
  if (clip.IsEmpty()) return;
  const QRect rect = ToQRect(clip);
  FPainter.fillRect(rect, ToQColor(FBkColor));
  const bool wasClipping = FPainter.hasClipping();
  const QRegion oldClip = FPainter.clipRegion();
  FPainter.setClipRect(rect, wasClipping ? Qt::IntersectClip : Qt::ReplaceClip);
  DrawText(x, y, sjis);
  if (wasClipping)
    FPainter.setClipRegion(oldClip);
  else
    FPainter.setClipping(false);
}

void QtSurface::TextOutTransparent(int x, int y, std::string_view sjis) {
  DrawText(x, y, sjis);
}

void QtSurface::FillRect(const TRect &rect, TColor color) {
  if (!rect.IsEmpty()) FPainter.fillRect(ToQRect(rect), ToQColor(color));
}

void QtSurface::FrameRect(const TRect &r, TColor color) {
  if (r.IsEmpty()) return;
  const QColor c = ToQColor(color);
  FPainter.fillRect(QRect(r.left, r.top, r.Width(), 1), c);
  FPainter.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), c);
  FPainter.fillRect(QRect(r.left, r.top, 1, r.Height()), c);
  FPainter.fillRect(QRect(r.right - 1, r.top, 1, r.Height()), c);
}

void QtSurface::SetPen(TColor color, int width, PenMode mode) {
  FPenColor = color;
  FPenWidth = std::max(1, width);
  FPenMode = mode;
}

void QtSurface::MoveTo(int x, int y) {
  FCurrent = QPoint(x, y);
}

void QtSurface::DrawPoints(const std::vector<QPoint> &points, const QColor &color, PenMode mode) {
  if (points.empty()) return;
  const QPainter::CompositionMode oldMode = FPainter.compositionMode();
  FPainter.setCompositionMode(ModeOf(mode));
  FPainter.setPen(QPen(color, 1));
  FPainter.drawPoints(points.data(), static_cast<int>(points.size()));
  FPainter.setCompositionMode(oldMode);
}

void QtSurface::LineTo(int x, int y) {
  const QPoint to(x, y);
  const QColor color = ToQColor(FPenColor);
  if (FPenWidth == 1) {
    DrawPoints(LinePixels(FCurrent, to), color, FPenMode);
  } else {
    const QPainter::CompositionMode oldMode = FPainter.compositionMode();
    FPainter.setCompositionMode(ModeOf(FPenMode));
    FPainter.setPen(QPen(color, FPenWidth, Qt::SolidLine, Qt::FlatCap));
    FPainter.drawLine(FCurrent, to);
    FPainter.setCompositionMode(oldMode);
  }
  FCurrent = to;
}

void QtSurface::DottedLine(int x1, int y1, int x2, int y2, TColor color) {
  std::vector<QPoint> points = LinePixels(QPoint(x1, y1), QPoint(x2, y2));
  std::vector<QPoint> dots;
  dots.reserve(points.size() / 2 + 1);
  for (std::size_t i = 0; i < points.size(); i += 2)
    dots.push_back(points[i]);
  DrawPoints(dots, ToQColor(color), PenMode::Copy);
}

void QtSurface::ScrollRect(const TRect &rect, int dx, int dy) {
  if (rect.IsEmpty() || (dx == 0 && dy == 0)) return;
  QImage source;
  if (auto *image = dynamic_cast<QImage *>(FPainter.device()))
    source = image->copy(ToQRect(rect));
  else if (auto *pixmap = dynamic_cast<QPixmap *>(FPainter.device()))
    source = pixmap->copy(ToQRect(rect)).toImage();
  else
    return;
  FPainter.save();
  FPainter.setClipRect(ToQRect(rect), Qt::IntersectClip);
  FPainter.setCompositionMode(QPainter::CompositionMode_Source);
  FPainter.drawImage(QPoint(rect.left + dx, rect.top + dy), source);
  FPainter.restore();
}

} // namespace plat
