/*
 * Works out where the settings folder lies and creates it with the user's consent. AppDataDir
 * picks the base folder, SettingsDirIn appends plat::InstanceId, and EnsureSettingsDir lets an
 * existing folder pass without a question. A refusal or a failed creation gives false, which ends
 * the start.
 */
#include "app/SettingsFolder.h"

#include "plat/InstanceLock.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

bool IsFolder(const std::string &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithoutSlash(std::string path) {
  // A lone "/" stays, since the root would otherwise become an empty path.
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

// mkdir -p: every missing folder on the way is made private to the user.
bool MakeFolders(const std::string &path) {
  if (path.empty()) return false;
  // The search starts at 1 to skip the root slash: "/a/b" makes "/a", then "/a/b".
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = slash == std::string::npos ? path : path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST also comes for a plain file of that name, so the result is checked.
  return IsFolder(path);
}

} // namespace

std::string AppDataDir(const char *xdgConfigHome, const char *home) {
  // A relative value is passed over, as it would depend on the working folder.
  if (xdgConfigHome && xdgConfigHome[0] == '/') return WithoutSlash(xdgConfigHome);
  if (home && home[0] == '/') return WithoutSlash(home) + "/.config";
  return {};
}

std::string SettingsDirIn(const std::string &appDataDir) {
  std::string dir = appDataDir;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + plat::InstanceId + "/";
}

bool EnsureSettingsDir(const std::string &settingsDir, const TStartQuestions &questions) {
  std::string folder = WithoutSlash(settingsDir);
  if (IsFolder(folder)) return true;
  if (questions.Ask(InstallQuestionText, {"はい", "いいえ"}, 1) != 1) {
    questions.Tell(NotInstalledText);
    return false;
  }
  questions.Tell(settingsDir + InstallingSuffix);
  if (MakeFolders(folder)) {
    questions.Tell(InstalledText);
    return true;
  }
  questions.Tell(InstallFailedText);
  questions.Tell(NotInstalledText);
  return false;
}
