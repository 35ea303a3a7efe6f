// Whether another program changed a document's file behind its back: the
// file under the document's name now, against the file as the document last
// met it on the disk (loaded or saved). Its identity says it: the same device
// and inode with another size or modification time is the file changed in
// place; another device or inode is another file put under the name (a save
// by rename, or a symbolic link put there); no file is a file deleted or
// moved away. The texts of the notices and questions live here too.
#pragma once

#include "plat/FileIdentity.h"

#include <optional>
#include <string>

// A file as the document last met it on the disk: the name it was read from
// or written to, and what the disk said of it then.
struct TDiskFile {
  std::string name;
  std::optional<plat::TFileIdentity> identity;
};

enum class TDiskChange {
  None,     // as it was, or nothing is known of it
  Changed,  // the same file, written since
  Replaced, // another file under the name
  Gone      // no file under the name
};

// What stands under a name now, against what stood there.
struct TDiskLook {
  TDiskChange change = TDiskChange::None;
  std::optional<plat::TFileIdentity> now;
  bool link = false;      // the name is a symbolic link now
  std::string linkTarget; // where it leads, when it is one
};

// Looks at `path` on the disk against `known` (a file known under another
// name, or without an identity, is no reference: None).
TDiskLook LookOnDisk(const TDiskFile &known, const std::string &path);

// Remembers the disk state the user was last told of, so that a change is
// told once however often the window is activated.
class TDiskNotices {
public:
  // True the first time `look` shows this state of the disk.
  bool IsNew(const TDiskLook &look);
  // The file was loaded or saved: what was told no longer matters.
  void Forget() { FTold.reset(); }

private:
  std::optional<std::optional<plat::TFileIdentity>> FTold;
};

// ---- the texts (`name` is the file's name part)

// On activation: the file was changed or replaced; the choices are
// ReloadChoices, the first loads the file again. `modified`: the document
// has unsaved changes, which reloading discards.
std::string ChangedOnDiskQuestion(const std::string &name, const TDiskLook &look, bool modified);
inline constexpr const char *ReloadChoices[] = {"読み込み直す", "このまま編集を続ける"};
inline constexpr const char *ReloadDiscardingChoices[] = {"読み込み直す（変更を破棄）",
                                                          "このまま編集を続ける"};
// On activation: the file is gone.
std::string GoneFromDiskText(const std::string &name);
// Before saving over a changed or replaced file; the choices are
// OverwriteChoices, and the preselected third saves nothing.
std::string OverwriteChangedQuestion(const std::string &name, const TDiskLook &look);
inline constexpr const char *OverwriteChoices[] = {"上書き保存する", "名前を付けて保存",
                                                   "キャンセル"};
inline constexpr int OverwriteNothing = 3;
