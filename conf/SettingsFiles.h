// The files of the settings folder. They have no extension.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view SettingsIniFile = "part1"; // the settings, INI format
inline constexpr std::string_view TemplateFile = "part2";    // the template tree
inline constexpr std::string_view EnclosureFile = "part3";   // enclosure pairs, one per line
inline constexpr std::string_view MemoFile = "part4";        // the side bar's memo text
inline constexpr std::string_view FindHistoryFile = "part5"; // the find dialog's history
inline constexpr std::string_view RecentFilesFile = "part6"; // the recent files and their carets

// `name` in the settings folder `dir` (with or without a trailing "/").
inline std::string SettingsFilePath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}
