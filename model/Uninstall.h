// What uninstalling needs to know and to remove besides the settings folder
// (conf/SettingsRemoval): whether the program came from the Debian package
// (which the user then removes with apt; app/PackageInstall asks dpkg), and
// the program's state and cache folders once every window has gone.
#pragma once

#include <string>
#include <vector>

// The Debian package the program comes in.
inline constexpr char PackageName[] = "torvel";

// Whether the answer of `dpkg-query -S FILE` says that the package
// `package` holds the file ("torvel: /usr/bin/torvel"; a file held by
// several packages is "a, torvel: /path"). dpkg's own interface is asked,
// never its database.
bool PackageHoldsFile(const std::string &dpkgQueryAnswer, const std::string &package);

struct TLeftoverRemoval {
  // Folders left because something is still in them: journals of unsaved
  // documents of a crashed run, copies of files whose save was interrupted,
  // files that are not ours. Each is named once, the innermost.
  std::vector<std::string> Kept;
  std::string Error; // the platform's reason when a removal failed (UTF-8)
};

// The folder a path lies in ("/a/b/c" gives "/a/b"; a trailing "/" does not
// count).
std::string ParentFolder(const std::string &path);

// Removes from the program's state folder (`stateDir`,
// $XDG_STATE_HOME/KM271954-jp,Torvel) the recovery folder when it is empty
// and Qt's QtProject.conf (the file dialogs' state, kept there), from its
// cache folder (`cacheDir`) the backup folder when it is empty, and each of
// the two when nothing is left in it. The instance folders in the cache
// folder ("runtime-HOST", where the user has no runtime folder) belong to
// running instances, this one included: they stay, unnamed. A folder that does not exist is no
// error; nothing else is touched, a link is removed as a link. Never throws.
TLeftoverRemoval RemoveUninstallLeftovers(const std::string &stateDir, const std::string &cacheDir);
