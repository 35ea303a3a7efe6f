/*
 * Paints the drag cursors from simple shapes on a transparent pixmap and picks a cursor by number.
 * The shapes share one grid of 32 by 32 logical pixels with the arrow's tip, the hot spot, at its
 * origin; no cursor is kept between calls.
 */
#include "ui/SonEditCursors.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace sonedit {

namespace {

constexpr int kSize = 32;

void DrawArrow(QPainter &p) {
  const QPolygon arrow({{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}});
  p.setPen(Qt::white);
  p.setBrush(Qt::black);
  p.drawPolygon(arrow);
}

void DrawDottedBox(QPainter &p) {
  p.setPen(Qt::NoPen);
  const QRect box(4, 19, 14, 9);
  // The white ground reaches one pixel past the dots, so they stay visible over dark content.
  p.fillRect(box.adjusted(-1, -1, 1, 1), Qt::white);
  for (int x = box.left(); x <= box.right(); x += 2) {
    p.fillRect(x, box.top(), 1, 1, Qt::black);
    p.fillRect(x, box.bottom(), 1, 1, Qt::black);
  }
  for (int y = box.top(); y <= box.bottom(); y += 2) {
    p.fillRect(box.left(), y, 1, 1, Qt::black);
    p.fillRect(box.right(), y, 1, 1, Qt::black);
  }
}

void DrawPlusBox(QPainter &p) {
  const QRect box(20, 20, 9, 9);
  p.fillRect(box, Qt::white);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  // A one-pixel pen reaches one pixel past the rectangle's size, so it is shrunk to keep the
  // outline within 20 to 28.
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.drawLine(22, 24, 26, 24);
  p.drawLine(24, 22, 24, 26);
}

// Drawn at the screen's scale: the cursor keeps its size and stays sharp on
// a scaled screen.
QCursor MakeCursor(bool copy) {
  const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
  QPixmap pixmap(QSize(kSize, kSize) * scale);
  // Set before the painter opens, so the shapes keep their logical coordinates: at a scale of 2
  // the pixmap is 64 pixels wide and x 20 lands on pixel 40.
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  DrawArrow(p);
  DrawDottedBox(p);
  if (copy) DrawPlusBox(p);
  p.end();
  return QCursor(pixmap, 0, 0);
}

} // namespace

QCursor DragMoveCursor() {
  return MakeCursor(false);
}

QCursor DragCopyCursor() {
  return MakeCursor(true);
}

QCursor CursorFor(int cursor) {
  switch (cursor) {
  case 1:
    return DragMoveCursor();
  case 2:
    return DragCopyCursor();
  default:
    return QCursor(Qt::IBeamCursor);
  }
}

} // namespace sonedit
