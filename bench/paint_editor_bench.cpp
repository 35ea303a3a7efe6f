// Painting of the editor engine through the Qt surface under the offscreen
// platform: a full repaint of a page of Japanese text at 1280 x 800, a
// keystroke in the middle of a wrapped paragraph (the paragraph re-wraps and
// the rows from it to the bottom of the page are repainted), and wheel steps
// (paint included) through a wrapped document of about 1,000,000 rows beside
// one of about 10,000. The peer
// is QPainter writing the same page's rows as plain strings, the least any
// text view has to do.
#include "editor/SonEdit.h"
#include "plat/CodePage.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"
#include "plat/qt/QtSurface.h"
#include "plat/qt/QtTextMetrics.h"
#include "support/QtBenchHost.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 800;

QFont EditorFont() {
  return BenchEditorFont(14);
}

// Japanese prose lines of 30-100 bytes, a quote and a URL now and then.
std::string JapaneseText(int lines) {
  const char *const phrases[] = {
      "日本語の文章を編集します。",
      "改行と全角　空白、",
      "カタカナのテキスト",
      "漢字変換の結果は",
      "ｶﾀｶﾅも少し",
      "\tタブの後に",
      "http://example.jp/path を開く",
      "そして今日も天気がよい。",
  };
  std::vector<std::string> sjis;
  for (const char *p : phrases)
    sjis.push_back(plat::Utf8ToSjis(p).text);
  std::string text;
  unsigned seed = 12345;
  for (int i = 0; i < lines; ++i) {
    if (i % 17 == 0) text += "> ";
    const int n = 2 + static_cast<int>((seed >> 16) % 5);
    for (int k = 0; k < n; ++k) {
      seed = seed * 1103515245u + 12345u;
      text += sjis[(seed >> 16) % sjis.size()];
    }
    text += "\r\n";
  }
  return text;
}

struct Editor {
  QtBenchHost host{EditorFont(), kWidth, kHeight};
  ZIvoVodu ed{host};
  QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};

  explicit Editor(int lines, int column = 90) {
    ed.SetLineSpace(0);
    ed.SetClientSize(kWidth, kHeight);
    ed.ApplySettings();
    ed.SetColumn(column);
    ed.SetText(JapaneseText(lines));
    PaintDirty();
  }
  void PaintDirty() {
    QPainter painter(&image);
    plat::QtSurface surface(painter);
    const plat::TRect dirty =
        host.dirty.IsEmpty() ? plat::TRect{0, 0, kWidth, kHeight} : host.dirty;
    painter.setClipRect(dirty.left, dirty.top, dirty.Width(), dirty.Height());
    ed.Paint(surface, dirty);
    host.dirty = {};
  }
};

void BM_FullRepaint(benchmark::State &state) {
  Editor e(2000);
  for (auto _ : state) {
    e.host.InvalidateAll();
    e.PaintDirty();
  }
  state.counters["rows"] = e.ed.RowsPerPage();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_PeerQPainterRows(benchmark::State &state) {
  Editor e(2000);
  std::vector<QString> rows;
  for (int r = 0; r < e.ed.RowsPerPage(); ++r)
    rows.push_back(plat::SjisToQString(e.ed.Lines().Row(r)));
  const QFont font = EditorFont();
  const int pitch = e.ed.LinePitch();
  for (auto _ : state) {
    QPainter painter(&e.image);
    painter.fillRect(0, 0, kWidth, kHeight, Qt::white);
    painter.setFont(font);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      painter.drawText(10, 4 + r * pitch + pitch - 4, rows[r]);
  }
}
BENCHMARK(BM_PeerQPainterRows)->Unit(benchmark::kMillisecond);

void BM_KeystrokeReflowingAParagraph(benchmark::State &state) {
  Editor e(2000);
  e.ed.MoveCaretTo(10, 20, 0);
  bool type = true;
  for (auto _ : state) {
    if (type)
      e.ed.Input().KeyPress('a', 0);
    else
      e.ed.Input().KeyDown(VK_BACK, 0);
    type = !type;
    e.PaintDirty();
  }
}
BENCHMARK(BM_KeystrokeReflowingAParagraph)->Unit(benchmark::kMicrosecond);

void BM_WheelStep(benchmark::State &state) {
  // Column 20 wraps each logical line into several rows.
  static std::unique_ptr<Editor> e;
  const int lines = static_cast<int>(state.range(0));
  e = std::make_unique<Editor>(lines, 20);
  e->ed.Input().VScroll(SB_THUMBTRACK, 0);
  e->ed.MoveCaretTo(0, e->ed.RowCount() / 2, 1);
  e->PaintDirty();
  int direction = -120;
  for (auto _ : state) {
    if (e->ed.TopRow() >= e->ed.MaxTopRow() - 10) direction = 120;
    if (e->ed.TopRow() <= 10) direction = -120;
    e->ed.Input().MouseWheel(direction);
    e->PaintDirty();
  }
  state.counters["rows"] = e->ed.RowCount();
  e.reset();
}
BENCHMARK(BM_WheelStep)->Arg(2250)->Arg(225000)->Unit(benchmark::kMillisecond);

// The looks' drawing paths beside the plain one, in one run, a full page each:
// 0 the Japanese fixed font, which keeps 1:2, drawn as it comes (the path of
// BM_FullRepaint); 1 a Latin monospace font whose half-width cells are half
// its full-width glyph, every character placed in its cells; 2 every row
// holding 0x5C, drawn as a backslash in a font that draws a yen sign.
struct LooksEditor {
  static plat::FontSpec Spec(const char *face) {
    plat::FontSpec spec;
    spec.face = face;
    spec.height = plat::PointsToPixels(14);
    spec.cells = true;
    return spec;
  }
  explicit LooksEditor(int shape)
      : spec(Spec(shape == 1 ? "DejaVu Sans Mono" : "FixedSys")), host(spec, kWidth, kHeight),
        glyph(shape == 2 ? plat::BackslashGlyph::Backslash : plat::BackslashGlyph::AsFont) {
    ed.Font.Name = spec.face;
    ed.Font.Height = spec.height;
    ed.SetLineSpace(0);
    ed.SetClientSize(kWidth, kHeight);
    ed.ApplySettings();
    ed.SetColumn(90);
    std::string text = JapaneseText(2000);
    if (shape == 2) text = WithPaths(text);
    ed.SetText(text);
  }
  // Each line begins with a path of three backslashes.
  static std::string WithPaths(const std::string &text) {
    std::string out = "C:\\tmp\\a\\";
    for (char c : text) {
      out += c;
      if (c == '\n') out += "C:\\tmp\\a\\";
    }
    return out;
  }
  void Paint() {
    QPainter painter(&image);
    plat::QtSurface surface(painter);
    surface.SetBackslashGlyph(glyph);
    ed.Paint(surface, {0, 0, kWidth, kHeight});
  }
  plat::FontSpec spec;
  QtBenchHost host;
  ZIvoVodu ed{host};
  plat::BackslashGlyph glyph;
  QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

void BM_FullRepaintLooks(benchmark::State &state) {
  LooksEditor e(static_cast<int>(state.range(0)));
  for (auto _ : state)
    e.Paint();
  state.counters["rows"] = e.ed.RowsPerPage();
  state.counters["cell"] = e.ed.CharWidth();
}
BENCHMARK(BM_FullRepaintLooks)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
