// The document window's frame, offscreen, with the real core window: opening
// the File menu (shown and painted), switching to the next of 20 windows with
// F12's command until that window is the active one, and hiding or showing
// the side bar with the window painted again. Each should take well under
// 50 ms.
#include "app/TCoreForm.h"
#include "docwin/MainMenus.h"
#include "docwin/TMain.h"

#include <QApplication>
#include <QMenu>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Frame {
  Frame() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvel-bench-XXXXXX").string();
    Dir = ::mkdtemp(pattern.data());
    Core = std::make_unique<TCoreForm>(Dir, "");
    for (int i = 0; i < 20; ++i)
      Core->CreateTMain("");
    QApplication::processEvents();
  }
  ~Frame() {
    Core.reset();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  std::string Dir;
  std::unique_ptr<TCoreForm> Core;
};

// Made at the first benchmark, gone before the application (a window
// destroyed after QApplication crashes).
std::unique_ptr<Frame> &SharedFrame() {
  static std::unique_ptr<Frame> frame;
  return frame;
}

Frame &Shared() {
  if (!SharedFrame()) SharedFrame() = std::make_unique<Frame>();
  return *SharedFrame();
}

void OpenFileMenu(benchmark::State &state) {
  TMain *main = Shared().Core->MainList().front();
  QMenu *file = main->Menus().Menu(QString::fromUtf8(kFileMenu));
  for (auto _ : state) {
    file->popup(main->mapToGlobal(QPoint(0, 20)));
    QApplication::processEvents();
    benchmark::DoNotOptimize(file->grab()); // every item measured and painted
    file->hide();
  }
}
BENCHMARK(OpenFileMenu)->Unit(benchmark::kMillisecond);

void NextWindowOf20(benchmark::State &state) {
  const auto &list = Shared().Core->MainList();
  std::size_t at = 0;
  for (auto _ : state) {
    TMain *next = list[(at + 1) % list.size()];
    list[at]->CmdNextWindow();
    for (int spins = 0; QApplication::activeWindow() != next && spins < 1000; ++spins)
      QApplication::processEvents();
    if (QApplication::activeWindow() != next)
      state.SkipWithError("the next window never became active");
    at = (at + 1) % list.size();
  }
}
BENCHMARK(NextWindowOf20)->Unit(benchmark::kMillisecond);

void ToggleSideBar(benchmark::State &state) {
  TMain *main = Shared().Core->MainList().front();
  for (auto _ : state) {
    main->ChangeSBV();
    main->repaint();
  }
}
BENCHMARK(ToggleSideBar)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
  // The offscreen platform warns at every raise and keyboard grab.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SharedFrame().reset();
  return 0;
}
