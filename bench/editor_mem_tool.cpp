// editor_mem_tool: peak resident memory of a document held by the editor
// engine with wrapping on, beside the row store holding the same file.
//
//   editor_mem_tool gen FILE MB     writes MB megabytes of the benchmark text
//   editor_mem_tool engine FILE     loads FILE into ZIvoVodu (WordWrap, column 90)
//   editor_mem_tool store FILE      loads FILE into a TSonStrings
//
// The load modes print "<peak RSS in KiB> <rows>".
#include "EditorBenchText.h"
#include "editor/SonEdit.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

class Metrics : public plat::TextMetrics {
public:
  int TextWidth(std::string_view s) const override { return static_cast<int>(s.size()) * 8; }
  int AverageCharWidth() const override { return 8; }
  int CharHeight() const override { return 16; }
};

class Host : public TSonEditHost {
public:
  void InvalidateRect(const plat::TRect &) override {}
  void InvalidateAll() override {}
  void ScrollRect(const plat::TRect &, int, int) override {}
  void SetScrollRange(TScrollBarKind, int, int) override {}
  void SetScrollPos(TScrollBarKind, int) override {}
  void EnableScrollBar(TScrollBarKind, bool) override {}
  void ShowScrollBar(TScrollBarKind, bool) override {}
  int VertScrollBarWidth() const override { return 16; }
  void CreateCaret(int, int) override {}
  void SetCaretPos(plat::TPoint) override {}
  void ShowCaret() override {}
  void HideCaret() override {}
  void StartTimer(int, int) override {}
  void StopTimer(int) override {}
  bool HasClipboardText() const override { return false; }
  bool ReadClipboardText(std::string &) override { return false; }
  void WriteClipboardText(std::string_view) override {}
  void SetFont(const TSonEditFont &) override {}
  const plat::TextMetrics &Metrics() const override { return metrics; }
  void ShowErrorBox(const std::string &text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
  void SetFocus() override {}
  bool Focused() const override { return true; }
  void RecreateWindow() override {}
  void SetBorder(bool) override {}
  void ShowPopupMenu(plat::TPoint) override {}
  void SetCursor(int) override {}
  void SetCompositionPos(plat::TPoint) override {}
  void CompleteComposition() override {}
  ::Metrics metrics;
};

long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: editor_mem_tool gen FILE MB | engine FILE | store FILE\n");
    return 2;
  }
  const std::string mode = argv[1], file = argv[2];
  if (mode == "gen" && argc == 4) {
    std::ofstream out(file, std::ios::binary);
    out << editorbench::JapaneseText(static_cast<std::size_t>(std::atof(argv[3]) * (1 << 20)), 1);
    return out ? 0 : 1;
  }
  if (mode == "engine") {
    Host host;
    ZIvoVodu ed(host);
    ed.SetClientSize(1280, 800);
    ed.SetColumn(90);
    if (!ed.LoadFromFile(file)) return 1;
    std::printf("%ld %d\n", PeakKiB(), ed.RowCount());
    return 0;
  }
  if (mode == "store") {
    TSonStrings lines;
    lines.LoadFromFile(file);
    std::printf("%ld %d\n", PeakKiB(), lines.Count());
    return 0;
  }
  return 2;
}
