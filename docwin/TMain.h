// TMain: a document window. It shows one document (TDocument, model/) in
// its editor control MainEdit and keeps the window: its layout, the wiring of
// its rooms, and the commands that are the window's own. The rooms: the
// document's file commands (FileCommands), opening a file off the window's
// thread (TMainLoad), the menus (MainMenus), the side bar (SideBar, with the
// save page TSavePage), the status bar (StatusPanels), the find answers
// (MainFind), the line numbers, the page "文書情報", the ruler and the
// editor's looks (EditorView: font, zoom, colour theme).
#pragma once

#include "model/Document.h"
#include "model/KakomiHints.h"
#include "plat/Listeners.h"

#include <QMainWindow>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QWidget;
class TCommandToolBar;
class TCoreServices;
class TDocInfoPage;
class TEditorView;
class TFileCommands;
class TKakomiKeys;
class TLineNumberPane;
class TMainFind;
class TMainLoad;
class TMainMenus;
class TMemoPage;
class TRecentFilesMenu;
class TRuler;
class TSideBar;
class TSonEditWidget;
class TStatusPanels;
class TwfInfoCore;
class ZIvoVodu;

// The window's widgets besides the editor, for the rooms that work on them.
struct TMainParts {
  TwfInfoCore *wfInfoCore1 = nullptr;  // the message strip below the editor
  TCommandToolBar *ToolBar1 = nullptr; // the tool bar "EditTools"
  TCommandToolBar *AboutBar = nullptr; // the about button's bar left of the status bar
  TMemoPage *Memo = nullptr;           // the side bar's shared memo
  TLineNumberPane *LNPaintBox = nullptr;
  TDocInfoPage *DocInfo = nullptr;   // the side-bar page "文書情報"
  TKakomiKeys *KakomiKeys = nullptr; // the double Shift on MainEdit's keys
};

class TMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TMain(TCoreServices &core, QWidget *parent = nullptr);
  ~TMain() override;

  // The core window that owns this document window.
  TCoreServices &Core() const { return FCore; }
  // The editor control and its engine.
  TSonEditWidget *MainEdit = nullptr;
  ZIvoVodu &Edit() const;
  // The document shown: its file, save settings, and loading and saving.
  TDocument &Document() const { return *FDocument; }

  // The rooms.
  TFileCommands &FileCommands() const { return *FFileCommands; }
  TMainLoad &Loader() const { return *FLoader; }
  TMainMenus &Menus() const { return *FMenus; }
  TSideBar &SideBar() const { return *FSideBar; }
  TStatusPanels &StatusPanels() const { return *FStatusPanels; }
  TMainFind &MainFind() const { return *FFind; }
  TRecentFilesMenu &RecentFiles() const { return *FRecentFiles; }
  TRuler &Ruler() const { return *FRuler; }
  TEditorView &View() const { return *FView; }
  const TMainParts &Parts() const { return FParts; }

  // Set at creation; DoUpdate clears it.
  bool SettingsPending = true;
  // The question about unsaved changes was answered for the next close
  // already (closing every window at once asks each first): it asks no more.
  bool CloseAgreed = false;

  // Opens `fileName` in this window (at once, or off the window's thread
  // for a large file: TMainLoad).
  void EditLoad(const std::string &fileName);
  // Gives the window the focus and asks about unsaved changes; true means
  // the document may be discarded.
  bool TryClose(bool offerNewWindow);
  // Applies the settings record to this window.
  void DoUpdate();
  // Hides the side bar when it is shown, shows it otherwise (also before the
  // window itself is shown), re-reading the template tree before showing it.
  // The menu's check and the SVB button follow.
  void ChangeSBV();
  // Whether the side bar is shown (or will be, once the window shows).
  bool SideBarVisible() const;

  // The control of this window that has (or, while the window is inactive,
  // last had) the keyboard focus. The menu bar takes the focus while it is
  // worked from the keyboard, but it is no control: the one it took the
  // focus from still counts.
  QWidget *FocusedControl() const;
  // Whether that control is the editor MainEdit.
  bool EditorFocused() const;

  // The caret's position on the screen just below the caret's row: where
  // the enclosure pick list opens.
  QPoint GetZahyo() const;
  // Gives the next window of MainList (after the last, the first) the focus.
  void CmdNextWindow();

  // What becoming the active window does, in this order: the pick list
  // closes; pending settings are applied; unless this window is ActiveMain
  // already: the find dialog's text, the memo (copied from the window that
  // was active, else read from its file), ActiveMain, the template panel;
  // then CurrentForm and the enclosure hint; once the activation is over,
  // the document looks at its file on the disk (changed by another program?).
  void Activated();

  // Refreshes the page "文書情報".
  void UIP();
  // Repaints the line numbers (nothing while the pane is hidden).
  void DrawLineNumber();

protected:
  void changeEvent(QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void CheckFileOnDisk();
  void SetUpEditor();
  void BuildMenus();
  void WireCommandStates();
  void SetUpViewRooms();
  void DocumentChanged(TDocChange change);
  void ShowCaption();
  void UpdateMemo(TMain *previous);
  void FlushMemo();
  void InsModeChanged(bool insertMode);
  void SelectionChanged();
  void EditorEntered();
  void EditorLeft();

  TCoreServices &FCore;
  TMainParts FParts;
  std::unique_ptr<TDocument> FDocument;
  std::unique_ptr<TMainFind> FFind;
  std::unique_ptr<TMainMenus> FMenus;
  std::unique_ptr<TStatusPanels> FStatusPanels;
  std::unique_ptr<TRuler> FRuler;
  std::unique_ptr<TEditorView> FView;
  std::unique_ptr<TFileCommands> FFileCommands;
  std::unique_ptr<TRecentFilesMenu> FRecentFiles;
  std::unique_ptr<TMainLoad> FLoader;
  TSideBar *FSideBar = nullptr;
  plat::TSubscription FListening; // to the document
  // What this window listens to on its editor; cleared first when it goes.
  std::vector<plat::TSubscription> FEditorLinks;
  QPointer<QWidget> FLastControl; // the last control that had the focus
};
