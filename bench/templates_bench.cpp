// Reading and writing the template file: 10,000 templates of about 500 bytes
// each (about 5 MB), in two shapes: contents of many short lines, and
// contents of one long line. Goal: reading and writing each under 100 ms.
// Beside them the floor of the same work: reading the file's bytes and
// writing them back atomically without parsing.
#include "conf/SettingsFiles.h"
#include "conf/TemplateFile.h"
#include "model/TemplateStore.h"
#include "plat/CodePage.h"
#include "plat/FileIO.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

constexpr int Groups = 100; // 10,000 templates of about 500 bytes in all
constexpr int PerGroup = 100;

std::string Sjis(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

// About 500 bytes: short lines of Japanese text with the characters the
// file escapes, or the same bytes as one line.
std::string Content(int i, bool longLine) {
  static const std::string line = Sjis("日付は$YY;年、a=b <tag> & 記号 ");
  std::string out;
  while (out.size() < 400) {
    out += line + std::to_string(i);
    if (!longLine) out += "\r\n";
  }
  return out;
}

TemplateForest BigTree(bool longLine) {
  TemplateForest tree;
  for (int g = 0; g < Groups; ++g) {
    tree.push_back(GroupNode("group " + std::to_string(g), g % 2 == 0));
    for (int t = 0; t < PerGroup; ++t)
      tree.back().Children.push_back(TemplateNode("template " + std::to_string(t),
                                                  Content(g * PerGroup + t, longLine), t % 7 == 0));
  }
  return tree;
}

struct Folder {
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvel-bench-XXXXXX").string();
    Path = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(Path); }
  std::string Path;
};

void Shape(benchmark::State &state, const TemplateForest &tree) {
  state.counters["bytes"] = static_cast<double>(WriteTemplateText(tree).size());
  state.counters["templates"] = Groups * PerGroup;
}

void BM_ReadT(benchmark::State &state) {
  TemplateForest tree = BigTree(state.range(0) != 0);
  Folder dir;
  WriteTemplateFile(dir.Path, tree);
  TemplateStore store(dir.Path);
  for (auto _ : state)
    if (!store.ReadT().ok) state.SkipWithError("read failed");
  Shape(state, tree);
}
BENCHMARK(BM_ReadT)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteT(benchmark::State &state) {
  TemplateForest tree = BigTree(state.range(0) != 0);
  Folder dir;
  WriteTemplateFile(dir.Path, tree);
  TemplateStore store(dir.Path);
  store.ReadT();
  for (auto _ : state)
    if (!store.WriteT().ok) state.SkipWithError("write failed");
  Shape(state, tree);
}
BENCHMARK(BM_WriteT)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The peer: the same file read whole and written back atomically, unparsed.
void BM_PeerRawReadWrite(benchmark::State &state) {
  TemplateForest tree = BigTree(state.range(0) != 0);
  Folder dir;
  WriteTemplateFile(dir.Path, tree);
  std::string path = SettingsFilePath(dir.Path, TemplateFile);
  std::string bytes;
  for (auto _ : state) {
    plat::ReadWholeFile(path, bytes);
    plat::WriteFileAtomically(path, bytes);
  }
  Shape(state, tree);
}
BENCHMARK(BM_PeerRawReadWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The text alone, without the file and the tree.
void BM_ParseText(benchmark::State &state) {
  std::string bytes = WriteTemplateText(BigTree(state.range(0) != 0));
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseTemplateText(bytes));
}
BENCHMARK(BM_ParseText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteText(benchmark::State &state) {
  TemplateForest tree = BigTree(state.range(0) != 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(WriteTemplateText(tree));
}
BENCHMARK(BM_WriteText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
