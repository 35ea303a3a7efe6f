// The find dialog's history: the last texts searched for and the last
// replacements, each list most recent first and at most Limit long, kept in
// the file "part5" of the settings folder.
//
// The file is Shift-JIS text with CR LF lines: a line "[find]" followed by
// one line per search text, a line "[replace]" followed by one line per
// replacement. Inside an entry a line break is written "\n" and a backslash
// "\\", so that a multi-line text stays one entry. Lines outside the two
// sections are passed over.
#pragma once

#include "conf/SettingsFileGuard.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TFindHistory {
public:
  static constexpr std::size_t Limit = 20;

  // Shift-JIS, line breaks CR LF, most recent first.
  std::vector<std::string> Find;
  std::vector<std::string> Replace;

  // Puts `text` first in `list`, moving it there when it is in the list
  // already; the list keeps its first Limit entries. An empty text is not
  // kept. True when the list changed.
  static bool Remember(std::vector<std::string> &list, const std::string &text);

  // The file's text for the lists, and the lists of a file's text.
  std::string Format() const;
  void Parse(const std::string &text);

  // Replaces the lists by "part5" of `settingsDir` when that file exists;
  // a missing file leaves them empty and is no error. A file that cannot be
  // read, or whose bytes are not Shift-JIS text, leaves them empty and
  // returns the message for the user (UTF-8), once until a good read; the
  // file is then not written over unless the user agrees (TSettingsFileGuard).
  // Never throws.
  std::string Load(const std::string &settingsDir);
  // Writes the lists to "part5", replacing the file atomically; a file that
  // could not be read only when the user agrees (`ask`). Returns the message
  // for the user on failure, else empty. Throws only what `ask` throws.
  std::string Save(const std::string &settingsDir, const TSettingsAsk &ask = {});
  TSettingsFileGuard &FileGuard(const std::string &settingsDir);

private:
  std::optional<TSettingsFileGuard> FGuard;
};
