// The editor's text on its grid of cells, and the drawing of 0x5C, painted
// for real and read back from the pixels.
#include "plat/GlyphShape.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtSurface.h"
#include "plat/qt/QtTextMetrics.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace plat;

namespace {

FontSpec Spec(const char *face, int height, bool cells) {
  FontSpec spec;
  spec.face = face;
  spec.height = height;
  spec.cells = cells;
  return spec;
}

QImage Paint(const std::function<void(QtSurface &)> &draw, int w = 160, int h = 40) {
  QImage image(w, h, QImage::Format_Grayscale8);
  image.fill(0);
  QPainter painter(&image);
  QtSurface surface(painter);
  surface.SetTextColor(clWhite);
  draw(surface);
  painter.end();
  return image;
}

QImage Text(const FontSpec &spec, std::string_view sjis,
            BackslashGlyph backslash = BackslashGlyph::AsFont) {
  return Paint([&](QtSurface &s) {
    s.SetFont(spec);
    s.SetBackslashGlyph(backslash);
    s.TextOutTransparent(4, 4, sjis);
  });
}

// The leftmost column with ink at or right of `from`.
std::optional<int> FirstInkColumn(const QImage &image, int from = 0) {
  for (int x = from; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if (qGray(image.pixel(x, y)) >= 128) return x;
  return std::nullopt;
}

bool ShowsBackslash(const QImage &image) {
  std::vector<std::uint8_t> coverage;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      coverage.push_back(static_cast<std::uint8_t>(qGray(image.pixel(x, y))));
  return InkLooksLikeBackslash(coverage, image.width(), image.height());
}

bool IpaGothicFirst() {
  const QStringList &families = HalfWidthJapaneseFamilies();
  return !families.isEmpty() && families.first() == QStringLiteral("IPAGothic");
}

} // namespace

// IPAGothic at 13 pixels keeps 1:2 in half pixels (6.5 and 13): its text
// stands on cells of 7 and 14, so a letter after three spaces is three
// whole cells to the right, where the ruler's column is.
TEST(CellText, GlyphsOnAGridThatIsNotTheFontsOwnStandInTheirCells) {
  const FontSpec spec = Spec("FixedSys", 13, true);
  const QtTextMetrics metrics(spec);
  const int cell = metrics.AverageCharWidth();
  EXPECT_EQ(cell, 7);
  EXPECT_EQ(metrics.TextWidth("ab"), 2 * cell);
  EXPECT_EQ(metrics.TextWidth("\x82\xA0"), 2 * cell); // あ
  const std::optional<int> alone = FirstInkColumn(Text(spec, "W"));
  const std::optional<int> after = FirstInkColumn(Text(spec, "   W"));
  const std::optional<int> afterKana = FirstInkColumn(Text(spec, "\x81\x40W"), 4 + cell);
  ASSERT_TRUE(alone && after && afterKana);
  EXPECT_EQ(*after - *alone, 3 * cell);
  EXPECT_EQ(*afterKana - *alone, 2 * cell); // after a full-width space: two cells
}

TEST(CellText, AFontWhoseAdvancesAreTheCellsIsMeasuredAsItComes) {
  const FontSpec spec = Spec("FixedSys", 12, true);
  const QtTextMetrics onCells(spec);
  const QtTextMetrics plain(MakeQFont(Spec("FixedSys", 12, false)));
  for (const char *text : {"abc", "\x82\xA0\x82\xA2", "a\x81\x40z"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(onCells.TextWidth(text), plain.TextWidth(text));
  }
  EXPECT_EQ(CellGridFor(MakeQFont(spec)), (TCellGrid{6, true}));
  EXPECT_EQ(Text(spec, "a\\b"), Text(Spec("FixedSys", 12, false), "a\\b"));
}

// The Latin monospace font's letters are wider than half its fallback's
// kana: the cells come from the kana.
TEST(CellText, ALatinMonospaceFontTakesItsCellsFromTheFullWidthGlyph) {
  const QFont latin = MakeQFont(Spec("DejaVu Sans Mono", 12, true));
  const TCellGrid grid = CellGridFor(latin);
  EXPECT_FALSE(grid.Natural);
  const QtTextMetrics metrics(Spec("DejaVu Sans Mono", 12, true));
  EXPECT_EQ(metrics.TextWidth("ab"), metrics.TextWidth("\x82\xA0"));
  EXPECT_EQ(metrics.AverageCharWidth(), grid.Cell);
}

TEST(CellText, IpaGothicDrawsTheBackslashAsAYenSignAndNotoDoesNot) {
  if (!IpaGothicFirst()) GTEST_SKIP() << "IPAGothic is not installed";
  EXPECT_TRUE(DrawsBackslashAsYen(MakeQFont(Spec("FixedSys", 12, false))));
  EXPECT_FALSE(DrawsBackslashAsYen(MakeQFont(Spec("DejaVu Sans Mono", 12, false))));
  const std::optional<QFont> other = BackslashFont(MakeQFont(Spec("FixedSys", 12, false)));
  ASSERT_TRUE(other.has_value());
  EXPECT_FALSE(DrawsBackslashAsYen(*other));
  EXPECT_EQ(other->pixelSize(), 12);
}

// 0x5C as asked, whatever the font draws; a 0x5C that is the trail byte of
// a kanji (表 0x95 0x5C) is no backslash and stays as it is.
TEST(CellText, TheSingleByte0x5CIsDrawnAsAsked) {
  if (!IpaGothicFirst()) GTEST_SKIP() << "IPAGothic is not installed";
  const FontSpec big = Spec("FixedSys", 32, false);
  EXPECT_FALSE(ShowsBackslash(Text(big, "\\")));
  EXPECT_TRUE(ShowsBackslash(Text(big, "\\", BackslashGlyph::Backslash)));
  const FontSpec latin = Spec("DejaVu Sans Mono", 32, false);
  EXPECT_TRUE(ShowsBackslash(Text(latin, "\\")));
  EXPECT_FALSE(ShowsBackslash(Text(latin, "\\", BackslashGlyph::Yen)));
  EXPECT_EQ(Text(big, "\x95\x5C", BackslashGlyph::Backslash), Text(big, "\x95\x5C"));
  // The letters around it keep their places.
  const FontSpec row = Spec("FixedSys", 12, false);
  const QImage plain = Text(row, "a\\b"), swapped = Text(row, "a\\b", BackslashGlyph::Backslash);
  EXPECT_EQ(plain.copy(0, 0, 10, 40), swapped.copy(0, 0, 10, 40));   // "a"
  EXPECT_EQ(plain.copy(16, 0, 20, 40), swapped.copy(16, 0, 20, 40)); // "b" and after
  EXPECT_NE(plain, swapped);
}
