/*
 * Derives the settings folder's path and, when the folder is missing, creates it after asking,
 * with every message going through the caller's callbacks.
 */
#include "conf/SettingsFolder.h"

#include "plat/FileIO.h"
#include "plat/UserFolders.h"

std::string SettingsDirIn(const std::string &appDataDir) {
  std::string dir = appDataDir;
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + plat::InstanceId + "/";
}

bool EnsureSettingsDir(const std::string &settingsDir, const TStartQuestions &questions) {
  std::string folder = plat::WithoutSlash(settingsDir);
  if (plat::IsFolder(folder)) return true;
  // Any answer but 1 is a refusal, and nothing has been created by then.
  if (questions.Ask(InstallQuestionText, {"はい", "いいえ"}, 1) != 1) {
    questions.Tell(NotInstalledText);
    return false;
  }
  questions.Tell(settingsDir + InstallingSuffix);
  if (plat::MakeFolders(folder, 0700)) {
    questions.Tell(InstalledText);
    return true;
  }
  questions.Tell(InstallFailedText);
  questions.Tell(NotInstalledText);
  return false;
}
