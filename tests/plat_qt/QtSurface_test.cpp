/*
 * Draws through a QtSurface into small images in memory and checks the result pixel by pixel, so
 * no window is needed. Most tests hand a drawing function to Paint and then count colours in
 * chosen areas: ink must be found where it belongs and the background must be intact elsewhere.
 * Text positions are compared with the widths QtTextMetrics gives for the same font, which ties
 * measuring to drawing. Rectangles passed to the surface leave out their right and bottom edges,
 * while a QRect here is given by corner, width and height.
 */
#include "plat/qt/QtSurface.h"

#include "plat/qt/FontResolve.h"
#include "plat/qt/QtTextMetrics.h"

#include <thread>
#include <vector>

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// The alpha byte is set because QImage::pixel returns opaque values for an RGB32 image; 0x00FFFFFF
// would match nothing.
constexpr QRgb kWhite = 0xFFFFFFFF;

// Paints through a surface onto a white 64 x 32 image.
QImage Paint(const std::function<void(QtSurface &)> &draw, int w = 64, int h = 32) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QtSurface surface(painter);
  draw(surface);
  // Ends painting before the image is handed back, while the surface and painter still exist.
  painter.end();
  return image;
}

int CountPixels(const QImage &image, QRgb rgb, QRect area = {}) {
  // The default QRect has no width and no height, and stands for the whole image. The loops use <=
  // because bottom() and right() are the last row and column inside the area.
  if (area.isNull()) area = image.rect();
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) == rgb) ++n;
  return n;
}

int CountNot(const QImage &image, QRgb rgb, QRect area) {
  // The area must not be null: CountPixels would count the whole image while width times height is
  // 0, giving a negative result.
  return area.width() * area.height() - CountPixels(image, rgb, area);
}

FontSpec Font16() {
  FontSpec spec;
  spec.face = "FixedSys";
  spec.height = 16;
  return spec;
}

} // namespace

TEST(QtSurface, ColoursKeepRedInTheLowByte) {
  EXPECT_EQ(ToQColor(clRed), QColor(255, 0, 0));
  // RGB(1, 2, 3) is 0x030201 as a number, so reading red from the high byte would swap it with
  // blue.
  EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
  EXPECT_EQ(ToQColor(clWindow), QColor(255, 255, 255));
}

TEST(QtSurface, OpaqueTextFillsOnlyItsClip) {
  // Columns 10 to 39 and rows 4 to 23, the same 30 by 20 pixels as `inside` below.
  const TRect clip{10, 4, 40, 24};
  const QImage image = Paint([&](QtSurface &s) {
    s.SetFont(Font16());
    s.SetBkColor(clBlue);
    s.SetTextColor(clYellow);
    s.TextOutOpaque(0, 4, clip, "WWWWWWWWWW"); // starts left of the clip
  });
  const QRect inside(10, 4, 30, 20);
  // Text and its background inside; white everywhere else.
  EXPECT_EQ(CountPixels(image, kWhite, inside), 0);
  EXPECT_GT(CountNot(image, QColor(Qt::blue).rgb(), inside), 30); // the glyphs' ink
  EXPECT_EQ(CountNot(image, kWhite, QRect(0, 0, 10, 32)), 0);
  EXPECT_EQ(CountNot(image, kWhite, QRect(40, 0, 24, 32)), 0);
  EXPECT_EQ(CountNot(image, kWhite, QRect(0, 24, 64, 8)), 0);
}

TEST(QtSurface, OpaqueTextKeepsThePaintersOwnClip) {
  const QImage image = Paint([&](QtSurface &s) {
    s.SetFont(Font16());
    s.SetBkColor(clBlack);
    s.TextOutOpaque(0, 0, {0, 0, 20, 20}, "ab");
    // Starts at x = 30, outside the text's 20 by 20 clip, so none of its 100 pixels would appear
    // if that clip stayed in force.
    s.FillRect({30, 0, 40, 10}, clBlack); // after the text the whole image is paintable
  });
  EXPECT_EQ(CountPixels(image, QColor(Qt::black).rgb(), QRect(30, 0, 10, 10)), 100);
}

