// Benchmarks of the search: the search loop's core (windows over the rows and
// the document window's matcher) over about 1,000,000 rows whose only hit is
// on the last row, plain and with regular expressions, in both text shapes.
// bench/find.sh prints the figures beside rg -c and grep -c on the same text.
#include "FindBenchText.h"
#include "editor/SonEdit.h"
#include "editor/SonEditFindWindow.h"
#include "editor/SonEditNullHost.h"
#include "model/FindMatcher.h"
#include "regex/bmUtils.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The rows a wrapped editor holds: one per short line, kColumn bytes per
// soft row of a long line (a double-byte character is never split).
std::unique_ptr<TSonStrings> RowsOf(const std::string &text) {
  std::vector<std::string> rows;
  std::size_t lineStart = 0;
  while (lineStart <= text.size()) {
    std::size_t lf = text.find("\r\n", lineStart);
    const bool last = lf == std::string::npos;
    const std::size_t lineEnd = last ? text.size() : lf;
    std::size_t at = lineStart;
    while (lineEnd - at > static_cast<std::size_t>(findbench::kColumn)) {
      std::size_t cut = at, stop = at + findbench::kColumn;
      while (cut < stop) {
        const std::size_t w = bmccIsSjisLeadByte(static_cast<unsigned char>(text[cut])) ? 2 : 1;
        if (cut + w > stop) break;
        cut += w;
      }
      rows.push_back(text.substr(at, cut - at));
      at = cut;
    }
    rows.push_back(text.substr(at, lineEnd - at) + (last ? std::string("\0\0", 2) : "\r\n"));
    if (last) break;
    lineStart = lf + 2;
  }
  auto store = std::make_unique<TSonStrings>();
  store->Assign(rows);
  return store;
}

const TSonStrings &Rows(bool longLines) {
  static std::unique_ptr<TSonStrings> rows[2];
  auto &r = rows[longLines ? 1 : 0];
  if (!r) r = RowsOf(findbench::Text(longLines, 0));
  return *r;
}

// One Find Next from the top: windows line by line until the matcher hits.
void BM_WindowFind(benchmark::State &state, bool longLines, std::string findchr, bool regExp,
                   bool matchCase = true) {
  const TSonStrings &rows = Rows(longLines);
  TFindMatcher matcher;
  matcher.Prepare(findchr, {regExp, matchCase, false});
  for (auto _ : state) {
    TSonFindWindow w;
    int lines = 0, hitRow = -1;
    bool more = w.Start(rows, 0, 0, findchr.size());
    while (more) {
      ++lines;
      TFindMatch m = matcher.Find(w.Text(), w.From(), w.Limit());
      if (m.Found()) {
        int col;
        w.PosAt(m.Pos, col, hitRow);
        break;
      }
      more = w.NextLine(rows, findchr.size());
    }
    if (hitRow != rows.Count() - 1) state.SkipWithError("the hit is not on the last row");
    state.counters["rows"] = rows.Count();
    state.counters["lines"] = lines;
  }
}

BENCHMARK_CAPTURE(BM_WindowFind, short_plain, false, "zqjv", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFind, short_plain_anycase, false, "ZQJV", false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFind, short_regex, false, "zq[a-z]v", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFind, short_regex_class, false, "[x-z]qjv", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFind, long_plain, true, "zqjv", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFind, long_plain_anycase, true, "ZQJV", false, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFind, long_regex, true, "zq[a-z]v", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WindowFind, long_regex_class, true, "[x-z]qjv", true)
    ->Unit(benchmark::kMillisecond);

// A host that counts what the engine asks to be repainted.
struct CountingHost : TNullEditHost {
  int rects = 0, alls = 0;
  void InvalidateRect(const plat::TRect &) override { ++rects; }
  void InvalidateAll() override { ++alls; }
};

