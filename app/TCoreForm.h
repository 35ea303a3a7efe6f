// TCoreForm: the hidden core window. It lives from start-up to the end of the
// process and owns what the document windows share: the settings record, the
// enclosure pairs, the hidden file engine, the list of document windows and
// every modal question (its message strip's Ask and Tell). It also serves the
// requests of later launches that arrive through the instance channel.
#pragma once

#include "app/TemplateCore.h"
#include "conf/KakomiPairs.h"
#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "model/ModalGate.h"
#include "model/RequestSlots.h"
#include "model/TemplateExpand.h"
#include "model/TemplateStore.h"
#include "model/TuikaSlots.h"
#include "plat/qt/InstanceChannel.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TCnfWin;
class TTagList;
class TTemplatePanel;
class TwfInfoCore;
class TWindowLog;
class Ttuika;

class TCoreForm : public QWidget, public TCoreServices, public TTemplateCore {
  Q_OBJECT
public:
  // Reads "part1" of `settingsDir` (with a trailing "/"); a file that cannot
  // be read is reported and the defaults stay.
  TCoreForm(std::string settingsDir, std::string desktopDir, QWidget *parent = nullptr);
  ~TCoreForm() override;

  // ---- TCoreServices
  TTvlCnf &Cnf() override { return FCnf; }
  void SaveSettings() override;
  int Ask(const std::string &text, const std::vector<std::string> &choices,
          int defaultIndex) override;
  void Tell(const std::string &text) override;
  QWidget *SetAskingWindow(QWidget *window) override;
  // The window the boxes of Ask and Tell appear over: the one set through
  // SetAskingWindow while it is shown, else the active window of the
  // program, else CurrentForm while it is shown; nullptr: none (the middle
  // of the screen).
  QWidget *AskingWindow() const;
  TMain *CreateTMain(const std::string &fileName) override;
  int ShowModalFor(QDialog *form, TMain *owner) override;
  const std::vector<TMain *> &MainList() const override { return FMainList; }
  TMain *ActiveMain() const override { return FActiveMain; }
  TMain *ModalOwner() const override { return FModalOwner; }
  // The files handed over while a modal dialog is up, waiting for it.
  const TModalGate &ModalGate() const { return FModalGate; }
  ZIvoVodu &FileEditor() override { return FFileEdit; }
  std::string SettingsDir() const override { return FSettingsDir; }
  std::string DesktopDir() const override { return FDesktopDir; }
  std::string SubstituteHint(const std::string &hint) override;
  // The application's hint: the last result of SubstituteHint.
  const std::string &Hint() const { return FHint; }
  void MainActivated(TMain *main) override;
  void MainClosed(TMain *main) override;
  void MainDestroyed(TMain *main) override;
  bool Uninstalling() const override { return FUninstalling; }
  // The program's file is listed by the installed Debian package.
  bool InstalledFromPackage() const override;
  std::string RecoveryDir() const override { return FRecoveryDir; }
  void SetRecoveryDir(std::string folder) { FRecoveryDir = std::move(folder); }
  // Offers every journal that no running instance holds, one question each;
  // returns the number of documents recovered.
  int OfferRecovery();
  // Offers each copy of a file's old content left by a save in place that
  // never ended: put it back, or keep the file as it is; returns how many
  // files got their old content back.
  int OfferInterruptedSaves();
  void SetUninstalling(bool on) { FUninstalling = on; }
  void ShowSettingsDialog(TMain *owner) override;
  void Zoomed(TMain *main, int percent, int pixels) override;
  void EndUninstalled() override;
  // The settings dialog, made on its first use (nullptr before).
  TCnfWin *CnfWin() const { return FCnfWin.get(); }

  // The program window activated last (a document window or a dialog).
  QWidget *CurrentForm() const { return FCurrentForm; }
  void SetCurrentForm(QWidget *form) override { FCurrentForm = form; }
  // The find dialog's search text to a newly activated window's editor.
  void GiveSearchText(TMain *main) override;
  int CascadeCount() const { return FCascadeCount; }

  // The pick list's pairs: read from "part3" when the pick list is made,
  // written with the settings.
  TKakomiPairs &KakomiPairs() { return FKakomiPairs; }
  // The pick list (one for the process; its pairs are KakomiPairs()).
  TTagList *TagList() const { return FTagList; }
  void ShowTagList(TMain &main) override;
  void LoadKakomiPairs();
  // The colours of the program: at the first start (no theme chosen yet)
  // the dark theme when `desktopPrefersDark` says so, else the standard
  // one; then the chosen theme's window frame (ApplyThemeChrome).
  void StartLooks(const std::function<bool()> &desktopPrefersDark);

