/*
 * Draws the program's text, fills, frames, lines and scrolls through a QPainter. Setters only
 * store fonts and colours; each drawing method applies what it needs, and colours are looked up in
 * a process-wide system colour table at that moment. Text goes through DrawText, which has
 * EnsureFont fetch shared font facts from a cache and then either hands Qt the whole string or has
 * DrawPlaced position it piece by piece. LineTo starts at the point left by MoveTo or the previous
 * LineTo. The painter's font must stay the one EnsureFont set, since it is not set again until the
 * spec changes.
 */
#include "plat/qt/QtSurface.h"

#include "plat/CodePage.h"
#include "plat/Cp932Map.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>
#include <cmath>
#include <cstdlib>
#include <memory>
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
const std::shared_ptr<const QtSurface::TFontFacts> &FontFor(const FontSpec &spec) {
  // Holds 16 fonts and evicts the one added first, however recently it was used. A surface shares
  // ownership of its facts, so they outlive eviction. The returned reference points into the
  // vector and must be copied before the next call.
  static std::vector<std::shared_ptr<const QtSurface::TFontFacts>> cache;
  for (const auto &c : cache)
    if (c->spec == spec) return c;
  if (cache.size() >= 16) cache.erase(cache.begin());
  auto facts = std::make_shared<QtSurface::TFontFacts>();
  facts->spec = spec;
  facts->font = MakeQFont(spec);
  facts->ascent = QFontMetrics(facts->font).ascent();
  if (spec.cells) facts->grid = CellGridFor(facts->font);
  cache.push_back(std::move(facts));
  return cache.back();
}

TSystemColors &CurrentSystemColors() {
  static TSystemColors colors = LightSystemColors();
  return colors;
}

// Advances are whole 64ths of a pixel in the font engines.
constexpr double kSameAdvance = 1.0 / 64;

} // namespace

void SetSystemColors(const TSystemColors &colors) {
  CurrentSystemColors() = colors;
}

const TSystemColors &SystemColors() {
  return CurrentSystemColors();
}

QColor ToQColor(TColor color) {
  const TColor rgb = ResolveColor(color, CurrentSystemColors());
  return QColor(static_cast<int>(GetRValue(rgb)), static_cast<int>(GetGValue(rgb)),
                static_cast<int>(GetBValue(rgb)));
}

// Bresenham's line, with `to` itself left out: (0,0) to (4,2) gives (0,0), (1,1), (2,1), (3,2),
// and equal ends give nothing. `dy` is kept negative, and both tests use the same `e2`, so one
// round can step diagonally.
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
  FFacts = FontFor(FFontSpec);
  FPainter.setFont(FFacts->font);
  FAscent = FFacts->ascent;
  FFontDirty = false;
}

void QtSurface::SetBackslashGlyph(BackslashGlyph glyph) {
  FBackslash = glyph;
}

void QtSurface::SetTextColor(TColor color) {
  FTextColor = color;
}

void QtSurface::SetBkColor(TColor color) {
  FBkColor = color;
}

void QtSurface::DrawText(int x, int y, std::string_view sjis) {
  if (sjis.empty()) return;
  // Must come before anything that reads FFacts or FAscent, and before the save() below: restore()
  // would otherwise take the new font back while FFontDirty says it is set.
  EnsureFont();
  FPainter.setPen(ToQColor(FTextColor));
  if (FFontSpec.escapement == 0) {
    if (HoldsCodes(sjis) || MustPlaceGlyphs(sjis))
      DrawPlaced(x, y, sjis);
    else
      FPainter.drawText(QPoint(x, y + FAscent), SjisToQString(sjis));
    return;
  }
  // Rotated text turns about its origin, counter-clockwise.
  FPainter.save();
  FPainter.translate(x, y);
  // The escapement is in tenths of a degree and Qt turns clockwise for positive angles, hence the
  // sign: 900 becomes -90, text running upwards.
  FPainter.rotate(-FFontSpec.escapement / 10.0);
  FPainter.drawText(QPoint(0, FAscent), SjisToQString(sjis));
  FPainter.restore();
}

// Whether `sjis` holds a code that stands for another character (drawn in
// its cell by DrawPlaced).
bool QtSurface::HoldsCodes(std::string_view sjis) const {
  if (!FCodeTexts || !FCodeTexts->Any()) return false;
  for (std::size_t i = 0; i + 1 < sjis.size(); ++i) {
    const auto lead = static_cast<unsigned char>(sjis[i]);
    if (!IsSjisLeadByte(lead)) continue;
    if (lead >= 0xF0 && lead <= 0xF9 && !CodeText(sjis, i).empty()) return true;
    // Steps over the trail byte, which may itself have the value of a lead byte.
    ++i;
  }
  return false;
}

