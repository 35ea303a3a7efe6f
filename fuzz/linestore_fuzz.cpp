// The line store's loaders and text forms over arbitrary bytes.
//
// Each input is loaded as a (memory) file and compared with a plain byte-at-a-time
// reading of the same rules; it is split by SetText and joined by GetText;
// its pieces go through the comma text both ways; and its bytes drive row
// edits against a plain vector, which exercises the gap buffer.
#include "editor/Sonstrings.h"
#include "plat/MemoryFile.h"
#include "tests/support/SlowDocumentText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

void Check(bool ok, const char *what) {
  if (!ok) {
    std::fprintf(stderr, "linestore_fuzz: %s\n", what);
    std::abort();
  }
}

std::vector<std::string> RowsOf(const TSonStrings &s) {
  std::vector<std::string> rows;
  for (int i = 0; i < s.Count(); ++i)
    rows.emplace_back(s.Row(i));
  return rows;
}

// Rows of the SetText split, one byte at a time.
std::vector<std::string> SplitSlowly(std::string_view text) {
  if (text.empty()) return {""};
  return SlowRows(text);
}

// The file loader's rules, one byte at a time, over the whole file.
std::vector<std::string> LoadSlowly(std::string_view file) {
  const std::string marker(2, '\0');
  if (file.empty()) return {marker};
  // The first CR or LF chooses the reader; a NUL is no line break.
  size_t first = file.find_first_of("\r\n");
  if (first != std::string_view::npos && file[first] == '\r' && first + 1 < file.size() &&
      file[first + 1] == '\n') {
    std::vector<std::string> rows = SplitSlowly(std::string(file) + '\0');
    const std::string &last = rows.back();
    if (last.size() < 2 || last.compare(last.size() - 2, 2, marker) != 0) rows.push_back(marker);
    return rows;
  }
  char lineBreak = first != std::string_view::npos && file[first] == '\n' ? '\n' : '\r';
  std::vector<std::string> rows;
  std::string row;
  for (char c : file) {
    if (c == lineBreak) {
      rows.push_back(row + "\r\n");
      row.clear();
    } else if (c != '\0') {
      row += c;
    }
  }
  if (!row.empty()) rows.push_back(row);
  if (!rows.empty() && rows.back().find("\r\n") == std::string::npos)
    rows.back() += marker;
  else
    rows.push_back(marker);
  return rows;
}

// The loader reads its input from a memory file: no disk, so a minute covers
// far more inputs than through real files.
plat::MemoryFile &Input() {
  static plat::MemoryFile file;
  return file;
}

// The file the saver writes: in the shared-memory file system when there is
// one (a save syncs, which a disk would make slow); removed at exit.
const std::string &SavePath() {
  static const struct Temp {
    std::string path;
    Temp() {
      const char *dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : std::getenv("TMPDIR");
      path = std::string(dir ? dir : "/tmp") + "/linestore_fuzz." + std::to_string(getpid());
    }
    ~Temp() { unlink(path.c_str()); }
  } temp;
  return temp.path;
}

std::string ReadBack() {
  std::string bytes;
  FILE *f = std::fopen(SavePath().c_str(), "rb");
  Check(f != nullptr, "cannot read the saved file");
  char buffer[4096];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, f))
    bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

void CheckLoader(std::string_view data) {
  Input().Assign(data);
  TSonStrings s;
  s.LoadFromFile(Input().Path());
  Check(RowsOf(s) == LoadSlowly(data), "LoadFromFile differs from the plain reading");
  Check(s.Capacity() == s.Count(), "capacity not trimmed after loading");
  s.SaveToFile(SavePath());
  Check(ReadBack() == s.GetText(), "saved bytes are not GetText");
}

