// A keystroke in a document window with the line-number pane shown and the
// page "文書情報" open on the whole text: the engine takes the key, the rows
// it marked dirty are painted, the page's figures are analysed again and the
// pane is repainted, all through the Qt surface under the offscreen
// platform. At 10,000 and 1,000,000 rows, on short lines (a row each) and on
// long wrapped lines (about 20 rows each). The cost should not grow with the
// document: the figures and the line numbers come from the line index.
//
// Printing: 70,000 lines to a PDF file, the lines streamed to the printer,
// beside QTextDocument::print of the same text (the peer, which lays out the
// whole document first). The counters give the peak resident memory.
#include "EditorBenchText.h"
#include "docwin/PrintDocument.h"
#include "editor/SonEdit.h"
#include "model/DocStats.h"
#include "model/LineGutter.h"
#include "plat/CodePage.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"
#include "plat/qt/QtSurface.h"
#include "plat/qt/QtTextMetrics.h"
#include "support/QtBenchHost.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kWidth = 900, kHeight = 700, kGutter = 50;

QFont EditorFont() {
  return BenchEditorFont(9);
}

// `rows` rows of text: short lines of 20 to 60 bytes, or logical lines of
// about 1,800 bytes that wrap at column 90.
std::string Text(int rows, bool longLines) {
  std::string text;
  if (!longLines) {
    std::mt19937 rng(7);
    for (int i = 0; i < rows; ++i) {
      const std::size_t len = 10 + rng() % 50;
      const std::size_t start = text.size();
      while (text.size() - start < len)
        text += editorbench::kPieces[rng() % std::size(editorbench::kPieces)];
      text += "\r\n";
    }
    return text;
  }
  std::string line;
  while (line.size() < 1800)
    line += editorbench::JapaneseText(200, static_cast<unsigned>(line.size()));
  std::erase(line, '\r');
  std::erase(line, '\n');
  line += "\r\n";
  const int lines = rows / 20 + 1;
  text.reserve(line.size() * lines);
  for (int i = 0; i < lines; ++i)
    text += line;
  return text;
}