// An engine holding a text wrapped at kColumn, with the document window's
// matcher answering OnFind as MainEditFind does.
struct Editor {
  CountingHost host;
  ZIvoVodu ed{host};
  std::vector<plat::TSubscription> links;
  TFindMatcher matcher;
  TFindOptions options;
  std::uint64_t prepared = ~0ull;

  Editor(const std::string &text, TFindOptions o) : options(o) {
    ed.SetClientSize(1280, 800);
    ed.SetColumn(findbench::kColumn);
    ed.SetText(text);
    links.push_back(
        ed.OnFind.Add([this](ZIvoVodu &e, std::string_view str, const std::string &findchr, int,
                             int from, int limit, int &x, int &len) {
          if (prepared != e.Search().Generation()) {
            matcher.Prepare(findchr, options);
            prepared = e.Search().Generation();
          }
          TFindMatch m = matcher.Find(str, from, limit);
          x = m.Pos + 1;
          if (m.Found()) len = m.Len;
        }));
  }
};

Editor &LastHitEditor(bool longLines, TFindOptions o) {
  static std::unique_ptr<Editor> editors[2];
  auto &e = editors[longLines ? 1 : 0];
  if (!e) e = std::make_unique<Editor>(findbench::Text(longLines, 0), o);
  e->options = o;
  e->prepared = ~0ull;
  return *e;
}

// Find Next from the top of the document to its only hit, on the last row.
void BM_EngineFindNext(benchmark::State &state, bool longLines, std::string findchr, bool regExp) {
  Editor &e = LastHitEditor(longLines, {regExp, false, false});
  int row = -1;
  const plat::TSubscription onFindHit =
      e.ed.OnFindHit.Add([&](ZIvoVodu &, const std::string &, int, int y, int, int) { row = y; });
  for (auto _ : state) {
    state.PauseTiming();
    e.ed.MoveCaretTo(0, 0, 0);
    e.ed.FindReset(findchr);
    row = -1;
    state.ResumeTiming();
    e.ed.FindNext();
  }
  if (row != e.ed.RowCount() - 1) state.SkipWithError("the hit is not on the last row");
  state.counters["rows"] = e.ed.RowCount();
}

BENCHMARK_CAPTURE(BM_EngineFindNext, short_plain, false, "zqjv", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineFindNext, short_regex, false, "zq[a-z]v", true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineFindNext, long_plain, true, "zqjv", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EngineFindNext, long_regex, true, "zq[a-z]v", true)
    ->Unit(benchmark::kMillisecond);

// Replace All of 100,000 hits without confirmation; then one Undo takes back
// one replacement (checked outside the timing).
void BM_EngineReplaceAll(benchmark::State &state, bool longLines, bool regExp) {
  const std::string text = findbench::Text(longLines, 100000);
  const std::string findchr = regExp ? "zq[a-z]v" : "zqjv";
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto e = std::make_unique<Editor>(text, TFindOptions{regExp, false, false});
    const plat::TSubscription onFindChangeEnd = e->ed.OnFindChangeEnd.Add(
        [&](ZIvoVodu &, const std::string &, const std::string &, int n) { count = n; });
    e->host.rects = e->host.alls = 0;
    state.ResumeTiming();
    e->ed.ReplaceAll(findchr, "ZQ-JV", true, false, true);
    state.PauseTiming();
    state.counters["rows"] = e->ed.RowCount();
    state.counters["replaced"] = count;
    state.counters["repaints"] = e->host.rects + e->host.alls;
    const std::size_t before = e->ed.History().UndoList().size();
    e->ed.Undo();
    if (count != 100000 || e->ed.History().UndoList().size() + 2 != before)
      state.SkipWithError("not 100,000 replacements, or Undo did not take back one");
    e.reset();
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(BM_EngineReplaceAll, short_plain, false, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_EngineReplaceAll, short_regex, false, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_EngineReplaceAll, long_plain, true, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_EngineReplaceAll, long_regex, true, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
