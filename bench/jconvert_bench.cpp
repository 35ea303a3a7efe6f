// Character-code conversion on a large generated text (bench/jconvert.sh makes
// the files and runs iconv beside these figures):
//   LoadEucDocument: what opening an EUC-JP file costs: TSonStrings.LoadFromFile,
//     GetText, DetectJCode, EucToSjis and SetText of the Shift-JIS text into
//     the document's rows;
//   LoadEucIntoSameStore: the same, with the text set back into the store
//     that read the file;
//   EucToSjis, SjisToEuc, DetectJCode: the functions alone on the bytes in
//     memory.
// The files come from the environment: TORVEL_BENCH_EUC (EUC-JP) and
// TORVEL_BENCH_SJIS (its Shift-JIS twin).
#include "editor/Sonstrings.h"
#include "jtext/jconvert.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace {

const char *FileFromEnv(const char *variable) {
  const char *name = std::getenv(variable);
  return name && *name ? name : nullptr;
}

// The bytes of the file the variable names, read once.
const std::string &Contents(const char *variable) {
  static std::map<std::string, std::string> files;
  std::string &cache = files[variable];
  if (cache.empty()) {
    std::ifstream in(FileFromEnv(variable), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    cache = ss.str();
  }
  return cache;
}

bool NeedFile(benchmark::State &state, const char *variable) {
  if (FileFromEnv(variable)) return true;
  state.SkipWithError((std::string("set ") + variable + " (bench/jconvert.sh does)").c_str());
  return false;
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// As the document window opens a file: the hidden editor's store reads it,
// the text is taken out, detected and converted, and set into the document's
// own store; the hidden store's rows are freed within the timing, the
// document's rows are kept out of it. The counters load_s, gettext_s,
// convert_s (DetectJCode and EucToSjis) and settext_s give the share of each
// step.
void LoadEucDocument(benchmark::State &state) {
  if (!NeedFile(state, "TORVEL_BENCH_EUC")) return;
  const std::string file = FileFromEnv("TORVEL_BENCH_EUC");
  double phases[4] = {};
  for (auto _ : state) {
    auto document = std::make_unique<TSonStrings>();
    int code;
    {
      const Clock::time_point t0 = Clock::now();
      TSonStrings hidden;
      hidden.LoadFromFile(file);
      const Clock::time_point t1 = Clock::now();
      std::string text = hidden.GetText();
      const Clock::time_point t2 = Clock::now();
      code = DetectJCode(text);
      if (code == jcEuc) text = RecodeTextFrom(text, jcEuc, jcSjis);
      const Clock::time_point t3 = Clock::now();
      document->SetText(text);
      const Clock::time_point t4 = Clock::now();
      phases[0] += Seconds(t0, t1), phases[1] += Seconds(t1, t2);
      phases[2] += Seconds(t2, t3), phases[3] += Seconds(t3, t4);
    }
    benchmark::DoNotOptimize(document->Count());
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
    if (code != jcEuc) state.SkipWithError("the file was not detected as EUC-JP");
  }
  const char *names[] = {"load_s", "gettext_s", "convert_s", "settext_s"};
  for (int i = 0; i < 4; ++i)
    state.counters[names[i]] = benchmark::Counter(phases[i], benchmark::Counter::kAvgIterations);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Contents("TORVEL_BENCH_EUC").size()));
}

// As the program's hidden editor may do it: the store that read the file
// takes back the converted text, so SetText replaces a million rows that are
// still there. settext_s is the share of that step.
void LoadEucIntoSameStore(benchmark::State &state) {
  if (!NeedFile(state, "TORVEL_BENCH_EUC")) return;
  const std::string file = FileFromEnv("TORVEL_BENCH_EUC");
  double settext = 0;
  for (auto _ : state) {
    auto store = std::make_unique<TSonStrings>();
    store->LoadFromFile(file);
    std::string text = store->GetText();
    text = RecodeTextFrom(text, DetectJCode(text), jcSjis);
    const Clock::time_point t0 = Clock::now();
    store->SetText(text);
    settext += Seconds(t0, Clock::now());
    benchmark::DoNotOptimize(store->Count());
    state.PauseTiming();
    store.reset();
    state.ResumeTiming();
  }
  state.counters["settext_s"] = benchmark::Counter(settext, benchmark::Counter::kAvgIterations);
}

template <std::string (*Convert)(std::string_view)>
void ConvertInMemory(benchmark::State &state, const char *variable) {
  if (!NeedFile(state, variable)) return;
  const std::string &bytes = Contents(variable);
  for (auto _ : state) {
    std::string out = Convert(bytes);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}

void EucToSjisInMemory(benchmark::State &state) {
  ConvertInMemory<EucToSjis>(state, "TORVEL_BENCH_EUC");
}
void SjisToEucInMemory(benchmark::State &state) {
  ConvertInMemory<SjisToEuc>(state, "TORVEL_BENCH_SJIS");
}

void DetectJCodeInMemory(benchmark::State &state) {
  if (!NeedFile(state, "TORVEL_BENCH_EUC")) return;
  const std::string &bytes = Contents("TORVEL_BENCH_EUC");
  for (auto _ : state)
    benchmark::DoNotOptimize(DetectJCode(bytes));
}

BENCHMARK(LoadEucDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadEucIntoSameStore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(EucToSjisInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SjisToEucInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DetectJCodeInMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
