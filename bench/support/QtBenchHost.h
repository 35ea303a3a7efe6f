// An editor host for the window benchmarks: it measures in a real Qt font
// and collects what the engine marks dirty, so a benchmark can paint
// exactly that region as the shell would.
#pragma once

#include "editor/SonEditNullHost.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtTextMetrics.h"

#include <QFont>

class QtBenchHost : public TNullEditHost {
public:
  QtBenchHost(const QFont &font, int width, int height)
      : FMetrics(font), FWidth(width), FHeight(height) {
    HasFocus = true;
  }
  // Measuring as the editor widget measures a font of `spec` (on the
  // editor's grid of cells when spec.cells is set).
  QtBenchHost(const plat::FontSpec &spec, int width, int height)
      : FMetrics(spec), FWidth(width), FHeight(height) {
    HasFocus = true;
  }
  void InvalidateRect(const plat::TRect &r) override { dirty = dirty.Union(r); }
  void InvalidateAll() override { dirty = {0, 0, FWidth, FHeight}; }
  void ScrollRect(const plat::TRect &r, int, int) override { dirty = dirty.Union(r); }
  const plat::TextMetrics &Metrics() const override { return FMetrics; }

  plat::TRect dirty;

private:
  plat::QtTextMetrics FMetrics;
  int FWidth;
  int FHeight;
};

// The editor's font, "FixedSys" resolved as the program resolves it.
inline QFont BenchEditorFont(int points) {
  plat::FontSpec spec;
  spec.face = "FixedSys";
  spec.height = plat::PointsToPixels(points);
  return plat::MakeQFont(spec);
}
