// The document's side of a UTF-8 file, for bench/utf8doc.sh, through the
// document's own steps: opening it (TOpening: read in pieces into one
// buffer sized from the file, surveyed on several threads and converted to
// the document's Shift-JIS and table codes in that buffer, chunk by chunk,
// then cut into the rows of an engine) and saving it back (WriteEncodedRows:
// the rows in pieces of about a megabyte, each written as UTF-8 through the
// table). Prints the sizes, the table's size, the peak resident memory and
// how long the saving took (without the opening before it).
//
// usage: utf8doc_tool open FILE
//        utf8doc_tool save FILE OUT   (opens FILE, then writes it to OUT)
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "model/DocOpening.h"
#include "model/DocSaveStream.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Opened {
  TNullEditHost host;
  ZIvoVodu rows{host};
  TUtf8Origin origin;
  int jcode = 0;
};

void Open(const std::string &name, Opened &doc) {
  TOpening opening(name);
  TLoadProgress progress;
  opening.Read(progress);
  opening.Load.Decide(TCodeSettings(), rciCrLf, nullptr, nullptr);
  doc.rows.SetWordWrap(false); // rows of whole lines, as with the wrap off
  opening.Convert(progress, doc.rows);
  if (!opening.Failure.empty() || !IsUtf8JCode(opening.Load.Loaded().JCode)) {
    std::fprintf(stderr, "%s: not opened as UTF-8 %s\n", name.c_str(), opening.Failure.c_str());
    std::exit(1);
  }
  doc.origin = std::move(opening.Load.Loaded().Utf8);
  doc.jcode = opening.Load.Loaded().JCode;
}

void Save(const Opened &doc, const std::string &out) {
  std::FILE *f = std::fopen(out.c_str(), "wb");
  if (!f) {
    std::perror(out.c_str());
    std::exit(1);
  }
  // The file's own line breaks (LF) are kept as the rows' CR LF written as LF.
  const TSaveCode code{doc.jcode, rciLf, false, doc.origin.pairs, &doc.origin.table};
  WriteEncodedRows(doc.rows.Lines(), code,
                   [&](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), f); });
  std::fclose(f);
}

long PeakKb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

} // namespace

int main(int argc, char **argv) {
  const bool save = argc == 4 && std::strcmp(argv[1], "save") == 0;
  if (!save && !(argc == 3 && std::strcmp(argv[1], "open") == 0)) {
    std::fputs("usage: utf8doc_tool open FILE | save FILE OUT\n", stderr);
    return 2;
  }
  Opened doc;
  Open(argv[2], doc);
  double seconds = 0;
  if (save) {
    const auto start = std::chrono::steady_clock::now();
    Save(doc, argv[3]);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::printf("document %d rows, table %zu codes, lost %ld, peak %ld kB, save %.3f s\n",
              doc.rows.Lines().Count(), doc.origin.table.Size(), doc.origin.lost, PeakKb(),
              seconds);
  return 0;
}
