// LNPaintBox: the line-number pane left of the editor, 50 pixels wide (wider
// for a larger font: GutterPaneWidth), in the colour theme's colours, shown
// while the setting ShowLN is on. It paints the logical line numbers of
// the editor's page (model/LineGutter) whenever it is repainted; the window
// asks for a repaint on every change of the text, the selection or the view.
#pragma once

#include "model/LineGutter.h"

#include <QWidget>

#include <memory>

class ZIvoVodu;
namespace plat {
class QtTextMetrics;
}

class TLineNumberPane : public QWidget {
  Q_OBJECT
public:
  TLineNumberPane(const ZIvoVodu &edit, QWidget *parent = nullptr);
  ~TLineNumberPane() override;

  // Repaints the numbers when what they show changed (nothing while the
  // pane is hidden): typing within a line leaves the pane as it is.
  void DrawLineNumber();
  // The theme's colours; the width that the editor's font asks for.
  void SetColors(const TGutterColors &colors);
  void FollowFont();

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  const plat::QtTextMetrics &Metrics();

  const ZIvoVodu &FEdit;
  std::unique_ptr<plat::QtTextMetrics> FMetrics; // of the font last painted with
  int FMetricsHeight = -1;
  TGutterLayout FShown; // what the last paint showed
  TGutterColors FColors;
};