  // ---- the instance channel
  // Serves the requests that arrive through `server` from now on, until
  // this window is destroyed (the server must outlive it or be closed).
  void ServeChannel(plat::InstanceServer &server);
  TRequestSlots &RequestSlots() { return FSlots; }
  // Answers one request of a later launch: the three hand-over requests and
  // the editor's two caret messages, which go to ActiveMain's editor (both
  // carry plain values). Anything else is ignored with result 0. A request
  // that fails is reported to the user and answered with 0; never throws.
  int64_t HandleRequest(const plat::InstanceRequest &request,
                        plat::InstanceServer::Connection from);

  // ---- templates
  // The template panel: in the active document window's side-bar page
  // "テンプレート", else here.
  TTemplatePanel *Panel1 = nullptr;
  TemplateStore &Templates() override { return FTemplates; }
  // Rebuilds the tree from "part2" (the default tree when there is none); a
  // file that cannot be read is reported and the tree stays as it was.
  void ReadT() override;
  // Writes the tree to "part2"; a failure is reported.
  void WriteT() override;
  void TemplatesChanged() override;
  void TemplateSelectionChanged() override;
  void ExpandTemplate(TemplateTree::NodeId node, bool toClipboard) override;
  void OpenTemplateDialog(TemplateTree::NodeId node) override;
  void ShowHint(const std::string &hint) override { SubstituteHint(hint); }
  QWidget *DialogAnchor() const override;
  // The shared edit menu of the plain text fields of the dialogs.
  QMenu *EditMenu() const override { return FEditMenu; }
  void TemplateDialogActivated(Ttuika *dialog) override;
  void TemplateDialogClosed(Ttuika *dialog) override;
  // The open template dialogs, by their entry of the dialog table.
  std::vector<Ttuika *> TemplateDialogs() const;
  void CloseTemplateDialogs();
  // The clock of template expansion: the local clock, or the fixed time
  // "YYYY-MM-DD HH:MM" that the environment variable TORVEL_TEMPLATE_CLOCK
  // gives (for end-to-end tests); tests may set it.
  std::function<TemplateClock()> TemplateClockNow;

  // Runs when the last document window is gone; by default it ends the
  // application's event loop.
  std::function<void()> OnLastMainGone;

  TwfInfoCore *wfInfoCore1 = nullptr;
  // How long a report of a later launch's request waits for others of the
  // same text, to be shown with them in one box.
  int ReportGatherMs = 250;

private:
  int64_t ServeRequest(const plat::InstanceRequest &request, plat::InstanceServer::Connection from);
  void HoldOpen(const std::string &text, TRequestSlots::Sender sender);
  void ReleaseOpens(TRequestSlots::Sender sender);
  void QueueOpen(const std::string &text);
  void ModalDialogClosed();
  void QueueTell(const std::string &text);
  void ShowQueuedTell(const std::string &text);
  void PlaceNewMain(TMain *main);
  void ShowHint();
  void LogTemplateItems();
  // Ask, for the questions of the settings files.
  TSettingsAsk AskFn();

  std::string FSettingsDir;
  std::string FDesktopDir;
  TTvlCnf FCnf;
  TKakomiPairs FKakomiPairs;
  TNullEditHost FFileHost;
  ZIvoVodu FFileEdit;
  std::vector<TMain *> FMainList;
  TMain *FActiveMain = nullptr;
  TMain *FModalOwner = nullptr;
  TModalGate FModalGate; // files handed over during a modal dialog wait for it
  QPointer<QWidget> FCurrentForm;
  QPointer<QWidget> FAskingWindow;
  int FCascadeCount = 0;
  bool FUninstalling = false;
  bool FDestroying = false;
  TRequestSlots FSlots;
  // Files handed over by launches still connected, in the order they came.
  std::vector<std::pair<TRequestSlots::Sender, std::string>> FHeldOpens;
  QPointer<plat::InstanceServer> FServer;
  TWindowLog *FWindowLog = nullptr; // only when TORVEL_WINDOW_LOG is set
  TTagList *FTagList = nullptr;
  QPointer<TMain> FTagListOwner; // the window the pick list is open for
  std::string FHint;
  std::string FRecoveryDir;
  struct TQueuedTell {
    int waiting = 0;        // reports not shown yet
    bool scheduled = false; // a box of this text is up or queued
  };
  std::map<std::string, TQueuedTell> FQueuedTells;
  QMenu *FEditMenu = nullptr;
  TemplateStore FTemplates;
  TSettingsFileGuard FCnfGuard; // of "part1"
  TuikaSlots FTuikaSlots;
  std::vector<QPointer<Ttuika>> FTuika; // by entry; null where the entry is free
  std::unique_ptr<TCnfWin> FCnfWin;
};
