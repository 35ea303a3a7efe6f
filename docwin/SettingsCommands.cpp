/*
 * Runs the settings commands of one window against the settings that all windows share through
 * TCoreServices. A question lets its command go on only when Ask returns 1, the first choice. New
 * settings reach the calling window through DoUpdate and the others through their SettingsPending
 * mark.
 */
#include "docwin/SettingsCommands.h"

#include "conf/SettingsFiles.h"
#include "conf/SettingsRemoval.h"
#include "docwin/CoreServices.h"
#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "model/CnfRules.h"
#include "model/FileText.h"
#include "model/Uninstall.h"
#include "plat/ErrnoText.h"
#include "plat/FileIO.h"

#include <string>

void MarkAllPending(TCoreServices &core) {
  for (TMain *main : core.MainList())
    main->SettingsPending = true;
}

void CmdSettingsDialog(TMain &main) {
  main.Core().ShowSettingsDialog(&main);
}

void CmdNotepadMode(TMain &main) {
  TCoreServices &core = main.Core();
  if (core.Ask(NotepadQuestionText, {"する", "やめる"}, 2) != 1) return;
  ApplyNotepadMode(core.Cnf());
  // Marking comes before DoUpdate, which clears this window's own mark; the other way round, this
  // window would apply the settings again when next activated.
  MarkAllPending(core);
  main.DoUpdate();
}

void CmdShowSettingsFile(TMain &main) {
  TCoreServices &core = main.Core();
  TMain *shown = core.CreateTMain("");
  if (!shown) return;
  const std::string path = SettingsFilePath(core.SettingsDir(), SettingsIniFile);
  std::string bytes;
  if (const int err = plat::ReadWholeFile(path, bytes)) {
    // Nothing saved yet, or unreadable: the reason, and the window stays empty.
    core.Tell(path + ": " + plat::ErrnoText(err));
    return;
  }
  shown->Edit().SetText(std::string(SettingsIniFile) + "\r\n\r\n" + LinesJoinedCrLf(bytes));
}

namespace {

std::string KeptList(const TSettingsRemoval &removal) {
  std::string text = UninstallKeptText;
  for (const std::string &name : removal.Kept)
    text += "\r\n" + name;
  return text;
}

} // namespace

void CmdUninstall(TMain &main) {
  TCoreServices &core = main.Core();
  // Asked once, so the second question and the last report agree.
  const bool package = core.InstalledFromPackage();
  if (core.Ask(UninstallQuestion1Text, {"今すぐ", "キャンセル"}, 2) != 1) return;
  if (core.Ask(package ? UninstallQuestion2PackageText : UninstallQuestion2Text,
               {"アンインストール", "キャンセル"}, 2) != 1)
    return;
  const TSettingsRemoval removal = RemoveSettingsFolder(core.SettingsDir());
  if (!removal.Error.empty()) {
    // What was deleted stays deleted; the program goes on.
    core.Tell(removal.Error);
    return;
  }
  if (!removal.Kept.empty()) core.Tell(KeptList(removal));
  core.Tell(package ? UninstalledPackageText : UninstalledText);
  // Comes last, after the reports. While Uninstalling holds, closing windows skip the
  // unsaved-changes question and write back neither memo nor settings.
  core.EndUninstalled();
}

// An error and kept folders can come together: error "E" with folder "/a" gives "E",
// UninstallLeftText and "/a" on three lines.
std::string UninstallLeftoversText(const TLeftoverRemoval &removal) {
  std::string text = removal.Error;
  if (removal.Kept.empty()) return text;
  if (!text.empty()) text += "\r\n";
  text += UninstallLeftText;
  for (const std::string &folder : removal.Kept)
    text += "\r\n" + folder;
  return text;
}
