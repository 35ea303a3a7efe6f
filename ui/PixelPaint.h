// Lines and frames as whole pixels at any scale of the screen. At a scale of
// one they cover exactly the pixels a one-pixel pen covers; on a screen
// scaled by two a pen line straddles the pixel edge and spills half a pixel
// out of its rectangle, where a menu that repaints one item at a time leaves
// it behind. These fill their pixels instead.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

class QPainter;

// The one-pixel outline inside `r` (what drawRect(r.adjusted(0, 0, -1, -1))
// with a one-pixel pen draws at a scale of one).
void FrameRect(QPainter &p, const QRect &r, const QColor &color);

// A line from `from` to `to` with a flat cap, the end point left out (the
// gradient and separator lines of the menus). A level or upright line of
// width 1 is filled; any other is drawn with the painter's pen.
void FlatLine(QPainter &p, QPoint from, QPoint to, const QColor &color, int width);
