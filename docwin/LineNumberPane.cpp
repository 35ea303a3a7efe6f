/*
 * Paints the line numbers beside an editor, and repaints on request only when the gutter layout
 * differs from the one last drawn.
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

void TLineNumberPane::DrawLineNumber() {
  if (isVisible() && GutterLayout(FEdit) != FShown) update();
}

const plat::QtTextMetrics &TLineNumberPane::Metrics() {
  const plat::FontSpec font = LineGutterFont(FEdit);
  // The metrics are kept between paints and rebuilt only when the gutter font's height changes.
  if (!FMetrics || font.height != FMetricsHeight) {
    FMetrics = std::make_unique<plat::QtTextMetrics>(plat::MakeQFont(font));
    FMetricsHeight = font.height;
  }
  return *FMetrics;
}

void TLineNumberPane::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  plat::QtSurface surface(painter);
  // Recorded at the paint itself, so repaints that Qt starts also refresh what DrawLineNumber
  // compares against.
  FShown = GutterLayout(FEdit);
  PaintLineGutter(FShown, LineGutterFont(FEdit), surface, Metrics(), width(), height());
}
