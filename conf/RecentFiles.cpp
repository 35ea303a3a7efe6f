/*
 * Keeps a short list of files with their caret places, newest first, and converts it to and from
 * tab-separated text lines. Opened, Left and Remove change only the list in memory; Load and Save
 * exchange it with the disk through a guard they share. Reading is strict: one line that does not
 * parse fails the whole file, which then counts as unreadable and holds writes back. Paths are
 * compared byte for byte, so two spellings of one file are two entries.
 */
#include "conf/RecentFiles.h"

#include "conf/SettingsFiles.h"
#include "plat/FileIO.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view kScheme = "file://";
constexpr char kHex[] = "0123456789ABCDEF";

bool KeptAsItIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

// Works on bytes, not characters: 0xE3 becomes "%E3", from 0xE3 >> 4 = 14 and 0xE3 & 15 = 3. The
// cast to unsigned matters, since a negative char would give a negative index into kHex.
std::string Address(std::string_view path) {
  std::string out(kScheme);
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (KeptAsItIs(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Lower case is accepted too, although Address writes upper case only.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The path of a "file://" address; nothing for anything else (another
// scheme, a relative path, a broken escape, a NUL byte).
std::optional<std::string> PathOf(std::string_view address) {
  if (!address.starts_with(kScheme)) return std::nullopt;
  address.remove_prefix(kScheme.size());
  if (!address.starts_with('/')) return std::nullopt;
  std::string path;
  for (std::size_t i = 0; i < address.size(); ++i) {
    const auto c = static_cast<unsigned char>(address[i]);
    if (c == '%') {
      // Both digits must lie inside the address, so a trailing "%4" gives -1. A bad first digit
      // also keeps the second from being read.
      const int hi = i + 2 < address.size() ? HexDigit(address[i + 1]) : -1;
      const int lo = hi < 0 ? -1 : HexDigit(address[i + 2]);
      if (lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
      path += static_cast<char>(hi * 16 + lo);
      // Skips the two digits; the loop's own step passes the last character of the escape.
      i += 2;
    } else if (KeptAsItIs(c)) {
      path += static_cast<char>(c);
    } else {
      // A byte that Address would have escaped, such as a plain space, makes the whole address
      // invalid.
      return std::nullopt;
    }
  }
  return path;
}

// The number must fill the whole field: "12x", "+5", "0", an empty field and a value too large for
// int all give nothing.
std::optional<int> Positive(std::string_view s) {
  int n = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || n < 1) return std::nullopt;
  return n;
}

// One line of the file: "LINE\tCOLUMN\tfile://PATH".
std::optional<TRecentFile> EntryOf(std::string_view line) {
  const std::size_t tab1 = line.find('\t');
  const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return std::nullopt;
  const auto row = Positive(line.substr(0, tab1));
  const auto column = Positive(line.substr(tab1 + 1, tab2 - tab1 - 1));
  auto path = PathOf(line.substr(tab2 + 1));
  if (!row || !column || !path) return std::nullopt;
  return TRecentFile{std::move(*path), *row, *column};
}

// The views point into `text`, which must outlive them. Empty lines are kept, so "a\n\nb" gives
// three, and Parse then fails on the blank one.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

} // namespace

// The pointer leads into FEntries and is good only until the list changes.
const TRecentFile *TRecentFiles::Find(const std::string &path) const {
  auto at = std::find_if(FEntries.begin(), FEntries.end(),
                         [&](const TRecentFile &e) { return e.path == path; });
  return at == FEntries.end() ? nullptr : &*at;
}

bool TRecentFiles::Opened(const std::string &path) {
  if (path.empty()) return false;
  if (!FEntries.empty() && FEntries.front().path == path) return false;
  TRecentFile entry{path, 1, 1};
  if (const TRecentFile *known = Find(path)) {
    // Copied before Remove, which would leave `known` pointing at a moved or erased element.
    entry = *known;
    Remove(path);
  }
  FEntries.insert(FEntries.begin(), std::move(entry));
  // The list is ordered newest first, so cutting the tail drops the oldest entry.
  if (FEntries.size() > Capacity) FEntries.resize(Capacity);
  return true;
}

// An unlisted path is not added. Line and column must be at least 1, because Positive refuses
// smaller numbers when the file is read back.
bool TRecentFiles::Left(const std::string &path, int line, int column) {
  for (TRecentFile &e : FEntries) {
    if (e.path != path) continue;
    if (e.line == line && e.column == column) return false;
    e.line = line;
    e.column = column;
    return true;
  }
  return false;
}

bool TRecentFiles::Remove(const std::string &path) {
  const auto gone = std::remove_if(FEntries.begin(), FEntries.end(),
                                   [&](const TRecentFile &e) { return e.path == path; });
  // Compared before the erase, which invalidates `gone`.
  const bool removed = gone != FEntries.end();
  FEntries.erase(gone, FEntries.end());
  return removed;
}

std::string TRecentFiles::Format(const std::vector<TRecentFile> &entries) {
  std::string text;
  for (const TRecentFile &e : entries)
    text +=
        std::to_string(e.line) + "\t" + std::to_string(e.column) + "\t" + Address(e.path) + "\r\n";
  return text;
}

std::optional<std::vector<TRecentFile>> TRecentFiles::Parse(std::string_view bytes,
                                                            std::string *problem) {
  std::vector<TRecentFile> entries;
  const std::vector<std::string_view> lines = Lines(bytes);
  // Lines past the tenth entry are still checked, so a bad twelfth line fails the file as well.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::optional<TRecentFile> entry = EntryOf(lines[i]);
    if (!entry) {
      if (problem) *problem = std::to_string(i + 1) + " 行目が読めません";
      return std::nullopt;
    }
    const bool known = std::any_of(entries.begin(), entries.end(),
                                   [&](const TRecentFile &e) { return e.path == entry->path; });
    // The first of two equal paths wins, being the newer one.
    if (!known && entries.size() < Capacity) entries.push_back(std::move(*entry));
  }
  return entries;
}

TSettingsFileGuard &TRecentFiles::FileGuard(const std::string &settingsDir) {
  std::string path = SettingsFilePath(settingsDir, RecentFilesFile);
  if (!FGuard || FGuard->Path() != path) FGuard.emplace(std::move(path));
  return *FGuard;
}

// A read of the file, failed also when its lines are not this program's.
TSettingsRead TRecentFiles::ReadChecked(const std::string &path) const {
  // Turns a line that does not parse into a failed read, so the guard treats it just like a file
  // that could not be opened.
  TSettingsRead read = ReadSettingsFile(path);
  std::string problem;
  if (read.kind == TSettingsRead::Read && !Parse(read.bytes, &problem)) {
    read.kind = TSettingsRead::Failed;
    read.reason = problem;
    read.bytes.clear();
  }
  return read;
}

std::string TRecentFiles::Load(const std::string &settingsDir) {
  TSettingsFileGuard &guard = FileGuard(settingsDir);
  const TSettingsRead read = ReadChecked(guard.Path());
  guard.Loaded(read);
  if (read.kind == TSettingsRead::Failed) return guard.FailureText(read);
  // Cleared only after the failure return, so a failed read keeps the list and a missing file
  // empties it.
  FEntries.clear();
  // Parse cannot return nothing here: ReadChecked has already parsed the same bytes with success.
  if (read.kind == TSettingsRead::Read) FEntries = *Parse(read.bytes);
  return {};
}

std::string TRecentFiles::Save(const std::string &settingsDir, const TSettingsAsk &ask) {
  TSettingsFileGuard &guard = FileGuard(settingsDir);
  // Must come before BeforeWrite, which decides from the hold that this read may set.
  guard.Checked(ReadChecked(guard.Path()));
  const TSettingsFileGuard::TPermit permit = guard.BeforeWrite(ask);
  if (!permit.write) return permit.error;
  try {
    // The permitted path can differ from the guard's own when a link was followed.
    plat::WriteFileAtomically(permit.path, Format(FEntries));
    return {};
  } catch (const std::exception &e) {
    return "最近使ったファイルの一覧 " + guard.Path() + " を保存できませんでした（" +
           plat::FailureReason(e) + "）。";
  }
}
