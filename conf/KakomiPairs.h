// The enclosure pairs of the pick list: an ordered list of Shift-JIS entries
// "left right" (left part, one half-width space, right part), kept in the
// file "part3" of the settings folder, one entry per CR LF line.
#pragma once

#include "conf/SettingsFileGuard.h"

#include <optional>
#include <string>
#include <vector>

class TKakomiPairs {
public:
  // Starts with the default list.
  TKakomiPairs();

  // The 28 pairs offered when there is no "part3".
  static std::vector<std::string> DefaultPairs();

  // Replaces the list by the lines of "part3" in `settingsDir` when that file
  // exists. Lines may end in CR LF, LF or CR; a final line break adds no
  // entry. A missing file keeps the list and is no error; a file that cannot
  // be read, or whose bytes are not Shift-JIS text, keeps the list and
  // returns the message for the user (UTF-8); the file is then not written
  // unless the user agrees (see TSettingsFileGuard). Returns an empty string
  // on success. Never throws.
  std::string Load(const std::string &settingsDir);
  // Writes every entry followed by CR LF to "part3", replacing the file
  // atomically; a file that could not be read only when the user agrees
  // (`ask`). Returns the message for the user on failure, else empty.
  // Throws only what `ask` throws.
  std::string Save(const std::string &settingsDir, const TSettingsAsk &ask = {});
  // What guards "part3" of `settingsDir`.
  TSettingsFileGuard &FileGuard(const std::string &settingsDir);

  // An entry's parts: the text before and after its first space; without a
  // space the left part is empty and the whole entry is the right part.
  static std::string LeftPart(const std::string &entry);
  static std::string RightPart(const std::string &entry);

  std::vector<std::string> Pairs;

private:
  std::optional<TSettingsFileGuard> FGuard;
};
