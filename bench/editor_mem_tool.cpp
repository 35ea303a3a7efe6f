// editor_mem_tool: peak resident memory of a document held by the editor
// engine with wrapping on, beside the row store holding the same file.
//
//   editor_mem_tool gen FILE MB     writes MB megabytes of the benchmark text
//   editor_mem_tool engine FILE     loads FILE into ZIvoVodu (WordWrap, column 90)
//   editor_mem_tool given FILE      reads FILE's text and hands it to ZIvoVodu
//                                   (SetTextGiven, as the document window does)
//   editor_mem_tool store FILE      loads FILE into a TSonStrings
//
// The load modes print "<peak RSS in KiB> <rows>".
#include "EditorBenchText.h"
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "tests/support/EngineFiles.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

long PeakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: editor_mem_tool gen FILE MB | engine FILE | given FILE | store FILE\n");
    return 2;
  }
  const std::string mode = argv[1], file = argv[2];
  if (mode == "gen" && argc == 4) {
    std::ofstream out(file, std::ios::binary);
    out << editorbench::JapaneseText(static_cast<std::size_t>(std::atof(argv[3]) * (1 << 20)), 1);
    return out ? 0 : 1;
  }
  if (mode == "engine") {
    TNullEditHost host;
    host.HasFocus = true;
    ZIvoVodu ed(host);
    ed.SetClientSize(1280, 800);
    ed.SetColumn(90);
    if (!LoadEngineFromFile(ed, file)) return 1;
    std::printf("%ld %d\n", PeakKiB(), ed.RowCount());
    return 0;
  }
  if (mode == "given") {
    TNullEditHost host;
    host.HasFocus = true;
    ZIvoVodu ed(host);
    ed.SetClientSize(1280, 800);
    ed.SetColumn(90);
    ed.SetTextGiven(TSonStrings::ReadFileText(file));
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
