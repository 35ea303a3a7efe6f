// Find and replace at scale in a document window, each beside the time to
// open the same file in the same run (TMain::EditLoad until the first page
// is painted, offscreen):
//  - Replace All as the find dialog runs it (whole text, from the top, with
//    confirmation; the first question answered "以降全て置換する"), the word
//    "そして" replaced by nothing, until the page is painted again; goal: no
//    slower than opening the file;
//  - Find Next from one hit to the next inside a line of megabytes; goal:
//    10 ms at most;
//  - the count of all hits ("n件中m件目") in the slices the find dialog runs
//    between the window's events: the figure is the whole count, and the
//    counter slice_max_ms the longest slice, what a key typed meanwhile may
//    wait for (goal: within a frame, 16 ms).
// Two shapes of text: TORVEL_BENCH_FIND_SHORT (bench/findscale.sh: 106 MB in
// about 3 million short lines shaped like manual pages) and
// TORVEL_BENCH_FIND_LONG (20 MB in four lines of 5 MB); without them the
// file of TORVEL_BENCH_SJIS serves as the short shape, and its lines joined
// into four as the long one.
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "docwin/Tfind.h"
#include "editor/SonEdit.h"
#include "model/FindCount.h"
#include "plat/CodePage.h"
#include "support/BenchCore.h"
#include "ui/SonEditWidget.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

const std::string &Needle() {
  static const std::string needle = plat::Utf8ToSjis("そして").text;
  return needle;
}

std::string ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file's lines joined into four lines of about the same length.
std::string FourLinesOf(const std::string &source) {
  const std::string path = source + ".four-lines";
  if (std::ifstream(path).good()) return path;
  std::string text = ReadAll(source);
  std::size_t breaks = 0, seen = 0;
  for (char c : text)
    breaks += c == '\n';
  for (char &c : text) {
    if (c == '\r') c = ' ';
    if (c != '\n') continue;
    ++seen;
    if (seen % (breaks / 4 + 1) != 0) c = ' ';
  }
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string FileOf(bool longLines) {
  const char *own = std::getenv(longLines ? "TORVEL_BENCH_FIND_LONG" : "TORVEL_BENCH_FIND_SHORT");
  if (own && *own) return own;
  const char *sjis = std::getenv("TORVEL_BENCH_SJIS");
  if (!sjis || !*sjis) return {};
  return longLines ? FourLinesOf(sjis) : std::string(sjis);
}

// A window at 1280 x 800 with word wrap as the settings leave it (on).
std::unique_ptr<TMain> NewWindow(BenchCore &core) {
  auto main = std::make_unique<TMain>(core);
  main->setAttribute(Qt::WA_DeleteOnClose, false);
  main->resize(1280, 800);
  main->DoUpdate();
  main->show();
  QApplication::processEvents();
  return main;
}

bool LoadAndPaint(TMain &main, const std::string &file) {
  main.EditLoad(file);
  while (main.Loader().Loading())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  QPixmap page = main.MainEdit->viewport()->grab();
  benchmark::DoNotOptimize(page);
  return main.Edit().RowCount() >= 2;
}

void Open(benchmark::State &state, bool longLines) {
  const std::string file = FileOf(longLines);
  if (file.empty()) return state.SkipWithError("TORVEL_BENCH_FIND_SHORT is not set");
  BenchCore core;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TMain> main = NewWindow(core);
    state.ResumeTiming();
    const bool loaded = LoadAndPaint(*main, file);
    state.PauseTiming();
    main.reset();
    QApplication::processEvents();
    state.ResumeTiming();
    if (!loaded) return state.SkipWithError("the file did not load");
  }
}

void ReplaceAll(benchmark::State &state, bool longLines) {
  const std::string file = FileOf(longLines);
  if (file.empty()) return state.SkipWithError("TORVEL_BENCH_FIND_SHORT is not set");
  BenchCore core;
  core.Answer = 3; // 以降全て置換する
  core.Quiet = true;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TMain> main = NewWindow(core);
    if (!LoadAndPaint(*main, file)) return state.SkipWithError("the file did not load");
    core.Told.clear();
    state.ResumeTiming();
    main->Edit().ReplaceAll(Needle(), "", true, true, true);
    QPixmap page = main->MainEdit->viewport()->grab();
    benchmark::DoNotOptimize(page);
    state.PauseTiming();
    const std::string told = core.Told.empty() ? std::string() : core.Told.back();
    state.counters["hits"] = std::atof(told.c_str());
    main.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

// A window holding the file of one shape, the word searched for set, its
// reports kept quiet; null (the benchmark told) when it could not be had.
struct TSearchWindow {
  BenchCore core;
  std::unique_ptr<TMain> main; // goes before its core
};

std::unique_ptr<TSearchWindow> SearchWindow(benchmark::State &state, bool longLines) {
  const std::string file = FileOf(longLines);
  if (file.empty()) {
    state.SkipWithError("TORVEL_BENCH_FIND_SHORT is not set");
    return nullptr;
  }
  auto w = std::make_unique<TSearchWindow>();
  w->core.Quiet = true;
  w->main = NewWindow(w->core);
  if (!LoadAndPaint(*w->main, file)) {
    state.SkipWithError("the file did not load");
    return nullptr;
  }
  w->main->Edit().FindReset(Needle());
  return w;
}

// From one hit to the next: the long lines hold thousands of them each.
void FindNextInALongLine(benchmark::State &state) {
  const std::unique_ptr<TSearchWindow> w = SearchWindow(state, true);
  if (!w) return;
  ZIvoVodu &ed = w->main->Edit();
  ed.FindNext();
  for (auto _ : state) {
    ed.FindNext();
    benchmark::DoNotOptimize(ed.CaretRow());
  }
  state.counters["row"] = ed.CaretRow();
}

// The count as the find dialog runs it for a long text: slice after slice.
void CountInSlices(benchmark::State &state, bool longLines) {
  const std::unique_ptr<TSearchWindow> w = SearchWindow(state, longLines);
  if (!w) return;
  TFindCount count(w->main->Edit());
  double longest = 0;
  for (auto _ : state) {
    count.Start(Needle());
    for (bool done = false; !done;) {
      const auto begin = std::chrono::steady_clock::now();
      done = count.Step(Tfind::kCountSlice);
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - begin;
      longest = std::max(longest, took.count());
    }
  }
  state.counters["hits"] = count.Total();
  state.counters["slice_max_ms"] = longest;
}

void BM_OpenShortLines(benchmark::State &state) {
  Open(state, false);
}
void BM_ReplaceAllShortLines(benchmark::State &state) {
  ReplaceAll(state, false);
}
void BM_OpenFourLongLines(benchmark::State &state) {
  Open(state, true);
}
void BM_ReplaceAllFourLongLines(benchmark::State &state) {
  ReplaceAll(state, true);
}
void BM_FindNextInALongLine(benchmark::State &state) {
  FindNextInALongLine(state);
}
void BM_CountShortLines(benchmark::State &state) {
  CountInSlices(state, false);
}
void BM_CountFourLongLines(benchmark::State &state) {
  CountInSlices(state, true);
}
BENCHMARK(BM_OpenShortLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ReplaceAllShortLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_OpenFourLongLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ReplaceAllFourLongLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FindNextInALongLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);
BENCHMARK(BM_CountShortLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CountFourLongLines)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
