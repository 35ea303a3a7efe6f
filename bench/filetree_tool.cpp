// filetree_tool: cuts generated texts into a tree of files for the search in
// files benchmark.
//
//   filetree_tool --files N --mb M [--join K] OUTDIR SOURCE...
//
// Each SOURCE is CODE:PATH with CODE sjis, euc or utf8 (texts made by
// gentext_tool, the UTF-8 one converted by iconv). The tree holds N files
// of M MB in all, in 2 levels of folders (OUTDIR/aN/bN/), 100 files a folder
// at most. File sizes are spread log-uniformly between 1 and 64 KB with every
// 500th file 1 MB, then scaled to the total; each file takes whole lines from
// its source, the next lines after the last file of the same source (from
// the start again at the source's end). Codes go by the file's number: of
// every 20 files 9 are Shift-JIS, 5 EUC-JP, 5 UTF-8 (when those sources are
// given; else the first source), and 1 is binary (random bytes with NULs,
// named .bin). The rest are named .txt, every 7th .c. With --join K only
// every Kth line break of the sources is kept (the others become blanks),
// and a file may end after any blank: files of a line or a few, of about
// the same sizes. Deterministic.
#include "bench/SplitMix.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Source {
  std::string text;
  size_t at = 0;
  const char *cuts = "\n"; // where a file may end: after a line, or (joined) after a blank
  // Whole lines (or pieces of joined lines) of about `bytes` bytes from
  // where the last file stopped.
  std::string Take(size_t bytes) {
    std::string out;
    while (out.size() < bytes) {
      if (at >= text.size()) at = 0;
      size_t end = text.find_first_of(cuts, std::min(text.size(), at + (bytes - out.size())));
      end = end == std::string::npos ? text.size() : end + 1;
      out.append(text, at, end - at);
      at = end;
    }
    return out;
  }
};

std::string ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("filetree_tool: cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string &path, const std::string &bytes) {
  FILE *f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
    throw std::runtime_error("filetree_tool: cannot write " + path + ": " + std::strerror(errno));
}

void MakeFolder(const std::string &path) {
  if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST)
    throw std::runtime_error("filetree_tool: cannot make " + path + ": " + std::strerror(errno));
}

std::string BinaryBytes(Random &rnd, size_t size) {
  std::string out = std::string("\x7F"
                                "ELF\x02\x01\x01\x00",
                                8);
  while (out.size() < size) {
    const uint64_t r = rnd.Next();
    out.push_back(r % 5 == 0 ? '\0' : static_cast<char>(r >> 8));
  }
  return out;
}

int Usage() {
  std::fputs("usage: filetree_tool --files N --mb M [--join K] OUTDIR CODE:PATH...\n", stderr);
  return 2;
}

} // namespace

int main(int argc, char **argv) {
  long files = 0, join = 1;
  double mb = 0;
  std::string out;
  std::map<std::string, Source> sources;
  std::string first;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--files" && i + 1 < argc)
      files = std::atol(argv[++i]);
    else if (a == "--mb" && i + 1 < argc)
      mb = std::atof(argv[++i]);
    else if (a == "--join" && i + 1 < argc)
      join = std::atol(argv[++i]);
    else if (out.empty())
      out = a;
    else {
      const size_t colon = a.find(':');
      if (colon == std::string::npos) return Usage();
      const std::string code = a.substr(0, colon);
      if (first.empty()) first = code;
      try {
        sources[code].text = ReadAll(a.substr(colon + 1));
      } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
      }
    }
  }
  if (files <= 0 || mb <= 0 || join <= 0 || out.empty() || sources.empty()) return Usage();
  for (auto &[code, source] : sources) {
    long seen = 0;
    for (char &c : source.text)
      if (c == '\n' && ++seen % join != 0) c = ' ';
    if (join > 1) source.cuts = "\n ";
  }
  try {
    Random rnd(7);
    std::vector<double> sizes(static_cast<size_t>(files));
    double sum = 0;
    for (long k = 0; k < files; ++k) {
      sizes[k] = k % 500 == 499 ? 1024.0 * 1024 : 1024.0 * std::pow(64.0, rnd.Unit());
      sum += sizes[k];
    }
    const double scale = mb * 1048576.0 / sum;
    MakeFolder(out);
    for (long k = 0; k < files; ++k) {
      const std::string a = out + "/a" + std::to_string(k / 1000);
      const std::string b = a + "/b" + std::to_string(k / 100 % 10);
      if (k % 1000 == 0) MakeFolder(a);
      if (k % 100 == 0) MakeFolder(b);
      const size_t size = static_cast<size_t>(sizes[k] * scale) + 1;
      const long slot = k % 20;
      char name[32];
      if (slot == 19) {
        std::snprintf(name, sizeof name, "/f%05ld.bin", k);
        WriteAll(b + name, BinaryBytes(rnd, size));
        continue;
      }
      std::string code = slot < 9 ? "sjis" : slot < 14 ? "euc" : "utf8";
      if (!sources.count(code)) code = first;
      std::snprintf(name, sizeof name, "/f%05ld.%s", k, k % 7 == 3 ? "c" : "txt");
      WriteAll(b + name, sources[code].Take(size));
    }
  } catch (const std::exception &e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
