// The cost of a keystroke with the recovery journal on, beside the same
// keystroke with it off: typing in the middle of a document of a million
// short lines, and in a 10 MB logical line. The journal's first record (the
// whole text) is written before the timing starts; what is timed is the
// engine's edit plus the journal's record and hand-off to its writer thread.
#include "EditorBenchText.h"
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "model/DocJournal.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using editorbench::JapaneseText;

struct NullHost : TNullEditHost {
  NullHost() { HasFocus = true; }
};

std::string JournalFolder() {
  static const std::string folder = [] {
    std::string dir = std::filesystem::temp_directory_path().string() + "/torvel-recovery-bench-" +
                      std::to_string(getpid());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::temp_directory_path().string() +
                                      "/torvel-recovery-bench-" + std::to_string(getpid()),
                                  ec);
    });
    return dir + "/KM271954-jp,Torvel/recovery";
  }();
  return folder;
}

const std::string &Text(int shape) {
  static const std::string shortLines = JapaneseText(70u << 20, 7); // about 1,000,000 lines
  static const std::string longLine = [] {
    std::string line = JapaneseText(10u << 20, 3);
    std::erase(line, '\r');
    std::erase(line, '\n');
    return line;
  }();
  return shape == 0 ? shortLines : longLine;
}

void BM_Keystroke(benchmark::State &state) {
  const bool journaled = state.range(1) != 0;
  NullHost host;
  ZIvoVodu ed(host);
  ed.SetClientSize(1280, 800);
  ed.ApplySettings();
  ed.SetColumn(90);
  ed.SetText(Text(static_cast<int>(state.range(0))));
  const int row = ed.RowCount() / 2;
  ed.MoveCaretTo(ed.TextLength(row) / 2, row, 1);
  std::unique_ptr<TDocJournal> journal;
  plat::TSubscription journalLink;
  if (journaled) {
    journal = std::make_unique<TDocJournal>(ed, JournalFolder(), [] { return TRecoveryInfo{}; });
    journalLink =
        ed.OnTextChanged.Add([&](ZIvoVodu &, const TTextEdit &e) { journal->TextChanged(e); });
    ed.TypeText("a"); // starts the journal with the whole text
    journal->Flush();
  }
  for (auto _ : state)
    ed.TypeText("a");
  if (journal) journal->Flush();
  state.SetLabel(std::string(state.range(0) == 0 ? "1M short lines" : "10 MB line") +
                 (journaled ? ", journal on" : ", journal off"));
}
BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
