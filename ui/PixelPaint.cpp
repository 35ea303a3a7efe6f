/*
 * Fills frames and level or upright one-pixel lines as rectangles, and leaves slanted or thicker
 * lines to a pen. The painter's own pen is unchanged afterwards in either case.
 */
#include "ui/PixelPaint.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

void FrameRect(QPainter &p, const QRect &r, const QColor &color) {
  if (r.isEmpty()) return;
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

void FlatLine(QPainter &p, QPoint from, QPoint to, const QColor &color, int width) {
  if (from == to) return;
  if (width == 1 && from.x() == to.x()) {
    // Upright: the rows from the start towards the end, the end left out.
    const int top = from.y() < to.y() ? from.y() : to.y() + 1;
    p.fillRect(QRect(from.x(), top, 1, std::abs(to.y() - from.y())), color);
    return;
  }
  if (width == 1 && from.y() == to.y()) {
    // Drawn backwards, from x 5 to x 2, the fill starts at 3 and is 3 wide: pixels 3 to 5, without
    // the end at 2.
    const int left = from.x() < to.x() ? from.x() : to.x() + 1;
    p.fillRect(QRect(left, from.y(), std::abs(to.x() - from.x()), 1), color);
    return;
  }
  QPen pen(color, width);
  pen.setCapStyle(Qt::FlatCap);
  p.save();
  p.setPen(pen);
  p.drawLine(from, to);
  p.restore();
}