// The character the double-byte code at `i` stands for; empty: its own.
std::string_view QtSurface::CodeText(std::string_view sjis, std::size_t i) const {
  // Needs a byte at `i` + 1. The casts keep a signed char from spoiling the code: 0xF0 0x40 gives
  // 0xF040.
  const int code =
      static_cast<unsigned char>(sjis[i]) << 8 | static_cast<unsigned char>(sjis[i + 1]);
  return FCodeTexts ? FCodeTexts->TextOf(code) : std::string_view();
}

namespace {

// Whether `sjis` holds the single byte 0x5C (not a trail byte).
bool HoldsBackslash(std::string_view sjis) {
  // The plain search settles most texts cheaply; a hit may still be a trail byte, as in the
  // katakana 0x83 0x5C, so the walk then goes character by character.
  if (sjis.find('\\') == std::string_view::npos) return false;
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    if (b == 0x5C) return true;
    if (IsSjisLeadByte(b)) ++i;
  }
  return false;
}

} // namespace

// 0x5C is drawn as asked where the font draws it otherwise.
std::optional<QString> QtSurface::BackslashSubstitute(QFont &font) {
  // A result means "draw this string in `font` instead"; nullopt leaves `font` untouched and the
  // character to the normal path. A yen is found in the same font as U+00A5, while a backslash
  // needs another font; if there is none, the yen stays. The answers are kept in the shared facts,
  // so each font is probed once.
  if (FBackslash == BackslashGlyph::AsFont) return std::nullopt;
  const TFontFacts &facts = *FFacts;
  if (!facts.yenKnown) {
    facts.yen = DrawsBackslashAsYen(facts.font);
    facts.yenKnown = true;
  }
  if (FBackslash == BackslashGlyph::Yen) {
    if (facts.yen) return std::nullopt;
    font = facts.font;
    return QString(QChar(0x00A5));
  }
  if (!facts.yen) return std::nullopt;
  // Has its own flag because nullopt is also an answer worth remembering.
  if (!facts.backslashFontKnown) {
    facts.backslashFont = BackslashFont(facts.font);
    facts.backslashFontKnown = true;
  }
  if (!facts.backslashFont) return std::nullopt;
  font = *facts.backslashFont;
  return QStringLiteral("\\");
}

bool QtSurface::MustPlaceGlyphs(std::string_view sjis) {
  if (FFacts->spec.cells && !FFacts->grid.Natural) return true;
  if (FBackslash == BackslashGlyph::AsFont || !HoldsBackslash(sjis)) return false;
  QFont font;
  return BackslashSubstitute(font).has_value();
}

qreal QtSurface::TFontFacts::Advance(int code, const QString &ch) const {
  // One slot for each 16-bit code, made on first use; -1 marks a width not yet measured, so a zero
  // width counts as known. `ch` must always be the character of `code`.
  if (advances.empty()) advances.assign(0x10000, -1.0f);
  float &known = advances[static_cast<std::size_t>(code)];
  if (known < 0) known = static_cast<float>(QFontMetricsF(font).horizontalAdvance(ch));
  return known;
}

const QFont &QtSurface::TFontFacts::Spaced(qreal gap) const {
  if (gap == 0) return font;
  for (const auto &[g, f] : spaced)
    if (std::abs(g - gap) < kSameAdvance) return f;
  // A handful at most: the gaps of half- and full-width characters.
  if (spaced.size() >= 8) spaced.erase(spaced.begin());
  QFont f = font;
  f.setLetterSpacing(QFont::AbsoluteSpacing, gap);
  spaced.emplace_back(gap, std::move(f));
  return spaced.back().second;
}

