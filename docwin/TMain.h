// TMain: a document window. It edits one document in its editor control
// MainEdit and carries the document's life: opening, the character code and
// line break it is saved with, saving, save as, revert, closing with the
// question about unsaved changes, new documents, dropped files, and the
// window's title and "modified" indicator. Its menus (MainMenus), side bar
// (SideBar) and status bar (StatusPanels) are rooms of their own; TMain
// builds and wires them.
#pragma once

#include "model/KakomiHints.h"
#include "model/Utf8Document.h"
#include "plat/Listeners.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QWidget;
class TCoreServices;
class TDocInfoPage;
class TLineNumberPane;
class TLoadJob;
class TLoadProgressBar;
class TRuler;
class TDrawMainMenu;
class TDropDst;
class TMainFind;
class TCommandToolBar;
class TKakomiKeys;
class TMainMenus;
class TMemoPage;
class TSideBar;
class TStatusPanels;
class TSonEditWidget;
class TwfInfoCore;
class ZIvoVodu;
class TDocJournal;
struct TRecovered;
struct TRecoveryInfo;

// What a file dialog was asked to show.
struct TFileDialogRequest {
  enum Kind { Open, Save } kind = Open;
  std::string title;
  QStringList nameFilters;   // Qt name filters, in order
  int filterIndex = 0;       // the remembered index: 1-based, 0 counts as 1
  std::string initialFolder; // with a trailing "/"
  std::string suggestedName; // save dialog: name part only
  std::string defaultExt;    // save dialog: without the dot
};

// What the user chose: empty `files` means cancelled. `filterIndex` is the
// 1-based index of the filter shown when the dialog closed (also after
// cancelling).
struct TFileDialogResult {
  std::vector<std::string> files;
  int filterIndex = 0;
};

// Shows a file dialog; tests replace it so no dialog ever appears.
using TFileDialogFn = std::function<TFileDialogResult(QWidget *parent, const TFileDialogRequest &)>;

class TMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TMain(TCoreServices &core, QWidget *parent = nullptr);
  ~TMain() override;

  // The core window that owns this document window.
  TCoreServices &Core() { return FCore; }

  // The editor control and its engine.
  TSonEditWidget *MainEdit = nullptr;
  ZIvoVodu &Edit();

  // The answers to the editor's search events (find and replace).
  TMainFind &MainFind() { return *FFind; }

  // The message strip below the editor.
  TwfInfoCore *wfInfoCore1 = nullptr;

  // Full path of the document's file; empty when never saved or loaded.
  std::string FFileName;
  // Folder of the last file named in this window, with a trailing "/".
  std::string FFolder;
  // The next file opened from this window loads here instead of a new one.
  bool FReuseWindow = false;
  // Set at creation; DoUpdate clears it.
  bool SettingsPending = true;

  // Opens `fileName` in this window. A file of LoadInlineBelow bytes or more
  // loads off the window's thread: the window keeps working, shows the
  // progress after half a second (LoadBar), cannot be typed into meanwhile,
  // and takes the text in one step once it is ready; cancelling leaves the
  // window as it was. Smaller files run the same steps at once.
  void EditLoad(const std::string &fileName);
  std::int64_t LoadInlineBelow = std::int64_t{1} << 20;
  // Whether EditLoad would load `fileName` off the window's thread.
  bool LoadsBehind(const std::string &fileName) const;
  // Whether a load is under way.
  bool Loading() const { return FLoadJob != nullptr; }
  // Stops the load under way, as its button "キャンセル" does.
  void CancelLoad();
  // Runs `fn` once the load under way has ended (its text shown, cancelled
  // or failed), at once when there is none. Not run when the window goes.
  void AfterLoad(std::function<void()> fn);
  // Tells what made a load fail (FCore.Tell unless set).
  std::function<void(const std::string &)> OnLoadFailed;
  TLoadProgressBar *LoadBar = nullptr;
  bool EditSaveToFile(const std::string &fileName);
  bool FileSave();
  bool NewSave();
  // Puts the suggested name (and default extension) into the save dialog's
  // request; NewSave calls it after choosing the dialog's folder.
  void SetSFN();
  void ChangeFileName(const std::string &name);
  // Asks about unsaved changes; true means the document may be discarded.
  bool TryClose(bool offerNewWindow);
  // Applies the settings record to this window.
  void DoUpdate();
  // Hides the side bar when it is shown, shows it otherwise (also before the
  // window itself is shown), re-reading the template tree before showing it.
  // The menu's check and the SVB button follow.
  void ChangeSBV();
  // Whether the side bar is shown (or will be, once the window shows).
  bool SideBarVisible() const;
  // The side-bar page "テンプレート": it holds the core's template panel
  // while this window is the active one.
  QWidget *TemplatePage() const;

  // The save settings of the side bar (setting them from code never snaps
  // "デフォルト" to the default setting); they forward to RightPanel.
  void SetJCodeIndex(int index);
  int JCodeIndex() const;
  void SetRCodeIndex(int index);
  int RCodeIndex() const;
  void ShowRightPage(int index);

  // Status bar panels 0 to 5, left to right: 1 hints and notices, 2
  // "変更あり", 4 the input mode; the others stay empty (TStatusPanels).
  void SetStatusText(int panel, const QString &text);
  QString StatusText(int panel) const;

  // The control of this window that has (or, while the window is inactive,
  // last had) the keyboard focus. The menu bar takes the focus while it is
  // worked from the keyboard, but it is no control: the one it took the
  // focus from still counts.
  QWidget *FocusedControl() const;
  // Whether that control is the editor MainEdit.
  bool EditorFocused() const;

  // Opens the enclosure pick list for MainEdit (a double Shift does it).
  void ShowTagList();
  // The caret's position on the screen just below the caret's row: where
  // the pick list opens.
  QPoint GetZahyo() const;
  // The double-Shift detector on MainEdit's keys, with the window's KTimer.
  TKakomiKeys *KakomiKeys = nullptr;

  // The editor's new-document operation: one empty row; caret, selection,
  // undo, redo and modified flag reset.
  void ResetDocument();
  void SetAcceptDrops(bool accept);

  // Commands of the File and Edit menus (rows of DocumentCommands).
  void CmdNew();
  void CmdOpen();
  void CmdNewWindow();
  void CmdOpenNewWindow();
  void CmdRevert();
  void CmdSave();
  void CmdSaveAs();
  void CmdClose();
  void CmdDuplicate();
  void CmdInsertFromFile();
  // Gives the next window of MainList (after the last, the first) the focus.
  void CmdNextWindow();
  // Files dropped on the window; `ctrl` is the Ctrl key's state at the drop.
  void FilesDropped(const std::vector<std::string> &files, bool ctrl);

  // The file dialog in use (a real QFileDialog by default).
  void SetFileDialog(TFileDialogFn fn);
  // Whether the document was shown unconverted (binary or JIS).
  bool OpenedUnconverted() const { return FUnconverted; }
  // What the document keeps of the UTF-8 file it was opened from.
  const TUtf8Origin &Utf8Origin() const { return FUtf8; }

  QAction *RevertAction() const { return FActRevert; }
  // The menus built from the command table; MainMenu is their menu bar.
  TMainMenus &Menus() const { return *FMenus; }
  TDrawMainMenu *MainMenu = nullptr;
  // The side bar with its pages and the save settings.
  TSideBar *RightPanel = nullptr;

  // Opens a recovered document here: its text, modified, with its file name
  // and save settings; its own journal starts at once.
  void RestoreRecovered(const TRecovered &recovered);
  TDocJournal &Journal() { return *FJournal; }
  TStatusPanels &StatusPanels() const { return *FStatusPanels; }
  TCoreServices &Core() const { return FCore; }
  // The tool bar (caption "EditTools") and the about button's small bar.
  TCommandToolBar *ToolBar1 = nullptr;
  TCommandToolBar *AboutBar = nullptr;
  // The side bar's shared memo and its editor.
  TMemoPage *Memo = nullptr;
  TSonEditWidget *MemoEdit = nullptr;

  // What becoming the active window does, in this order: the pick list
  // closes; pending settings are applied; unless this window is ActiveMain
  // already: the find dialog's text, the memo (copied from the window that
  // was active, else read from its file), ActiveMain, the template panel;
  // then CurrentForm and the enclosure hint.
  void Activated();

  // The line-number pane left of the editor, the side-bar page "文書情報"
  // and the ruler in the editor's top margin.
  TLineNumberPane *LNPaintBox = nullptr;
  TDocInfoPage *DocInfo = nullptr;
  TRuler &Ruler() const { return *FRuler; }
  // Refreshes the page "文書情報".
  void UIP();
  // Repaints the line numbers (nothing while the pane is hidden).
  void DrawLineNumber();
  // Whether the window's tool bar (ToolBar1) is shown.
  bool ToolBarShown() const;

