// Benchmarks of the editor engine: replacing the whole text with wrapping on
// (beside the row store reading the same bytes from a file), typing, Enter
// and Undo in the middle of a large wrapped document (and of a small one, to
// show the cost does not grow with the document), typing in a 10 MB logical
// line, and the logical-line queries. Data is generated at start into the
// folder of the benchmark program.
#include "EditorBenchText.h"
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "editor/TvlSonEditUtils.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using editorbench::JapaneseText;

// A focused host that does nothing: the benchmarks measure the engine alone.
struct NullHost : TNullEditHost {
  NullHost() { HasFocus = true; }
};

std::string DataDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

struct Doc {
  NullHost host;
  ZIvoVodu ed{host};
  explicit Doc(std::string_view text, int column = 90) {
    ed.SetClientSize(1280, 800);
    ed.ApplySettings();
    ed.SetColumn(column);
    ed.SetText(text);
  }
  void ToMiddle() {
    const int row = ed.RowCount() / 2;
    ed.MoveCaretTo(ed.TextLength(row) / 2, row, 1);
  }
};

// Rows of the big document: about 1,000,000.
constexpr std::size_t kBigBytes = 100u << 20;

// The big text in either shape (state.range(0): 0 long lines, 1 short).
const std::string &BigText(int shape = 0) {
  static const std::string texts[] = {editorbench::ShapedText(kBigBytes, 0),
                                      editorbench::ShapedText(kBigBytes, 1)};
  return texts[shape];
}

std::unique_ptr<Doc> MakeDoc(std::size_t rowsWanted) {
  // About 70 bytes per row on average at column 90.
  const std::string text = JapaneseText(rowsWanted * 70, 7);
  auto doc = std::make_unique<Doc>(text);
  doc->ToMiddle();
  return doc;
}

void BM_SetTextWrapped(benchmark::State &state) {
  const std::string &text = BigText(static_cast<int>(state.range(0)));
  state.SetLabel(editorbench::ShapeName(static_cast<int>(state.range(0))));
  NullHost host;
  for (auto _ : state) {
    auto ed = std::make_unique<ZIvoVodu>(host);
    ed->SetClientSize(1280, 800);
    ed->SetColumn(90);
    ed->SetText(text);
    benchmark::DoNotOptimize(ed->RowCount());
    state.counters["rows"] = ed->RowCount();
    // Freeing the rows (and the allocator's tidying after it) is not part of
    // loading them.
    state.PauseTiming();
    ed.reset();
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SetTextWrapped)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with AutoWrap: every row is also fitted to the window's pixel
// width (here wider than the column, so rows are measured, rarely trimmed).
void BM_SetTextAutoWrapped(benchmark::State &state) {
  const std::string &text = BigText(static_cast<int>(state.range(0)));
  state.SetLabel(editorbench::ShapeName(static_cast<int>(state.range(0))));
  NullHost host;
  for (auto _ : state) {
    auto ed = std::make_unique<ZIvoVodu>(host);
    ed->SetClientSize(1280, 800);
    ed->SetColumn(90);
    ed->SetAutoWrap(true);
    ed->SetText(text);
    benchmark::DoNotOptimize(ed->RowCount());
    state.counters["rows"] = ed->RowCount();
    state.PauseTiming();
    ed.reset();
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SetTextAutoWrapped)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The peer: the row store reading the same bytes from a file.
void BM_PeerLinesLoadFromFile(benchmark::State &state) {
  const std::string &text = BigText(static_cast<int>(state.range(0)));
  state.SetLabel(editorbench::ShapeName(static_cast<int>(state.range(0))));
  const std::string path = DataDir() + "/editor_bench_100mb.txt";
  {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  for (auto _ : state) {
    auto lines = std::make_unique<TSonStrings>();
    lines->LoadFromFile(path);
    benchmark::DoNotOptimize(lines->Count());
    state.PauseTiming();
    lines.reset();
    malloc_trim(0);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_PeerLinesLoadFromFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Edits per repetition, fixed: typing and Enter keep growing the document
// (one line, or rows), so a count the timer chose would make the faster
// build do more, and larger, edits.
constexpr int kEditSteps = 20000;

void BM_TypeChar(benchmark::State &state) {
  auto doc = MakeDoc(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    doc->ed.TypeText("a");
  state.counters["rows"] = doc->ed.RowCount();
}
BENCHMARK(BM_TypeChar)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kEditSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_Enter(benchmark::State &state) {
  auto doc = MakeDoc(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state)
    doc->ed.KeyEnter();
  state.counters["rows"] = doc->ed.RowCount();
}
BENCHMARK(BM_Enter)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kEditSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Undo of a typed character; the history is refilled outside the timing.
void BM_Undo(benchmark::State &state) {
  auto doc = MakeDoc(static_cast<std::size_t>(state.range(0)));
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      doc->ToMiddle();
      for (int i = 0; i < 20000; ++i)
        doc->ed.TypeText(i % 5 == 4 ? "\x82\xa0" : "a");
      left = 20000;
      state.ResumeTiming();
    }
    doc->ed.Undo();
    --left;
  }
  state.counters["rows"] = doc->ed.RowCount();
}
BENCHMARK(BM_Undo)
    ->Arg(10000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kEditSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One 10 MB logical line: Japanese text (0), or the worst case of plain
// ASCII (1), where every row after an edit shifts by the bytes it added.
std::string LongLine(std::int64_t kind) {
  std::string line;
  if (kind == 0) {
    line = JapaneseText(10u << 20, 3);
    std::erase(line, '\r');
    std::erase(line, '\n');
  } else {
    line.assign(10u << 20, 'x');
  }
  return line;
}

// Typing in the middle of a 10 MB logical line.
void BM_TypeInLongLine(benchmark::State &state) {
  Doc doc(LongLine(state.range(0)));
  doc.ToMiddle();
  for (auto _ : state)
    doc.ed.TypeText("a");
  state.counters["rows"] = doc.ed.RowCount();
}
BENCHMARK(BM_TypeInLongLine)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Enter and BackSpace by turns in the middle of a 10 MB logical line: the
// line splits in two and joins again, the rows after the caret moving each
// time; the time is per key.
void BM_EnterBackSpaceInLongLine(benchmark::State &state) {
  Doc doc(LongLine(state.range(0)));
  doc.ToMiddle();
  bool enter = true;
  for (auto _ : state) {
    if (enter)
      doc.ed.KeyEnter();
    else
      doc.ed.KeyBackSpace();
    enter = !enter;
  }
  state.counters["rows"] = doc.ed.RowCount();
}
BENCHMARK(BM_EnterBackSpaceInLongLine)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_LogicalQueries(benchmark::State &state) {
  auto doc = MakeDoc(1000000);
  const int row = doc->ed.CaretRow();
  for (auto _ : state) {
    int col = doc->ed.CaretCol(), r = row;
    doc->ed.ToLogicalPos(col, r);
    doc->ed.ToRowPos(col, r);
    benchmark::DoNotOptimize(LogicalLineOfRow(doc->ed, -1));
    benchmark::DoNotOptimize(FirstRowOfLogicalLine(doc->ed, r));
  }
}
BENCHMARK(BM_LogicalQueries)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
