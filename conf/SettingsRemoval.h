// Removing the settings folder when the user uninstalls: only the files this
// program writes there go, never anything a link points at, and the folder
// itself only when nothing else is left in it.
#pragma once

#include <string>
#include <vector>

struct TSettingsRemoval {
  bool FolderRemoved = false;
  std::vector<std::string> Kept; // names left in the folder, sorted
  std::string Error;             // the platform's reason when something failed (UTF-8)
};

// Deletes part1 to part6 of `settingsDir` and the temporary files of their
// atomic saves (".partN.torvel-XXXXXX", earlier ".partN.XXXXXX"); a symbolic
// link among them is removed as a link, its target untouched. Then removes
// the folder when it is empty. Never throws.
TSettingsRemoval RemoveSettingsFolder(const std::string &settingsDir);
