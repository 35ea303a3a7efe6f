// Benchmarks of the search: the search loop's core (windows over the rows and
// the document window's matcher) over about 1,000,000 rows whose only hit is
// on the last row, plain and with regular expressions, in both text shapes.
// bench/find.sh prints the figures beside rg -c and grep -c on the same text.
#include "FindBenchText.h"
#include "editor/SonEditFindWindow.h"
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

} // namespace

BENCHMARK_MAIN();
