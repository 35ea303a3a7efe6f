// Row-store operations the editor leans on: row edits in the middle of a
// million-row document, and bulk text in and out. File loading against the
// iconv peer is measured by bench/linestore.sh.
#include "editor/Sonstrings.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int MillionRows = 1000000;

std::string MakeRow(int i) {
  return "row " + std::to_string(i) + std::string(static_cast<size_t>(20 + i % 90), 'x') + "\r\n";
}

TSonStrings &MillionRowStore() {
  static TSonStrings *rows = [] {
    auto *s = new TSonStrings;
    std::string text;
    for (int i = 0; i < MillionRows; ++i)
      text += MakeRow(i);
    text.append(2, '\0');
    s->SetText(text);
    return s;
  }();
  return *rows;
}

// Insert and delete at one place: the gap sits there after the first edit.
void BM_InsertDeleteMiddle(benchmark::State &state) {
  TSonStrings &s = MillionRowStore();
  const int mid = s.Count() / 2;
  const std::string row = MakeRow(7);
  for (auto _ : state) {
    s.Insert(mid, row);
    s.Delete(mid);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_InsertDeleteMiddle);

// Typing and deleting lines while the caret wanders: each edit lands within
// a few hundred rows of the last one.
void BM_InsertDeleteNearCaret(benchmark::State &state) {
  TSonStrings &s = MillionRowStore();
  std::mt19937 rng(7);
  int caret = s.Count() / 3;
  const std::string row = MakeRow(3);
  for (auto _ : state) {
    caret = std::clamp(caret + static_cast<int>(rng() % 401) - 200, 0, s.Count() - 2);
    s.Insert(caret, row);
    s.Delete(caret + static_cast<int>(rng() % 2));
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_InsertDeleteNearCaret);

// Re-wrapping a logical line: three rows become four and back.
void BM_ReplaceRowsMiddle(benchmark::State &state) {
  TSonStrings &s = MillionRowStore();
  const int at = s.Count() / 2;
  for (auto _ : state) {
    s.ReplaceRows(at, 3, {MakeRow(1), MakeRow(2), MakeRow(3), MakeRow(4)});
    s.ReplaceRows(at, 4, {MakeRow(5), MakeRow(6), MakeRow(7)});
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_ReplaceRowsMiddle);

void BM_RowAccess(benchmark::State &state) {
  TSonStrings &s = MillionRowStore();
  size_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < s.Count(); i += 97)
      bytes += s.Row(i).size();
  }
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_RowAccess);

// Rows of 10 to 60 bytes: the shape of dictionaries and logs.
std::string MakeShortRow(int i) {
  return "r" + std::to_string(i % 1000) + std::string(static_cast<size_t>(5 + i % 50), 'x') +
         "\r\n";
}

// 10 MB of rows of 20 to 110 bytes (shape 0) or of short rows (shape 1).
std::string TenMegabyteText(int shape) {
  std::string text;
  for (int i = 0; text.size() < 10u << 20; ++i)
    text += shape == 0 ? MakeRow(i) : MakeShortRow(i);
  text.append(2, '\0');
  return text;
}

void BM_SetText10MB(benchmark::State &state) {
  const std::string text = TenMegabyteText(static_cast<int>(state.range(0)));
  TSonStrings s;
  for (auto _ : state)
    s.SetText(text);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SetText10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_GetText10MB(benchmark::State &state) {
  TSonStrings s;
  s.SetText(TenMegabyteText(static_cast<int>(state.range(0))));
  for (auto _ : state)
    benchmark::DoNotOptimize(s.GetText());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(s.GetText().size()));
}
BENCHMARK(BM_GetText10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
