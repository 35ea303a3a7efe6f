/*
 * Draws the editor's line numbers from a computed layout and keeps that layout in FShown.
 * DrawLineNumber compares a fresh layout with it and schedules a repaint only on a difference;
 * paintEvent then computes the layout again and stores it.
 */
#include "docwin/LineNumberPane.h"

#include "plat/qt/FontResolve.h"
#include "plat/qt/QtSurface.h"
#include "plat/qt/QtTextMetrics.h"

#include <QPainter>

TLineNumberPane::TLineNumberPane(const ZIvoVodu &edit, QWidget *parent)
    : QWidget(parent), FEdit(edit) {
  setObjectName("LNPaintBox");
  setFixedWidth(50);
  // Every pixel is painted by the pane itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

TLineNumberPane::~TLineNumberPane() = default;

void TLineNumberPane::SetColors(const TGutterColors &colors) {
  if (colors.Text == FColors.Text && colors.Back == FColors.Back && colors.Line == FColors.Line)
    return;
  FColors = colors;
  update();
}

void TLineNumberPane::FollowFont() {
  const int width = GutterPaneWidth(LineGutterFont(FEdit).height);
  if (width != this->width()) setFixedWidth(width);
}

void TLineNumberPane::DrawLineNumber() {
  // A hidden pane can skip this, since Qt sends a paint event when it is shown again.
  if (isVisible() && GutterLayout(FEdit) != FShown) update();
}

const plat::QtTextMetrics &TLineNumberPane::Metrics() {
  const plat::FontSpec font = LineGutterFont(FEdit);
  // Metrics are rebuilt only when the height changes, which ends any reference returned earlier.
  if (!FMetrics || font.height != FMetricsHeight) {
    FMetrics = std::make_unique<plat::QtTextMetrics>(plat::MakeQFont(font));
    FMetricsHeight = font.height;
  }
  return *FMetrics;
}

void TLineNumberPane::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  plat::QtSurface surface(painter);
  FShown = GutterLayout(FEdit);
  PaintLineGutter(FShown, LineGutterFont(FEdit), surface, Metrics(), width(), height(), FColors);
}
