// Matching alone over text in memory (every row of a document through
// bmreFind, as the find dialog calls it), and pattern compilation.
//
// REGEX_BENCH_FILE names a text file to load through the line store (as
// bench/regex.sh does with its generated 100 MB file); without it a small
// Japanese text is generated in memory.
#include "editor/Sonstrings.h"
#include "plat/CodePage.h"
#include "regex/bmRExp.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Sjis(const char *utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

std::string GeneratedText() {
  const char *const words[] = {
      "日本", "文章",     "編集",   "漢字",     "変換",     "表示",   "機能",   "は",   "が",
      "を",   "について", "ソフト", "テキスト", "ファイル", "the",    "editor", "file", "line",
      "2024", "@",        "時計台", "東京",     "大阪",     "名古屋", "needle", "。",   "、"};
  std::vector<std::string> sjis;
  for (const char *w : words)
    sjis.push_back(Sjis(w));
  std::mt19937 rng(1);
  std::string text;
  while (text.size() < (8u << 20)) {
    int n = 5 + static_cast<int>(rng() % 30);
    for (int i = 0; i < n; ++i)
      text += sjis[rng() % sjis.size()];
    text += "\r\n";
  }
  return text;
}

const TSonStrings &Rows() {
  static const std::unique_ptr<TSonStrings> rows = [] {
    auto r = std::make_unique<TSonStrings>();
    if (const char *file = std::getenv("REGEX_BENCH_FILE"))
      r->LoadFromFile(file);
    else
      r->SetText(GeneratedText());
    return r;
  }();
  return *rows;
}

void MatchLines(benchmark::State &state, const char *utf8Pattern, bool ignoreCase) {
  const TSonStrings &rows = Rows();
  const std::string pattern = Sjis(utf8Pattern);
  std::size_t bytes = 0;
  for (int i = 0; i < rows.Count(); ++i)
    bytes += rows.Row(i).size();
  long long lines = 0;
  for (auto _ : state) {
    lines = 0;
    int pos, len;
    for (int i = 0; i < rows.Count(); ++i)
      lines += bmreFind(pattern, ignoreCase, rows.Row(i), pos, len);
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

BENCHMARK_CAPTURE(MatchLines, ascii_word, "needle", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchLines, japanese_word, "時計台", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchLines, digits, "[0-9]+", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchLines, alternation, "東京|大阪|名古屋", false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchLines, dot_star_word, ".*時計台", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchLines, at_sign, "@", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchLines, ignore_case_word, "NEEDLE", true)->Unit(benchmark::kMillisecond);

// A typical pattern of a few hundred bytes: words, classes and alternations.
std::string TypicalPattern() {
  std::string p;
  const char *const words[] = {"日本語", "文字列", "検索", "置換", "改行", "選択範囲", "先頭",
                               "行末",   "漢字",   "変換", "表示", "機能", "設定",     "保存"};
  for (const char *w : words) {
    if (!p.empty()) p += "|";
    p += Sjis(w);
    p += "[0-9a-zA-Z]*";
  }
  return "(" + p + ")+[ \\t]*(" + Sjis("です|ます|した") + ")?[^\\r\\n]*$";
}

void Compile(benchmark::State &state, const std::string &pattern) {
  int states = 0;
  for (auto _ : state) {
    TbmRExp rexp;
    rexp.SetPattern(pattern);
    states = rexp.Compile().Count();
  }
  state.counters["states"] = states;
  state.counters["bytes"] = static_cast<double>(pattern.size());
}

std::string Exploding(int copies) {
  std::string p = "(a|b)*a";
  for (int i = 0; i < copies; ++i)
    p += "(a|b)";
  return p;
}

BENCHMARK_CAPTURE(Compile, typical_pattern, TypicalPattern())->Unit(benchmark::kMillisecond);
// 2^(n+1) states: compile time grows with the states, not with their square.
BENCHMARK_CAPTURE(Compile, states_2k, Exploding(10))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compile, states_8k, Exploding(12))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compile, states_32k, Exploding(14))->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