TEST(QtSurface, TextStartsAtTheCellCornerAndEndsAtItsMeasuredWidth) {
  const QtTextMetrics metrics(MakeQFont(Font16()));
  const std::string text = "\x8a\xbf\x8e\x9a"; // "漢字"
  const int width = metrics.TextWidth(text);
  const QImage image = Paint([&](QtSurface &s) {
    s.SetFont(Font16());
    s.SetTextColor(clBlack);
    s.TextOutTransparent(8, 6, text);
  });
  // Ink lies in the cell from (8, 6), width by height, and the text is not blank.
  EXPECT_GT(CountNot(image, kWhite, QRect(8, 6, width, metrics.CharHeight())), 20);
  EXPECT_EQ(CountNot(image, kWhite, QRect(0, 0, 8, 32)), 0);
  EXPECT_EQ(CountNot(image, kWhite, QRect(0, 0, 64, 6)), 0);
  EXPECT_EQ(CountNot(image, kWhite, QRect(8 + width, 0, 64 - 8 - width, 32)), 0);
}

// Where drawn glyphs end must agree with the summed widths of the metrics,
// also over a long run and at sizes whose half-width advance is fractional.
TEST(QtSurface, LongMixedTextEndsWhereTheMetricsSay) {
  std::string text;
  for (int i = 0; i < 30; ++i)
    text += "W\x8a\xbf"; // "W漢"
  for (int height : {13, 16, 19}) {
    SCOPED_TRACE(height);
    FontSpec spec = Font16();
    spec.height = height;
    // The text starts at x = 2, so its measured end is 2 plus the width. The image is made 20
    // pixels wider, leaving room for an overrun to show.
    const int end = 2 + QtTextMetrics(MakeQFont(spec)).TextWidth(text);
    const QImage image = Paint(
        [&](QtSurface &s) {
          s.SetFont(spec);
          s.SetTextColor(clBlack);
          s.TextOutTransparent(2, 2, text);
        },
        end + 20, 40);
    int rightmost = -1;
    for (int x = 0; x < image.width(); ++x)
      if (CountNot(image, kWhite, QRect(x, 0, 1, image.height())) > 0) rightmost = x;
    EXPECT_LE(rightmost, end);
    // The allowed gap grows with the font: 13 / 3 gives 4 pixels, 16 / 3 gives 5 and 19 / 3 gives
    // 6.
    EXPECT_GT(rightmost, end - height / 3); // the last kanji reaches its cell's edge
  }
}

TEST(QtSurface, EscapementTurnsTextToReadUpwards) {
  FontSpec up = Font16();
  // Tenths of a degree: 900 is a quarter turn anticlockwise.
  up.escapement = 900;
  const std::string text = "WWWW";
  // Measured with the unturned font; after the turn this width is the height of the strip above y
  // = 50.
  const int width = QtTextMetrics(MakeQFont(Font16())).TextWidth(text);
  const QImage image = Paint(
      [&](QtSurface &s) {
        s.SetFont(up);
        s.SetTextColor(clBlack);
        s.TextOutTransparent(10, 50, text);
      },
      64, 64);
  // The cell turns about its origin: it lies right of x = 10 and above y = 50.
  EXPECT_GT(CountNot(image, kWhite, QRect(10, 50 - width, 17, width)), 30);
  EXPECT_EQ(CountNot(image, kWhite, QRect(0, 50, 64, 14)), 0);
  EXPECT_EQ(CountNot(image, kWhite, QRect(0, 0, 10, 64)), 0);
}

TEST(QtSurface, UnderlineTogglesOnTheCurrentFont) {
  auto draw = [](bool underline) {
    return Paint([&](QtSurface &s) {
      s.SetFont(Font16());
      s.SetUnderline(underline);
      s.SetTextColor(clBlack);
      s.TextOutTransparent(0, 0, "    "); // spaces: only an underline inks
    });
  };
  EXPECT_EQ(CountNot(draw(false), kWhite, QRect(0, 0, 64, 32)), 0);
  EXPECT_GT(CountNot(draw(true), kWhite, QRect(0, 0, 64, 32)), 16);
}