void CheckSplit(std::string_view data) {
  TSonStrings s;
  s.SetText(data);
  std::vector<std::string> rows = RowsOf(s);
  Check(rows == SplitSlowly(data), "SetText differs from the plain split");
  std::string joined;
  for (const auto &r : rows)
    joined += r;
  std::string expected = joined.size() >= 2 ? joined.substr(0, joined.size() - 2) : "";
  Check(s.GetText() == expected, "GetText is not the rows less the marker");
  int index = s.Count() / 2;
  s.InsertText(index, data);
  Check(s.Count() == 2 * static_cast<int>(rows.size()), "InsertText row count");
}

void CheckCommaText(std::string_view data) {
  TSonStrings parsed;
  parsed.SetCommaText(data);
  // Rows free of quotes and item ends go through the comma text unchanged,
  // unless the last one is empty (a trailing "," ends the text).
  std::vector<std::string> rows(1);
  for (char c : data) {
    if (c == '\n')
      rows.emplace_back();
    else if (c != '"' && c != '\r' && c != '\0')
      rows.back() += c;
  }
  rows.back() += 'x';
  TSonStrings s, t;
  s.Assign(rows);
  t.SetCommaText(s.GetCommaText());
  Check(RowsOf(t) == rows, "comma text round trip");
}

// Starts from the rows of the bytes themselves (slices of the store's
// buffer), so that edits, cuts and joins meet slices and owned rows alike.
void CheckEdits(std::string_view data) {
  TSonStrings s;
  s.SetText(data);
  std::vector<std::string> model = SplitSlowly(data);
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    unsigned op = static_cast<unsigned char>(data[i]) % 7;
    int n = static_cast<int>(model.size());
    int at = static_cast<unsigned char>(data[i + 1]) % (n + 1);
    std::string row(static_cast<size_t>(data[i + 1] & 31), static_cast<char>('a' + op));
    if (op <= 1) {
      s.Insert(at, row);
      model.insert(model.begin() + at, row);
    } else if (op == 2 && at < n) {
      s.Delete(at);
      model.erase(model.begin() + at);
    } else if (op == 3) {
      int count = std::min(n - at, static_cast<int>(data[i] >> 5 & 3));
      std::vector<std::string> rows(static_cast<size_t>(data[i + 1] & 3), row);
      s.ReplaceRows(at, count, rows);
      model.erase(model.begin() + at, model.begin() + at + count);
      model.insert(model.begin() + at, rows.begin(), rows.end());
    } else if (op == 4) {
      s.SetCapacity(s.Count());
    } else if (op == 5 && at < n && model[static_cast<size_t>(at)].size() > 1) {
      // Cut row `at` in two.
      std::string &whole = model[static_cast<size_t>(at)];
      const size_t cut = 1 + static_cast<size_t>(data[i + 1] & 7) % (whole.size() - 1);
      s.SplitRows({{{at}, {2}, {static_cast<std::uint32_t>(cut)}}});
      std::string tail = whole.substr(cut);
      whole.resize(cut);
      model.insert(model.begin() + at + 1, tail);
    } else if (op == 6 && at + 1 < n) {
      // Join row `at` with the next.
      s.JoinRows([&](int row) { return row != at; });
      model[static_cast<size_t>(at)] += model[static_cast<size_t>(at) + 1];
      model.erase(model.begin() + at + 1);
    }
    Check(s.Count() == static_cast<int>(model.size()), "edit count");
  }
  Check(RowsOf(s) == model, "edits differ from a plain vector");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size) {
  std::string_view data(reinterpret_cast<const char *>(bytes), size);
  CheckLoader(data);
  // The bytes again, behind filler that puts their middle on the 16 KB
  // boundary of the reading window, so that rows, NULs and CR LF pairs fall
  // on it; the first copy still decides the line break.
  if (!data.empty() && data.size() < 8192) {
    std::string straddling(data);
    straddling.append(16384 - data.size() - data.size() / 2, 'x');
    straddling.append(data);
    CheckLoader(straddling);
  }
  CheckSplit(data);
  CheckCommaText(data);
  CheckEdits(data);
  return 0;
}
