// Opening a file in a document window until its first page is painted:
// TMain::EditLoad (the read on the loading thread, code detection, EUC-JP to
// Shift-JIS, the line-break decision, the rows cut and wrapped there, the
// document taking them) and one paint of the editor at 1280 x 800,
// offscreen. The file is named by TORVEL_BENCH_EUC;
// bench/docload.sh generates it and runs iconv on it in the same run.
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "editor/SonEdit.h"
#include "support/BenchCore.h"
#include "ui/SonEditWidget.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// wrap: the window's word wrap as the settings leave it (on), or off to show
// what the wrapping costs.
void OpenEucToFirstPaint(benchmark::State &state, bool wrap) {
  const char *file = std::getenv("TORVEL_BENCH_EUC");
  if (!file) {
    state.SkipWithError("TORVEL_BENCH_EUC is not set");
    return;
  }
  BenchCore core;
  int rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto main = std::make_unique<TMain>(core);
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    main->resize(1280, 800);
    core.Settings.WordWrap = wrap;
    main->DoUpdate();
    main->show();
    QApplication::processEvents();
    state.ResumeTiming();

    main->EditLoad(file);
    // A file this large loads off the window's thread: the window has it
    // once the load has ended.
    while (main->Loader().Loading())
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QPixmap page = main->MainEdit->viewport()->grab();
    benchmark::DoNotOptimize(page);

    state.PauseTiming();
    rows = main->Edit().RowCount();
    const bool loaded = rows >= 2;
    main.reset();
    QApplication::processEvents();
    if (!loaded) {
      state.SkipWithError("the file did not load");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["rows"] = rows;
}
void BM_OpenEucToFirstPaint(benchmark::State &state) {
  OpenEucToFirstPaint(state, true);
}
void BM_OpenEucUnwrappedToFirstPaint(benchmark::State &state) {
  OpenEucToFirstPaint(state, false);
}
BENCHMARK(BM_OpenEucToFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OpenEucUnwrappedToFirstPaint)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