// Leaving out the end lets joined strokes share a corner without drawing it twice, which an XOR
// pen would undo. A line of n steps thus has n pixels: (7, 7) to (4, 10) gives three, and a line
// to its own start gives none.
TEST(QtSurface, LinePixelsLeaveTheEndPointOut) {
  struct Case {
    QPoint from, to;
    std::vector<QPoint> pixels;
  } cases[] = {
      {{0, 0}, {3, 0}, {{0, 0}, {1, 0}, {2, 0}}},
      {{4, 8}, {4, 5}, {{4, 8}, {4, 7}, {4, 6}}},
      {{2, 2}, {5, 5}, {{2, 2}, {3, 3}, {4, 4}}},
      {{7, 7}, {4, 10}, {{7, 7}, {6, 8}, {5, 9}}},
      {{1, 1}, {1, 1}, {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(LinePixels(c.from, c.to), c.pixels);
}

TEST(QtSurface, XorLineDrawnTwiceLeavesNoTrace) {
  const QImage once = Paint([&](QtSurface &s) {
    s.FillRect({0, 0, 32, 32}, clNavy);
    s.SetPen(clWhite, 1, PenMode::Xor);
    s.MoveTo(4, 4);
    s.LineTo(4, 20);
    // Begins at (4, 20), which the stroke before left undrawn, so the corner is inverted once.
    s.LineTo(10, 14);
  });
  const QImage reference = Paint([](QtSurface &s) { s.FillRect({0, 0, 32, 32}, clNavy); });
  // One pass inverts: navy XOR white is (255, 255, 127).
  EXPECT_EQ(once.pixel(4, 4), qRgb(255, 255, 127));
  EXPECT_EQ(once.pixel(4, 20), qRgb(255, 255, 127)); // start of the second stroke
  EXPECT_EQ(once.pixel(10, 14), qRgb(0, 0, 128));    // the end point is left out
  const QImage restored = Paint([&](QtSurface &s) {
    s.FillRect({0, 0, 32, 32}, clNavy);
    for (int pass = 0; pass < 2; ++pass) {
      s.SetPen(clWhite, 1, PenMode::Xor);
      // LineTo moves the current position, so the second pass has to return to the start;
      // otherwise its first stroke would run from (10, 14) and leave marks.
      s.MoveTo(4, 4);
      s.LineTo(4, 20);
      s.LineTo(10, 14);
    }
  });
  EXPECT_EQ(restored, reference);
}

TEST(QtSurface, DottedLineDrawsEveryOtherPixel) {
  const QImage image = Paint([](QtSurface &s) {
    // Inks x = 2, 4, 6 and 8; the pattern counts from the line's own start and x = 9 is left out.
    // The vertical line inks y = 3, 5 and 7.
    s.DottedLine(2, 1, 9, 1, clRed);
    s.DottedLine(1, 3, 1, 8, clRed);
  });
  const QRgb red = QColor(Qt::red).rgb();
  for (int x = 0; x < 12; ++x)
    EXPECT_EQ(image.pixel(x, 1) == red, x >= 2 && x < 9 && (x - 2) % 2 == 0) << x;
  for (int y = 2; y < 10; ++y)
    EXPECT_EQ(image.pixel(1, y) == red, y >= 3 && y < 8 && (y - 3) % 2 == 0) << y;
}

TEST(QtSurface, FrameIsOnePixelJustInside) {
  const QImage image = Paint([](QtSurface &s) { s.FrameRect({2, 3, 12, 9}, clBlack); });
  const QRgb black = QColor(Qt::black).rgb();
  // The rectangle is 10 by 6 pixels: two rows of 10, then two columns of 4 because the corners
  // already belong to the rows. That makes 28.
  EXPECT_EQ(CountPixels(image, black), 2 * 10 + 2 * 4);
  EXPECT_EQ(image.pixel(2, 3), black);
  EXPECT_EQ(image.pixel(11, 8), black);
  EXPECT_NE(image.pixel(12, 8), black);
  EXPECT_NE(image.pixel(5, 5), black);
}

TEST(QtSurface, WidePenCoversItsWidth) {
  const QImage image = Paint([](QtSurface &s) {
    s.SetPen(clBlack, 3, PenMode::Copy);
    s.MoveTo(0, 10);
    s.LineTo(20, 10);
  });
  // Three rows of columns 0 to 19. An end cap reaching past x = 20 would add pixels and break the
  // exact count.
  EXPECT_EQ(CountPixels(image, QColor(Qt::black).rgb()), 3 * 20);
}

TEST(QtSurface, ScrollRectMovesPixelsOfAnImage) {
  const QImage image = Paint([](QtSurface &s) {
    s.FillRect({4, 4, 8, 8}, clRed);
    // Moves the 4 by 4 red block from (4, 4) to (14, 6), still within the scrolled rectangle.
    s.ScrollRect({0, 0, 32, 32}, 10, 2);
  });
  const QRgb red = QColor(Qt::red).rgb();
  EXPECT_EQ(CountPixels(image, red, QRect(14, 6, 4, 4)), 16);
  // The strip the move uncovered is the caller's; outside the rectangle nothing moved.
  EXPECT_EQ(CountPixels(image, red, QRect(32, 0, 32, 32)), 0);
}

// Threads measuring at once, each character measured by whichever comes
// first, get the widths of a measure on one thread.
TEST(QtTextMetrics, ThreadsMeasuringAtOnceGetTheWidthsOfOne) {
  std::string text;
  for (int c = 0x20; c < 0x7F; ++c)
    text += static_cast<char>(c);
  // The pair 83 5C has a trail byte that is also the ASCII code 5C, so splitting the text wrongly
  // would change the widths.
  text += "\xb1\xb2\xde\x82\xa0\x8a\xbf\x83\x5c\xea\xa4\x81\x40\x82"; // kana, kanji, a lone lead
  const QtTextMetrics fresh(MakeQFont(Font16()));
  // A second object, not used before the threads start, so they and not the loop for `expected`
  // make its first measurements.
  const QtTextMetrics shared(MakeQFont(Font16()));
  std::vector<int> expected;
  // Prefixes of all lengths from 0 to the full size, including those that cut a double-byte
  // character after its lead byte.
  for (std::size_t n = 0; n <= text.size(); ++n)
    expected.push_back(fresh.TextWidth(std::string_view(text).substr(0, n)));
  // Sized before the threads start, so the vectors they refer to do not move. Each thread appends
  // to its own one and needs no lock for it.
  std::vector<std::vector<int>> seen(4);
  std::vector<std::thread> threads;
  for (auto &widths : seen)
    threads.emplace_back([&] {
      for (std::size_t n = 0; n <= text.size(); ++n)
        widths.push_back(shared.TextWidth(std::string_view(text).substr(0, n)));
    });
  // The joins must come before the comparison, as the threads write to `seen` and read `shared`
  // and `text` until they end.
  for (auto &t : threads)
    t.join();
  for (const auto &widths : seen)
    EXPECT_EQ(widths, expected);
}

TEST(QtSurface, SystemColoursFollowTheProgramsTable) {
  TSystemColors dark = LightSystemColors();
  // The low byte of a system colour is its index in the table. The rest of the copy keeps its
  // light values, so clWindow is still white below.
  dark.ByIndex[clBtnFace & 0xFF] = RGB(50, 50, 50);
  SetSystemColors(dark);
  EXPECT_EQ(ToQColor(clBtnFace), QColor(50, 50, 50));
  EXPECT_EQ(ToQColor(clWindow), QColor(255, 255, 255));
  EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
  // The table outlives this test, so the light colours are put back for the tests that run after
  // it.
  SetSystemColors(LightSystemColors());
  EXPECT_EQ(ToQColor(clBtnFace), QColor(240, 240, 240));
}
