// Inserting a template into a large document beside typing the same text:
// the default template "日付の挿入" expanded at a caret in the middle of the
// document (the clock fixed), then undone, against TypeText of the bytes the
// expansion gives, then undone. Two shapes: 1,000,000 short rows, and 1,000
// rows of 10,000 bytes each (word wrap off and on). Offscreen.
#include "app/TCoreForm.h"
#include "conf/TemplateFile.h"
#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "plat/CodePage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string Document(int rows, int rowBytes) {
  std::string row(static_cast<std::size_t>(rowBytes), 'x');
  std::string text;
  text.reserve(static_cast<std::size_t>(rows) * (row.size() + 2));
  for (int i = 0; i < rows; ++i)
    text.append(row).append("\r\n");
  return text;
}

struct Fixture {
  std::string dir;
  std::unique_ptr<TCoreForm> core;
  TMain *main = nullptr;
  TemplateTree::NodeId date = TemplateTree::None;

  Fixture(int rows, int rowBytes, bool wrap) {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvel-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    core = std::make_unique<TCoreForm>(dir, "");
    core->OnLastMainGone = [] {};
    core->Cnf().WordWrap = wrap;
    core->TemplateClockNow = [] { return TemplateClock{2024, 2, 3, 9, 5}; };
    main = core->CreateTMain("");
    main->DoUpdate();
    core->MainActivated(main);
    date =
        core->Templates().Tree.Children(core->Templates().Tree.Children(TemplateTree::None)[0])[0];
    main->Edit().SetText(Document(rows, rowBytes));
    main->Edit().MoveCaretTo(rowBytes / 2, main->Edit().RowCount() / 2, 0);
  }
  ~Fixture() {
    core.reset();
    std::filesystem::remove_all(dir);
  }
};

void Insert(benchmark::State &state, bool typed) {
  Fixture f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
            state.range(2) != 0);
  ZIvoVodu &edit = f.main->Edit();
  const std::string text = plat::Utf8ToSjis("2024年2月3日").text;
  for (auto _ : state) {
    if (typed)
      edit.TypeText(text);
    else
      f.core->ExpandTemplate(f.date, false);
    edit.Undo();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_InsertTemplate(benchmark::State &state) {
  Insert(state, false);
}
void BM_TypeSameText(benchmark::State &state) {
  Insert(state, true);
}

// The core's ReadT with the panel shown: the file of 10,000 templates (about
// 5 MB) read, the tree rebuilt and the panel's view filled again.
void BM_CoreReadTWithPanel(benchmark::State &state) {
  Fixture f(1, 1, false);
  TemplateForest tree;
  std::string content(480, 'x');
  for (int g = 0; g < 100; ++g) {
    tree.push_back(GroupNode("group " + std::to_string(g), g % 2 == 0));
    for (int t = 0; t < 100; ++t)
      tree.back().Children.push_back(TemplateNode("template " + std::to_string(t), content));
  }
  WriteTemplateFile(f.dir, tree);
  f.main->show();
  for (auto _ : state)
    f.core->ReadT();
  state.counters["nodes"] = static_cast<double>(f.core->Templates().Tree.NodeCount());
}
BENCHMARK(BM_CoreReadTWithPanel)->Unit(benchmark::kMillisecond);

// rows, bytes per row, word wrap
#define SHAPES                                                                                     \
  ->Args({1000000, 20, 0})->Args({1000000, 20, 1})->Args({1000, 10000, 0})->Args({1000, 10000, 1})
BENCHMARK(BM_InsertTemplate) SHAPES;
BENCHMARK(BM_TypeSameText) SHAPES;

} // namespace