struct Window {
  QtBenchHost host{EditorFont(), kWidth, kHeight};
  ZIvoVodu ed{host};
  std::unique_ptr<plat::QtTextMetrics> gutterMetrics;
  QImage editor{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
  QImage gutter{kGutter, kHeight, QImage::Format_ARGB32_Premultiplied};
  std::string shown; // the page's labels, so nothing is optimised away
  TGutterLayout shownGutter;

  Window(int rows, bool longLines) {
    ed.SetLineSpace(0);
    ed.SetClientSize(kWidth, kHeight);
    ed.ApplySettings();
    ed.SetColumn(90);
    ed.SetWordWrap(true);
    ed.SetText(Text(rows, longLines));
    ed.MoveCaretTo(5, ed.RowCount() / 2, 1);
    gutterMetrics = std::make_unique<plat::QtTextMetrics>(plat::MakeQFont(LineGutterFont(ed)));
    host.InvalidateAll();
    Paint();
  }
  enum { kPage = 1, kPane = 2 };
  void Paint(int parts = kPage | kPane) {
    {
      QPainter painter(&editor);
      plat::QtSurface surface(painter);
      const plat::TRect dirty = host.dirty;
      painter.setClipRect(dirty.left, dirty.top, dirty.Width(), dirty.Height());
      ed.Paint(surface, dirty);
      host.dirty = {};
    }
    if (parts & kPage) {
      const TDocInfo info = AnalyseDocument(ed, true);
      shown =
          info.Caret + std::to_string(info.Chars) + std::to_string(info.Bytes) + LinesLabel(info);
    }
    if (!(parts & kPane)) return;
    // As the window's pane does: repainted when its numbers changed.
    TGutterLayout layout = GutterLayout(ed);
    if (layout == shownGutter) return;
    shownGutter = std::move(layout);
    QPainter painter(&gutter);
    plat::QtSurface surface(painter);
    PaintLineGutter(shownGutter, LineGutterFont(ed), surface, *gutterMetrics, kGutter, kHeight);
  }
};

// Keystrokes, each followed by the repaint and the analysis of `parts`: a
// letter typed and taken back, or (enter) Enter and BackSpace, which move the
// line numbers of every row below, so the pane is repainted whole.
void RunKeystrokes(benchmark::State &state, bool longLines, bool enter, int parts) {
  static std::unique_ptr<Window> w;
  w = std::make_unique<Window>(static_cast<int>(state.range(0)), longLines);
  bool type = true;
  for (auto _ : state) {
    if (type && enter)
      w->ed.Input().KeyDown(VK_RETURN, 0);
    else if (type)
      w->ed.Input().KeyPress('a', 0);
    else
      w->ed.Input().KeyDown(VK_BACK, 0);
    type = !type;
    w->Paint(parts);
    benchmark::DoNotOptimize(w->shown);
  }
  state.counters["rows"] = w->ed.RowCount();
  w.reset();
}

void BM_KeystrokeWithGutterAndWholeTextStats(benchmark::State &state) {
  RunKeystrokes(state, state.range(1) != 0, state.range(2) != 0, Window::kPage | Window::kPane);
}
// The peer: the same keystroke in the editor alone (parts 0), and with only
// the page (1) or only the pane (2); the differences are what they cost.
void BM_KeystrokeParts(benchmark::State &state) {
  RunKeystrokes(state, state.range(1) != 0, state.range(3) != 0, static_cast<int>(state.range(2)));
}
BENCHMARK(BM_KeystrokeParts)
    ->ArgNames({"rows", "long", "parts", "key"})
    ->Args({1000000, 0, 0, 0})
    ->Args({1000000, 0, 1, 0})
    ->Args({1000000, 0, 2, 0})
    ->Args({1000000, 1, 0, 0})
    ->Args({1000000, 0, 0, 1})
    ->Args({1000000, 1, 0, 1})
    ->Args({1000000, 1, 1, 1})
    ->Args({1000000, 1, 2, 1})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_KeystrokeWithGutterAndWholeTextStats)
    ->ArgNames({"rows", "long", "key"})
    ->Args({10000, 0, 0})
    ->Args({1000000, 0, 0})
    ->Args({10000, 1, 0})
    ->Args({1000000, 1, 0})
    ->Args({10000, 0, 1})
    ->Args({1000000, 0, 1})
    ->Args({10000, 1, 1})
    ->Args({1000000, 1, 1})
    ->Unit(benchmark::kMicrosecond);

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::string PrintLines(int lines) {
  std::string text;
  const std::string sjis = plat::Utf8ToSjis("日本語の行を印刷します。Printing line ").text;
  for (int i = 0; i < lines; ++i)
    text += sjis + std::to_string(i) + "\r\n";
  return text;
}

void BM_PrintLinesToPdf(benchmark::State &state) {
  QTemporaryDir dir;
  QtBenchHost host{EditorFont(), kWidth, kHeight};
  ZIvoVodu ed{host};
  ed.SetClientSize(kWidth, kHeight);
  ed.SetText(PrintLines(static_cast<int>(state.range(0))));
  const double before = PeakRssMb();
  for (auto _ : state) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("out.pdf"));
    if (!PrintText(printer, ed, "bench.txt")) state.SkipWithError("printing failed");
  }
  state.counters["peakRssGrowthMB"] = PeakRssMb() - before;
}
BENCHMARK(BM_PrintLinesToPdf)
    ->Arg(70000)
    ->Arg(280000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_PeerQTextDocumentPrint(benchmark::State &state) {
  QTemporaryDir dir;
  const QString text = plat::SjisToQString(PrintLines(static_cast<int>(state.range(0))));
  const double before = PeakRssMb();
  for (auto _ : state) {
    QTextDocument doc;
    doc.setDefaultFont(EditorFont());
    doc.setPlainText(text);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("peer.pdf"));
    doc.print(&printer);
  }
  state.counters["peakRssGrowthMB"] = PeakRssMb() - before;
}
BENCHMARK(BM_PeerQTextDocumentPrint)->Arg(70000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