protected:
  void changeEvent(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void SetUpEditor();
  void BuildMenus();
  QStringList DialogFilters() const;
  void EmptyForReuse();
  void OpenChosenFiles(const std::vector<std::string> &files);
  TFileDialogRequest OpenRequest() const;
  std::string DialogFolder() const;
  TFileDialogResult RunFileDialog(const TFileDialogRequest &request);
  void ModifiedChanged(bool modified);
  void UpdateMemo(TMain *previous);
  void FlushMemo();
  void WireCommandStates();
  void PastedWithLoss(int replaced);
  void InsModeChanged(bool insertMode);
  void TellInPlaceSave(const std::string &fileName);
  void TellSaveFailure(const std::string &fileName, const std::string &reason);
  void SetUpViewRooms();
  bool InfoPageShown() const;
  void SelectionChanged();
  void EditorEntered();
  void EditorLeft();
  void ScopeChosen(int scope);
  void MoveRulerMarker();
  bool MaySaveLosingCharacters(const std::string &fileName, long unwritable);
  void LoadRead(const std::shared_ptr<TLoadJob> &job);
  void LoadConverted(const std::shared_ptr<TLoadJob> &job);
  void HandOver(TLoadJob &job);
  void EndLoad(TLoadJob &job);
  void AbandonLoad();

  TCoreServices &FCore;
  TFileDialogFn FFileDialog;
  TFileDialogRequest FSaveRequest;
  QStringList FDialogFilters; // set by DoUpdate
  bool FUnconverted = false;
  std::unique_ptr<TDocJournal> FJournal;
  bool FJournalErrorShown = false;
  TRecoveryInfo RecoveryInfo() const;
  void TellJournalError();
  bool FToldInPlaceSave = false; // the folder forces saving in place; said once
  TUtf8Origin FUtf8;
  TDropDst *FDropDst = nullptr;
  QAction *FActRevert = nullptr;
  std::unique_ptr<TMainFind> FFind;
  std::unique_ptr<TMainMenus> FMenus;
  std::unique_ptr<TStatusPanels> FStatusPanels;
  std::unique_ptr<TRuler> FRuler;
  QPointer<QWidget> FLastControl; // the last control that had the focus
  std::shared_ptr<TLoadJob> FLoadJob;
  bool FLoadInline = false;
  bool FReadOnlyBeforeLoad = false;
  std::vector<std::function<void()>> FAfterLoad;
  // What this window listens to on its editor; cleared first when it closes.
  std::vector<plat::TSubscription> FEditorLinks;
};
