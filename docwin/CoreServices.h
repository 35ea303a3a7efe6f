// What a document window needs from the core window that owns it. The core
// window (app/) implements this; document windows (docwin/) reach shared
// state only through it, so the layers still point downwards.
#pragma once

#include "conf/RecentFiles.h"
#include "conf/SettingsFileGuard.h"
#include "conf/SettingsFiles.h"
#include "plat/ErrorGuard.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QDialog;
class QMenu;
class QWidget;
class TMain;
class ZIvoVodu;
struct TTvlCnf;

class TCoreServices {
public:
  virtual ~TCoreServices() = default;

  // The one settings record of the process.
  virtual TTvlCnf &Cnf() = 0;
  // Writes "part1" (and the enclosure pairs, "part3"); a failure is reported
  // to the user, never silently dropped.
  virtual void SaveSettings() = 0;

  // The program's modal questions and reports (UTF-8 texts); Ask returns the
  // 1-based choice and cannot be dismissed without choosing.
  virtual int Ask(const std::string &text, const std::vector<std::string> &choices,
                  int defaultIndex) = 0;
  virtual void Tell(const std::string &text) = 0;
  // The window the questions and reports from now on concern: their boxes
  // appear over it. Without one they appear over the program's active
  // window (or the one active last). Returns the window set before, which a
  // TAskingWindow puts back. A core without boxes of its own need not.
  virtual QWidget *SetAskingWindow(QWidget *window) {
    (void)window;
    return nullptr;
  }

  // Opens a document window, loading `fileName` unless it is empty or "#";
  // nullptr when refused (a dialog is up through ShowModalFor).
  virtual TMain *CreateTMain(const std::string &fileName) = 0;
  // Shows `form` modally over `owner`, with ModalOwner set meanwhile.
  virtual int ShowModalFor(QDialog *form, TMain *owner) = 0;

  virtual const std::vector<TMain *> &MainList() const = 0;
  virtual TMain *ActiveMain() const = 0;
  virtual TMain *ModalOwner() const = 0;

  // The core window's hidden editor engine. Saving never goes through it: a
  // document's bytes are written as they stand.
  virtual ZIvoVodu &FileEditor() = 0;

  virtual std::string SettingsDir() const = 0; // with a trailing "/"
  virtual std::string DesktopDir() const = 0;  // empty when there is none

  // The application's hint event. `hint` (UTF-8: "short|long" or one text)
  // becomes its long form with "$CT" and "$ST" standing for the quoted
  // clipboard text and ActiveMain's selection; the result is shown in
  // ActiveMain's hint panel when that is the active window (an empty result
  // there shows the enclosure hint while its editor has the focus). Returns
  // the result; an empty hint means the pointer left the hinted item. A core
  // that shows no hints (a benchmark's stand-in) need not implement it.
  virtual std::string SubstituteHint(const std::string &hint) { return hint; }

  // Rebuilds the template tree from its file (a document window shows its
  // side bar). A core without templates (a benchmark's stand-in) need not.
  virtual void ReadT() {}

  // The core window's shared edit menu of plain text fields (the find
  // dialog's fields); nullptr: none, the fields keep their own.
  virtual QMenu *EditMenu() const { return nullptr; }

  // ---- what later rooms fill in; until they do, nothing happens.
  // Closes the enclosure pick list, cancelling a pending choice.
  virtual void CloseTagList() {}
  // Gives `main`'s editor the find dialog's search text, when the dialog exists.
  virtual void GiveSearchText(TMain *main) { (void)main; }
  // The program window that became active last (CurrentForm).
  virtual void SetCurrentForm(QWidget *form) { (void)form; }
  // Opens the enclosure pick list at the caret of `main`'s editor and lets
  // the user choose a pair (its ShowTagList). A core without the pick list (a
  // benchmark's stand-in) need not implement it.
  virtual void ShowTagList(TMain &main) { (void)main; }

  // Lifecycle notices from a document window.
  virtual void MainActivated(TMain *main) = 0; // it becomes ActiveMain
  virtual void MainClosed(TMain *main) = 0;    // it closed (ActiveMain becomes none)
  virtual void MainDestroyed(TMain *main) = 0; // it leaves MainList
  virtual bool Uninstalling() const = 0;
  // The folder of the recovery journals; empty: documents keep none.
  virtual std::string RecoveryDir() const { return {}; }

  // The settings dialog over `owner`; when it closes its values are read
  // back, every window is marked pending and ActiveMain applies them. A core
  // without the dialog (a test's stand-in) need not implement it.
  virtual void ShowSettingsDialog(TMain *owner) { (void)owner; }
  // Ends the program once the settings folder is gone: every window closes
  // without a question and nothing is written again.
  virtual void EndUninstalled() {}
  // Whether the running program was installed from the Debian package, so
  // that uninstalling tells how the package itself is removed.
  virtual bool InstalledFromPackage() const { return false; }
  // `main`'s editor was zoomed to `percent`, its characters now `pixels`
  // high (the window log notes it).
  virtual void Zoomed(TMain *main, int percent, int pixels) {
    (void)main;
    (void)percent;
    (void)pixels;
  }

  // What guards the memo's file "part4": one for the process, so that what a
  // read of it found holds in every window.
  TSettingsFileGuard &MemoGuard() {
    std::string path = SettingsFilePath(SettingsDir(), MemoFile);
    if (!FMemoGuard || FMemoGuard->Path() != path) FMemoGuard.emplace(std::move(path));
    return *FMemoGuard;
  }

  // The files opened last ("part6") with their carets, one list for the
  // process; nullptr until LoadRecentFiles (a test's or a benchmark's core
  // keeps none).
  TRecentFiles *RecentFiles() { return FRecent ? &*FRecent : nullptr; }
  // Reads the list from the settings folder; a file that cannot be read is
  // told, and kept until the user agrees to replace it.
  void LoadRecentFiles();
  // Writes the list (nothing once uninstalling); a failure is told, the same
  // one once.
  void SaveRecentFiles();

private:
  std::optional<TSettingsFileGuard> FMemoGuard;
  std::optional<TRecentFiles> FRecent;
  std::string FRecentError; // the failure of writing the list told last
};

// While it lives, the core's questions and reports appear over `window`.
class TAskingWindow {
public:
  TAskingWindow(TCoreServices &core, QWidget *window)
      : FCore(core), FPrevious(core.SetAskingWindow(window)) {}
  ~TAskingWindow() { FCore.SetAskingWindow(FPrevious); }
  TAskingWindow(const TAskingWindow &) = delete;
  TAskingWindow &operator=(const TAskingWindow &) = delete;

private:
  TCoreServices &FCore;
  QWidget *FPrevious;
};

// Runs a handler's work; whatever it raises is told through the core window
// instead of leaving the handler.
template <class Work> void RunTelling(TCoreServices &core, Work &&work) {
  plat::RunReporting(std::forward<Work>(work),
                     [&core](const std::string &text) { core.Tell(text); });
}
