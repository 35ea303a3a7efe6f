#include "plat/qt/FontResolve.h"

#include "plat/GlyphShape.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace plat {

namespace {

constexpr std::array<std::string_view, 4> kAliases = {"FixedSys", "Terminal", "ＭＳ Ｐゴシック",
                                                      "monospace"};
constexpr std::array<const char *, 2> kCandidates = {"IPAGothic", "Noto Sans Mono CJK JP"};

QFont ProbeFont(const QString &family) {
  QFont font;
  font.setFamilies({family});
  font.setPixelSize(16);
  font.setKerning(false);
  return font;
}

// Half-width Latin, digit and katakana against full-width kana and kanji.
bool HasHalfWidthGlyphs(const QString &family) {
  const QFontMetricsF fm(ProbeFont(family));
  const qreal half = fm.horizontalAdvance(QStringLiteral("a"));
  const qreal full = fm.horizontalAdvance(QString::fromUtf8("あ"));
  if (half <= 0) return false;
  for (const char *h : {"0", "W", "ｱ"})
    if (std::abs(fm.horizontalAdvance(QString::fromUtf8(h)) - half) > 0.01) return false;
  for (const char *f : {"漢", "ア", "　"})
    if (std::abs(fm.horizontalAdvance(QString::fromUtf8(f)) - full) > 0.01) return false;
  return std::abs(full - 2 * half) < 0.01;
}

// Qt learns a font's other names (the English one under a Japanese locale,
// where the font is listed as "IPAゴシック") only once it has matched the font:
// resolve the request first, then ask.
bool IsInstalled(const QString &family) {
  (void)QFontInfo(ProbeFont(family)).family();
  return QFontDatabase::hasFamily(family);
}

QStringList FindHalfWidthFamilies() {
  QStringList found;
  for (const char *name : kCandidates) {
    const QString family = QString::fromLatin1(name);
    if (IsInstalled(family) && HasHalfWidthGlyphs(family)) found << family;
  }
  return found;
}

// Fonts whose U+005C is a backslash, tried in order when the editor's font
// draws a yen sign there.
constexpr std::array<const char *, 3> kBackslashFamilies = {"Noto Sans Mono CJK JP",
                                                            "DejaVu Sans Mono", "monospace"};

std::vector<double> Advances(const QFontMetricsF &fm, std::initializer_list<const char *> texts) {
  std::vector<double> out;
  for (const char *t : texts)
    out.push_back(fm.horizontalAdvance(QString::fromUtf8(t)));
  return out;
}

// What a font's families and style are, for remembering facts about it.
QString FontKey(const QFont &font) {
  QString key = font.families().join(u',');
  if (font.bold()) key += QStringLiteral("/b");
  if (font.italic()) key += QStringLiteral("/i");
  return key;
}

// U+005C as the font draws it, large enough for its shape to show.
bool BackslashLooksRight(const QFont &font) {
  QFont big = font;
  big.setPixelSize(48);
  big.setUnderline(false);
  const QFontMetrics fm(big);
  QImage image(64, fm.height() + 8, QImage::Format_Grayscale8);
  image.fill(0);
  {
    QPainter p(&image);
    p.setFont(big);
    p.setPen(Qt::white);
    p.drawText(QPoint(8, 4 + fm.ascent()), QStringLiteral("\\"));
  }
  std::vector<std::uint8_t> coverage;
  coverage.reserve(static_cast<std::size_t>(image.width() * image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const uchar *row = image.constScanLine(y);
    coverage.insert(coverage.end(), row, row + image.width());
  }
  return InkLooksLikeBackslash(coverage, image.width(), image.height());
}

} // namespace

bool IsFixedFontAlias(std::string_view face) {
  for (std::string_view alias : kAliases)
    if (face == alias) return true;
  return false;
}

const QStringList &HalfWidthJapaneseFamilies() {
  static const QStringList families = FindHalfWidthFamilies();
  return families;
}

QStringList ResolveFamilies(std::string_view face) {
  QStringList families;
  if (!face.empty() && !IsFixedFontAlias(face))
    families << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
  families << HalfWidthJapaneseFamilies();
  // Without any Japanese font the generic family at least gives a fixed pitch.
  if (families.isEmpty()) families << QStringLiteral("monospace");
  return families;
}

QFont MakeQFont(const FontSpec &spec) {
  QFont font;
  font.setFamilies(ResolveFamilies(spec.face));
  font.setPixelSize(std::max(1, std::abs(spec.height)));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setFixedPitch(spec.fixedPitch);
  font.setKerning(false);
  // Simple scripts need no shaping; skipping it keeps widths additive.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

TCellGrid CellGridFor(const QFont &font) {
  const QFontMetricsF fm(font);
  return CellGridOf(Advances(fm, {"x", "a", "0", "W", "i", "ｱ"}),
                    Advances(fm, {"あ", "漢", "ア", "　"}));
}

bool DrawsBackslashAsYen(const QFont &font) {
  static QHash<QString, bool> known;
  const QString key = FontKey(font);
  auto at = known.find(key);
  if (at == known.end()) at = known.insert(key, !BackslashLooksRight(font));
  return *at;
}

std::optional<QFont> BackslashFont(const QFont &font) {
  if (!DrawsBackslashAsYen(font)) return font;
  for (const char *name : kBackslashFamilies) {
    const QString family = QString::fromLatin1(name);
    if (family != u"monospace" && !IsInstalled(family)) continue;
    QFont candidate = font;
    candidate.setFamilies({family});
    if (!DrawsBackslashAsYen(candidate)) return candidate;
  }
  return std::nullopt;
}

int PointsToPixels(int points, int dpi) {
  return static_cast<int>(std::lround(points * static_cast<double>(dpi) / 72.0));
}

} // namespace plat
