/*
 * Deletes the program's own files from the settings folder, then the folder itself if nothing else
 * was in it. Entries with other names are left alone and listed in the result, and one of them is
 * enough to keep the folder.
 */
#include "conf/SettingsRemoval.h"

#include "conf/SettingsFiles.h"

#include "plat/ErrnoText.h"
#include "plat/FolderOps.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 6> OwnFiles = {
    SettingsIniFile, TemplateFile, EnclosureFile, MemoFile, FindHistoryFile, RecentFilesFile};

// ".part2.torvel-AbC123", and ".part2.AbC123" of earlier versions: what an
// interrupted atomic save of part2 leaves behind.
bool IsOwnTemporary(std::string_view name) {
  for (std::string_view own : OwnFiles) {
    // Counts the two dots: for "part2" it is 7, so ".part2.AbC123" leaves 6 characters and
    // ".part2.torvel-AbC123" leaves 13.
    const std::size_t prefix = own.size() + 2;
    if (name.size() < prefix + 6 || name[0] != '.' || name.substr(1, own.size()) != own ||
        name[own.size() + 1] != '.')
      continue;
    const std::string_view rest = name.substr(prefix);
    if (rest.size() == 6 || (rest.size() == 13 && rest.starts_with("torvel-"))) return true;
  }
  return false;
}

bool IsOwnFile(std::string_view name) {
  return std::find(OwnFiles.begin(), OwnFiles.end(), name) != OwnFiles.end() ||
         IsOwnTemporary(name);
}

std::string Reason(const std::string &path, int err) {
  return path + ": " + plat::ErrnoText(err);
}

} // namespace

TSettingsRemoval RemoveSettingsFolder(const std::string &settingsDir) {
  TSettingsRemoval result;
  std::string dir = settingsDir;
  // Stops at one character, so "/" stays "/".
  while (dir.size() > 1 && dir.back() == '/')
    dir.pop_back();
  std::vector<std::string> names;
  if (const int err = plat::ListFolder(dir, names)) {
    result.Error = Reason(dir, err);
    return result;
  }
  for (const std::string &name : names) {
    const std::string path = SettingsFilePath(dir, name);
    if (IsOwnFile(name)) {
      const int err = plat::RemoveEntry(path);
      if (err == 0) continue;
      // A folder that happens to carry one of our names is not ours: kept.
      if (err != EISDIR && result.Error.empty()) result.Error = Reason(path, err);
    }
    result.Kept.push_back(name);
  }
  // A file that could not be deleted is in Kept too, so the folder is not tried.
  if (!result.Kept.empty()) return result;
  if (const int err = plat::RemoveEmptyFolder(dir))
    result.Error = Reason(dir, err);
  else
    result.FolderRemoved = true;
  return result;
}
