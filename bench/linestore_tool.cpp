// linestore_tool: the line store's side of bench/linestore.sh.
//
//   linestore_tool load FILE         load FILE into a TSonStrings, print the
//                                    load time and row count, exit holding it
//   linestore_tool oneline IN OUT    write IN without its LF bytes (one line)
//   linestore_tool roundtrip IN OUT  load IN, take the text out, detect and
//                                    convert it to EUC-JP, put it back and
//                                    save it to OUT; print each phase's time
//
// The process ends with _exit so that freeing the rows is not counted: an
// editor holds the document until it closes.
#include "editor/Sonstrings.h"
#include "jtext/jconvert.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

int Load(const char *file) {
  auto start = Clock::now();
  auto *rows = new TSonStrings; // held until the process ends
  rows->LoadFromFile(file);
  std::printf("load_seconds %.4f rows %d\n", SecondsSince(start), rows->Count());
  std::fflush(stdout);
  _exit(0);
}

int OneLine(const char *in, const char *out) {
  std::ifstream src(in, std::ios::binary);
  std::ofstream dst(out, std::ios::binary);
  char buffer[1 << 16];
  while (src.read(buffer, sizeof buffer) || src.gcount() > 0) {
    std::streamsize n = src.gcount();
    char *end = std::remove(buffer, buffer + n, '\n');
    dst.write(buffer, end - buffer);
  }
  return dst ? 0 : 1;
}

int RoundTrip(const char *in, const char *out) {
  auto *rows = new TSonStrings;
  auto start = Clock::now();
  rows->LoadFromFile(in);
  double load = SecondsSince(start);
  start = Clock::now();
  std::string text = rows->GetText();
  double getText = SecondsSince(start);
  start = Clock::now();
  int code = DetectJCode(text);
  double detect = SecondsSince(start);
  start = Clock::now();
  std::string euc = SjisToEuc(text);
  double convert = SecondsSince(start);
  start = Clock::now();
  euc.append(2, '\0');
  rows->SetText(euc);
  double setText = SecondsSince(start);
  start = Clock::now();
  rows->SaveToFile(out);
  double save = SecondsSince(start);
  std::printf("load %.4f gettext %.4f detect %.4f convert %.4f settext %.4f save %.4f "
              "total %.4f code %d\n",
              load, getText, detect, convert, setText, save,
              load + getText + detect + convert + setText + save, code);
  std::fflush(stdout);
  _exit(0);
}

} // namespace

int main(int argc, char **argv) {
  try {
    if (argc == 3 && std::strcmp(argv[1], "load") == 0) return Load(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "oneline") == 0) return OneLine(argv[2], argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "roundtrip") == 0) return RoundTrip(argv[2], argv[3]);
  } catch (const std::exception &e) {
    std::fprintf(stderr, "linestore_tool: %s\n", e.what());
    return 1;
  }
  std::fputs("usage: linestore_tool load FILE | oneline IN OUT | roundtrip IN OUT\n", stderr);
  return 2;
}
