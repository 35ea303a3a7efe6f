// The document's side of a UTF-8 file, for bench/utf8doc.sh: opening it
// (read in pieces into one buffer sized from the file, surveyed on several
// threads, converted to the document's Shift-JIS and table codes in that
// buffer, chunk by chunk) and saving it back (the text in pieces of about a
// megabyte ending after a line feed, each written as UTF-8 through the
// table). Prints the sizes, the table's size, the peak resident memory and
// how long the saving took (without the opening before it).
//
// usage: utf8doc_tool open FILE
//        utf8doc_tool save FILE OUT   (opens FILE, then writes it to OUT)
#include "jtext/BigBytes.h"
#include "jtext/EucToSjisPieces.h"
#include "jtext/Utf8Exact.h"
#include "plat/FileIO.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t kPiece = std::size_t{8} << 20;
constexpr std::size_t kSavePiece = std::size_t{1} << 20;

struct Opened {
  std::string text;
  TUtf8Survey survey;
  bool bom = false;
};

Opened Open(const std::string &name) {
  Opened doc;
  plat::FileReader file(name);
  const std::size_t size = static_cast<std::size_t>(std::max<long long>(file.Size(), 0));
  doc.text.reserve(size + 1);
  MakePagesPresent(doc.text.data(), size);
  std::string piece(std::min(kPiece, size + 1), '\0');
  while (std::size_t got = file.Read(piece.data(), piece.size()))
    doc.text.append(piece.data(), got);
  piece = std::string();
  const std::size_t from = doc.text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  doc.bom = from == 3;
  const std::string_view body(doc.text.data() + from, doc.text.size() - from);
  // On one core the survey and the conversion go in one pass; on several,
  // each on all of them.
  const bool onePass = ThreadsFor(body.size()) == 1;
  if (!onePass) doc.survey = SurveyUtf8(body, ThreadsFor(body.size()));
  std::size_t read = from, written = 0;
  while (doc.survey.wellFormed && read < doc.text.size()) {
    const std::size_t end = EucChunkEnd(doc.text, read, 4 * kPiece);
    written = onePass ? Utf8ToDocumentInOnePass(doc.text.data(), read, end, written, doc.survey,
                                                read - from)
                      : Utf8ToDocumentInPlace(doc.text.data(), read, end, written, doc.survey,
                                              ThreadsFor(end - read));
    read = end;
  }
  if (!doc.survey.wellFormed) {
    std::fprintf(stderr, "%s: not UTF-8\n", name.c_str());
    std::exit(1);
  }
  doc.text.resize(written);
  return doc;
}

void Save(const Opened &doc, const std::string &out) {
  std::FILE *f = std::fopen(out.c_str(), "wb");
  if (!f) {
    std::perror(out.c_str());
    std::exit(1);
  }
  for (std::size_t at = 0; at < doc.text.size();) {
    const std::size_t end = EucChunkEnd(doc.text, at, kSavePiece);
    const TUtf8Encoded piece =
        DocumentToUtf8(std::string_view(doc.text).substr(at, end - at), doc.survey.pairs,
                       doc.survey.table, doc.bom && at == 0);
    std::fwrite(piece.bytes.data(), 1, piece.bytes.size(), f);
    at = end;
  }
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
  const Opened doc = Open(argv[2]);
  double seconds = 0;
  if (save) {
    const auto start = std::chrono::steady_clock::now();
    Save(doc, argv[3]);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  std::printf("document %zu bytes, table %zu codes, lost %ld, peak %ld kB, save %.3f s\n",
              doc.text.size(), doc.survey.table.Size(), doc.survey.lost, PeakKb(), seconds);
  return 0;
}