// Each character at its place: in its cells on a grid that is not the
// font's own, else at the sum of the advances before it (as the metrics
// measure). Runs of characters that are off their places by the same amount
// are drawn at once, spaced by it; a substituted 0x5C and a character beyond
// Shift-JIS are drawn alone, centred in their places.
void QtSurface::DrawPlaced(int x, int y, std::string_view sjis) {
  const TFontFacts &facts = *FFacts;
  const bool onGrid = facts.spec.cells && !facts.grid.Natural;
  const char32_t *toUnicode = Cp932ToUnicodeTable();
  const qreal baseline = y + FAscent;
  QString run;
  qreal runX = x, runGap = 0, at = x;
  const auto flush = [&] {
    if (run.isEmpty()) return;
    FPainter.setFont(facts.Spaced(runGap));
    // Half the gap goes in front and the letter spacing adds a whole one after each glyph, which
    // centres them all: with cells of 10 and advances of 8, glyphs start at 1, 11, 21.
    FPainter.drawText(QPointF(runX + runGap / 2, baseline), run);
    run.clear();
  };
  for (std::size_t i = 0; i < sjis.size();) {
    const auto lead = static_cast<unsigned char>(sjis[i]);
    // A lead byte at the very end counts as a single byte, so the trail byte is never read past
    // the text.
    const std::size_t n = i + 1 < sjis.size() && IsSjisLeadByte(lead) ? 2 : 1;
    const int code = n == 2 ? lead << 8 | static_cast<unsigned char>(sjis[i + 1]) : lead;
    const qreal place = onGrid ? static_cast<qreal>(n) * facts.grid.Cell : -1;
    const std::string_view stands =
        n == 2 && lead >= 0xF0 && lead <= 0xF9 ? CodeText(sjis, i) : std::string_view();
    if (!stands.empty()) {
      // A character beyond Shift-JIS, in the cell of a double-byte character.
      flush();
      FPainter.setFont(facts.font);
      const qreal cell = place >= 0 ? place : facts.Advance(0x8140, QString(QChar(0x3000)));
      DrawInCell(at, y, cell, Utf8ToQString(stands));
      at += cell;
      i += n;
      continue;
    }
    if (code == 0x5C) {
      QFont own;
      if (const std::optional<QString> substitute = BackslashSubstitute(own)) {
        // The place keeps the width of the font's own 0x5C, so the substitute does not shift the
        // text after it.
        const qreal cell = place >= 0 ? place : facts.Advance(code, QStringLiteral("\\"));
        flush();
        DrawCentred(*substitute, own, at, cell, baseline);
        at += cell;
        i += n;
        continue;
      }
    }
    const char32_t cp = toUnicode[code];
    const QString ch =
        cp == kNoUnicode ? SjisToQString(sjis.substr(i, n)) : QString(QChar(char16_t(cp)));
    const qreal advance = facts.Advance(code, ch);
    const qreal cell = place >= 0 ? place : advance;
    const qreal gap = cell - advance;
    // Off the grid the gap is 0 throughout, so only substitutes and special codes split the run
    // there.
    if (!run.isEmpty() && std::abs(gap - runGap) >= kSameAdvance) flush();
    if (run.isEmpty()) {
      runX = at;
      runGap = gap;
    }
    run += ch;
    at += cell;
    i += n;
  }
  flush();
  // Puts back the font that EnsureFont believes is set; the next plain DrawText would otherwise
  // use a spaced or substitute one.
  FPainter.setFont(facts.font);
}

void QtSurface::DrawCentred(const QString &text, const QFont &font, qreal at, qreal cell,
                            qreal baseline) {
  FPainter.setFont(font);
  const qreal width = QFontMetricsF(font).horizontalAdvance(text);
  FPainter.drawText(QPointF(at + (cell - width) / 2, baseline), text);
}

void QtSurface::DrawInCell(double x, int y, double cell, const QString &character) {
  // Measures with the painter's current font, so the caller sets it first.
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
  // Centres the shrunken line vertically: width 20 in a cell of 16 gives k = 0.8, and with height
  // 20 and ascent 16 the baseline falls at y + 2 + 12.8.
  FPainter.translate(x, y + (1 - k) * height / 2 + k * FAscent);
  FPainter.scale(k, k);
  FPainter.drawText(QPointF(0, 0), character);
  FPainter.restore();
}

void QtSurface::TextOutOpaque(int x, int y, const TRect &clip, std::string_view sjis) {
  if (clip.IsEmpty()) return;
  const QRect rect = ToQRect(clip);
  FPainter.fillRect(rect, ToQColor(FBkColor));
  // The clip is saved by hand because save() and restore() would also undo a font that DrawText
  // sets. Intersecting keeps the drawing inside a clip the painter already had.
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
  // `bottom` and `right` lie just outside the rectangle, so its last row and column are one less.
  FPainter.fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), c);
  FPainter.fillRect(QRect(r.left, r.top, 1, r.Height()), c);
  FPainter.fillRect(QRect(r.right - 1, r.top, 1, r.Height()), c);
}

void QtSurface::SetPen(TColor color, int width, PenMode mode) {
  FPenColor = color;
  // Widths of 0 or less become 1 and so take the pixel path in LineTo.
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
  // Thin lines leave out their end pixel, so in Xor mode joined segments do not invert the shared
  // corner twice.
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
  // Every second pixel counted from the start: (0,0) to (5,0) sets x = 0, 2 and 4. FCurrent does
  // not move.
  for (std::size_t i = 0; i < points.size(); i += 2)
    dots.push_back(points[i]);
  DrawPoints(dots, ToQColor(color), PenMode::Copy);
}

void QtSurface::ScrollRect(const TRect &rect, int dx, int dy) {
  if (rect.IsEmpty() || (dx == 0 && dy == 0)) return;
  // The pixels are copied out first, as source and target overlap. Devices other than QImage and
  // QPixmap are left unchanged. The uncovered strip keeps its old pixels for the caller to
  // repaint: with dy = -10, the last ten rows.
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
