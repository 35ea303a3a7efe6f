#include "ui/PixelPaint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// An image of `size` logical pixels at `scale`, white, painted by `paint`.
template <class Paint> QImage Painted(QSize size, qreal scale, Paint paint) {
  QImage image(size * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  QPainter p(&image);
  paint(p);
  return image;
}

// The device pixels that are not white, as a rectangle (their bounds) and a count.
struct Ink {
  QRect bounds;
  int count = 0;
};
Ink InkOf(const QImage &image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) {
        ink.bounds |= QRect(x, y, 1, 1);
        ++ink.count;
      }
  return ink;
}

TEST(PixelPaint, AFrameIsWhatAOnePixelPenDrawsAtScaleOne) {
  const QRect r(2, 3, 7, 5);
  const QImage framed = Painted({12, 12}, 1, [&](QPainter &p) { FrameRect(p, r, Qt::black); });
  const QImage penned = Painted({12, 12}, 1, [&](QPainter &p) {
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
  });
  EXPECT_EQ(framed, penned);
}

// Scaled by two, the frame stays inside its rectangle and is two device
// pixels thick all round.
TEST(PixelPaint, AScaledFrameStaysInsideItsRectangle) {
  const QRect r(2, 3, 7, 5);
  const Ink ink = InkOf(Painted({12, 12}, 2, [&](QPainter &p) { FrameRect(p, r, Qt::black); }));
  EXPECT_EQ(ink.bounds, QRect(4, 6, 14, 10));
  EXPECT_EQ(ink.count, 14 * 10 - 10 * 6);
}

TEST(PixelPaint, FlatLinesLeaveTheEndOutAndStayOnTheirPixels) {
  const struct {
    QPoint from, to;
    QRect pixels; // logical
  } cases[] = {
      {{3, 1}, {3, 6}, QRect(3, 1, 1, 5)}, // upright, downwards
      {{3, 6}, {3, 1}, QRect(3, 2, 1, 5)}, // upright, upwards: 6 to 2
      {{1, 4}, {9, 4}, QRect(1, 4, 8, 1)}, // level
      {{9, 4}, {1, 4}, QRect(2, 4, 8, 1)},
  };
  for (const auto &c : cases)
    for (qreal scale : {1.0, 2.0}) {
      const Ink ink = InkOf(
          Painted({12, 12}, scale, [&](QPainter &p) { FlatLine(p, c.from, c.to, Qt::black, 1); }));
      const QRect device(c.pixels.topLeft() * scale, c.pixels.size() * scale);
      EXPECT_EQ(ink.bounds, device) << scale;
      EXPECT_EQ(ink.count, device.width() * device.height()) << scale;
    }
  EXPECT_EQ(InkOf(Painted({12, 12}, 1,
                          [](QPainter &p) {
                            FlatLine(p, {2, 2}, {2, 2}, Qt::black, 1);
                          }))
                .count,
            0);
}

} // namespace
