// The files opened or saved last, for the menu 最近使ったファイル: at most
// ten, newest first, each with the place its caret had when the file was
// last left (logical line and byte column, both from 1), kept in the file
// "part6" of the settings folder.
//
// The file holds one line per file, ending in CR LF: the line, a tab, the
// column, a tab and the path as a "file://" address, every byte other than
// the letters, digits, "-", ".", "_", "~" and "/" written as %XX (as the
// desktop's own list of recently used files writes paths). So any path,
// whatever its bytes, survives a file the settings folder's rule wants to be
// Shift-JIS text, and the file reads the same in any locale.
//
// The file is read with the care of every settings file (TSettingsFileGuard):
// one that cannot be read, or holds a line this program does not write, is
// reported, and is written over only with the user's consent.
#pragma once

#include "conf/SettingsFileGuard.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TRecentFile {
  std::string path; // absolute, the native bytes
  int line = 1;
  int column = 1;
  friend bool operator==(const TRecentFile &, const TRecentFile &) = default;
};

class TRecentFiles {
public:
  static constexpr std::size_t Capacity = 10;

  const std::vector<TRecentFile> &Entries() const { return FEntries; }
  // The entry of `path`, nullptr when it is not listed.
  const TRecentFile *Find(const std::string &path) const;
  // `path` goes first (a listed one keeps its caret); beyond ten, the
  // oldest goes. False when the list stays as it was.
  bool Opened(const std::string &path);
  // Where the caret of a listed `path` stood when it was left. False when
  // the list stays as it was.
  bool Left(const std::string &path, int line, int column);
  bool Remove(const std::string &path);
  void Clear() { FEntries.clear(); }

  // The file's bytes for `entries`, and the entries of a file's bytes (at
  // most ten; nothing when a line is not one this program writes, with the
  // reason for the user in `problem`).
  static std::string Format(const std::vector<TRecentFile> &entries);
  static std::optional<std::vector<TRecentFile>> Parse(std::string_view bytes,
                                                       std::string *problem = nullptr);

  // Reads "part6" of `settingsDir`: a missing file is an empty list; one
  // that cannot be read keeps the list and returns the report for the user
  // (UTF-8), and is then not written over unless the user agrees. Empty on
  // success. Never throws.
  std::string Load(const std::string &settingsDir);
  // Writes the list to "part6", replacing the file atomically; a file that
  // could not be read only when the user agrees (`ask`). Returns the report
  // of a failure, else empty. Throws only what `ask` throws.
  std::string Save(const std::string &settingsDir, const TSettingsAsk &ask = {});
  TSettingsFileGuard &FileGuard(const std::string &settingsDir);

private:
  TSettingsRead ReadChecked(const std::string &path) const;

  std::vector<TRecentFile> FEntries;
  std::optional<TSettingsFileGuard> FGuard;
};
