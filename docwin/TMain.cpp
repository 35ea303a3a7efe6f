#include "docwin/TMain.h"

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/DocInfoPage.h"
#include "docwin/EditorLooks.h"
#include "docwin/EditorView.h"
#include "docwin/FileCommands.h"
#include "docwin/KakomiKeys.h"
#include "docwin/LineNumberPane.h"
#include "docwin/LoadProgress.h"
#include "docwin/MainFind.h"
#include "docwin/MainMenus.h"
#include "docwin/MemoPage.h"
#include "docwin/RecentFilesMenu.h"
#include "docwin/SavePage.h"
#include "docwin/SideBar.h"
#include "docwin/StatusPanels.h"
#include "docwin/TMainLoad.h"
#include "docwin/ToolBar.h"
#include "editor/SonEdit.h"
#include "model/KakomiPreview.h"
#include "model/Ruler.h"
#include "model/WindowCaption.h"
#include "plat/qt/QtStrings.h"
#include "ui/DrawMenus.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

#include <algorithm>
#include <string>

namespace {

const char kWholeTextNotice[] = "大きいファイルの編集中は多少動作が遅くなります。";

} // namespace

TMain::TMain(TCoreServices &core, QWidget *parent) : QMainWindow(parent), FCore(core) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(674, 467);
  setWindowTitle(plat::Utf8ToQString(WindowCaption({}, false)));

  auto *splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName("Splitter1");
  splitter->setHandleWidth(4);
  splitter->setChildrenCollapsible(false);
  auto *client = new QWidget(splitter);
  client->setMinimumWidth(100);
  auto *clientLayout = new QVBoxLayout(client);
  clientLayout->setContentsMargins(0, 0, 0, 0);
  clientLayout->setSpacing(0);
  auto *editRow = new QHBoxLayout;
  editRow->setContentsMargins(0, 0, 0, 0);
  editRow->setSpacing(0);
  MainEdit = new TSonEditWidget(client);
  MainEdit->setObjectName("MainEdit");
  // The document first: the rooms below follow it.
  TDocumentSeam seam;
  seam.Ask = [this](const std::string &text, const std::vector<std::string> &choices, int def) {
    return FCore.Ask(text, choices, def);
  };
  seam.Tell = [this](const std::string &text) { FCore.Tell(text); };
  seam.ChooseSaveFile = [this](const TSaveAsRequest &request) {
    return FFileCommands->ChooseSaveFile(request);
  };
  seam.Open = [this](const std::string &fileName, TReadAs as) { FLoader->EditLoad(fileName, as); };
  seam.DesktopDir = [this] { return FCore.DesktopDir(); };
  seam.Notice = [this](const std::string &text) { FParts.wfInfoCore1->Add(text, 5000, false, 0); };
  FDocument =
      std::make_unique<TDocument>(Edit(), FCore.Cnf(), std::move(seam), FCore.RecoveryDir());
  // The menus come next: the tool bar takes its actions from them.
  BuildMenus();
  FFileCommands = std::make_unique<TFileCommands>(*this, FCore);
  FRecentFiles = std::make_unique<TRecentFilesMenu>(*this, FCore);
  FParts.ToolBar1 = new TCommandToolBar(*FMenus, kToolBar, DocumentCommands(), client);
  FParts.ToolBar1->setObjectName("ToolBar1");
  FParts.ToolBar1->setWindowTitle("EditTools");
  clientLayout->addWidget(FParts.ToolBar1);
  FParts.LNPaintBox = new TLineNumberPane(MainEdit->Edit(), client);
  FParts.LNPaintBox->hide();
  editRow->addWidget(FParts.LNPaintBox);
  editRow->addWidget(MainEdit, 1);
  clientLayout->addLayout(editRow, 1);
  TwfInfoCore *strip = FParts.wfInfoCore1 = new TwfInfoCore(client);
  strip->setObjectName("wfInfoCore1");
  strip->CCTextColor = RGB(68, 34, 0);
  strip->OnClickLabel = [this](TwfInfoCore *, PMesDt mes) {
    RunTelling(FCore, [&] { FCore.Tell(mes->Label->text().toStdString()); });
  };
  auto *loadBar = new TLoadProgressBar(client);
  clientLayout->addWidget(loadBar);
  clientLayout->addWidget(strip);
  FLoader = std::make_unique<TMainLoad>(*this, FCore, *FDocument, *MainEdit, *loadBar, *strip);
  splitter->addWidget(client);
  FSideBar = new TSideBar(splitter);
  splitter->addWidget(FSideBar);
  FParts.Memo = new TMemoPage(FCore);
  FSideBar->SetPageContent(TSideBar::MemoPage, FParts.Memo);
  FSideBar->SetPageContent(TSideBar::SavePage,
                           new TSavePage(*FDocument, [this](const std::string &text) {
                             RunTelling(FCore, [&] { FCore.Tell(text); });
                           }));
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  splitter->setSizes({470, 200});
  setCentralWidget(splitter);

  SetUpEditor();
  MainEdit->SetPopupMenu(FMenus->Popup());
  WireCommandStates();
  FParts.KakomiKeys = new TKakomiKeys(
      MainEdit, [this] { return FCore.Cnf().KakomiInterval; },
      [this] { return Edit().Composing(); },
      [this] { RunTelling(FCore, [&] { FCore.ShowTagList(*this); }); });
  FStatusPanels = std::make_unique<TStatusPanels>(statusBar(), *FDocument);
  FParts.AboutBar = new TCommandToolBar(*FMenus, kAboutBar, DocumentCommands(), statusBar());
  FParts.AboutBar->setObjectName("ToolBar3");
  FParts.AboutBar->SetTight(true);
  FParts.AboutBar->setFixedSize(20 + 8, 16 + 6);
  statusBar()->insertWidget(0, FParts.AboutBar);
  FStatusPanels->ShowFirstInputMode(Edit().InsertMode());
  SetUpViewRooms();
  FView = std::make_unique<TEditorView>(*this, FCore);
  FListening = FDocument->Listen([this](TDocChange change) { DocumentChanged(change); });

  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
    if (now && now != FMenus->Bar() && isAncestorOf(now)) FLastControl = now;
  });
}

TMain::~TMain() {
  // The loading thread measures and posts to this window: it ends first.
  FLoader.reset();
  FlushMemo();
  // The editor outlives this object's members: it stops calling them now.
  FEditorLinks.clear();
  if (FFind) FFind->Detach();
  FListening.reset();
  FDocument.reset(); // the document is closed: nothing is left to recover
  FCore.MainDestroyed(this);
}

ZIvoVodu &TMain::Edit() const {
  return MainEdit->Edit();
}

QPoint TMain::GetZahyo() const {
  const plat::TPoint below = KakomiListPoint(MainEdit->Edit());
  // The point is relative to the editor's viewport, not its frame, so the viewport does the
  // mapping to the screen.
  return MainEdit->viewport()->mapToGlobal(QPoint(below.x, below.y));
}

void TMain::EditLoad(const std::string &fileName) {
  FLoader->EditLoad(fileName);
}

bool TMain::TryClose(bool offerNewWindow) {
  activateWindow();
  MainEdit->setFocus();
  return FDocument->TryClose(offerNewWindow);
}

// ---- construction ---------------------------------------------------------

void TMain::SetUpEditor() {
  ZIvoVodu &e = Edit();
  FFind = std::make_unique<TMainFind>(*this, FCore);
  FFind->Attach(e);
  ApplyEditorLook(e, MainEditLook);
  FEditorLinks.push_back(
      e.OnChangeInsMode.Add([this](ZIvoVodu &, bool ins) { InsModeChanged(ins); }));
}

void TMain::BuildMenus() {
  FMenus = std::make_unique<TMainMenus>(*this, FCore);
  setMenuBar(FMenus->Bar());
}

// The commands' enabling follows MainEdit: cut and copy its selection, undo
// the document's modified flag, redo whether it can redo.
void TMain::WireCommandStates() {
  ZIvoVodu &e = Edit();
  FEditorLinks.push_back(e.OnSelectionChange.Add(
      [this](ZIvoVodu &sender) { FMenus->Follow(TCommandRule::Selection, sender.SelAvail()); }));
  FEditorLinks.push_back(e.OnChangeRedoMode.Add(
      [this](ZIvoVodu &, bool redo) { FMenus->Follow(TCommandRule::Redo, redo); }));
  // Characters the Shift-JIS text cannot hold became "?": said, never silent.
  auto pastedWithLoss = [this](int replaced) {
    FParts.wfInfoCore1->Add("貼り付けた文字列のうちShift-JISで表せない" + std::to_string(replaced) +
                                "文字を「?」に置き換えました",
                            3000, false, 0);
  };
  MainEdit->OnPasteReplaced = pastedWithLoss;
  FParts.Memo->MemoEdit->OnPasteReplaced = pastedWithLoss;
}

// The window shows the document's name in its caption, marked while it
// is modified, and offers revert for a named one; undo follows the modified
// flag (and a history kept across saves). A journal that cannot be kept is
// told from the queue: the edit that found it is still under way.
void TMain::DocumentChanged(TDocChange change) {
  switch (change) {
  case TDocChange::FileName: {
    const std::string &name = FDocument->FileName();
    ShowCaption();
    FMenus->Action(plat::Utf8ToQString("復帰(&R)"))->setEnabled(!name.empty());
    FMenus->Follow(TCommandRule::Named, !name.empty());
    break;
  }
  case TDocChange::Modified:
    ShowCaption();
    FMenus->Follow(TCommandRule::Modified, FDocument->Modified() || Edit().History().CanUndo());
    break;
  case TDocChange::JournalFailed:
    QTimer::singleShot(0, this, [this, text = FDocument->JournalFailure()] { FCore.Tell(text); });
    break;
  case TDocChange::Codes:
  case TDocChange::Caret:
  case TDocChange::Leaving:
    break;
  }
}

void TMain::ShowCaption() {
  setWindowTitle(plat::Utf8ToQString(WindowCaption(FDocument->FileName(), FDocument->Modified())));
}

// ---- side bar and status bar -------------------------------------------------

void TMain::ChangeSBV() {
  // isHidden, not isVisible: the window itself may not be shown yet.
  bool show = FSideBar->isHidden();
  // The file is the reference: showing the tree reads it again.
  if (show) FCore.ReadT();
  FSideBar->setVisible(show);
  FMenus->Follow(TCommandRule::SideBarShown, show);
}

bool TMain::SideBarVisible() const {
  return !FSideBar->isHidden();
}

QWidget *TMain::FocusedControl() const {
  QWidget *now = focusWidget();
  if (now && now != FMenus->Bar()) return now;
  return FLastControl;
}

bool TMain::EditorFocused() const {
  QWidget *control = FocusedControl();
  // The focus may sit on a widget inside the editor control, so its descendants count as the
  // editor too.
  return control && (control == MainEdit || MainEdit->isAncestorOf(control));
}

void TMain::InsModeChanged(bool ins) {
  bool lock = FCore.Cnf().InsL;
  Edit().SetInsertMode(ins || lock);
  FStatusPanels->ShowInputMode(ins || lock);
}

// ---- the status and view rooms: document information, line numbers, ruler ----

void TMain::SetUpViewRooms() {
  FRuler = std::make_unique<TRuler>();
  FParts.DocInfo = new TDocInfoPage;
  FSideBar->SetPageContent(TSideBar::InfoPage, FParts.DocInfo);
  connect(FParts.DocInfo, &TDocInfoPage::ScopeChosen, this, [this](int scope) {
    RunTelling(FCore, [&] {
      if (scope == TDocInfoPage::WholeText)
        FParts.wfInfoCore1->Add(kWholeTextNotice, 2000, false, 0);
      UIP();
    });
  });
  connect(FSideBar->Pages(), &QTabWidget::currentChanged, this, [this](int index) {
    if (index == TSideBar::InfoPage) RunTelling(FCore, [&] { UIP(); });
  });
  ZIvoVodu &e = Edit();
  FEditorLinks.push_back(e.OnSelectionChange.Add([this](ZIvoVodu &) { SelectionChanged(); }));
  FEditorLinks.push_back(e.OnChange.Add([this](ZIvoVodu &) {
    if (FSideBar->Shows(TSideBar::InfoPage)) UIP();
    DrawLineNumber();
  }));
  FEditorLinks.push_back(e.OnEnter.Add([this](ZIvoVodu &) { EditorEntered(); }));
  FEditorLinks.push_back(e.OnExit.Add([this](ZIvoVodu &) { EditorLeft(); }));
  FEditorLinks.push_back(e.OnKeyUP.Add([this](ZIvoVodu &sender, WORD &, TShiftState) {
    if (FCore.Cnf().ShowCN) FRuler->MoveMarker(sender);
  }));
  FEditorLinks.push_back(e.OnUserDraw.Add([this](ZIvoVodu &sender, int c1, int c2, int x1, int) {
    DrawLineNumber();
    if (FCore.Cnf().ShowCN && sender.Canvas())
      FRuler->Draw(sender, *sender.Canvas(), c1, c2, x1, FParts.ToolBar1->isHidden());
  }));
  // Rows repainted after a scroll or an edit: their numbers may have moved.
  FEditorLinks.push_back(
      e.OnUserClientDraw.Add([this](ZIvoVodu &, int, int, int, int) { DrawLineNumber(); }));
}

void TMain::UIP() {
  FParts.DocInfo->UIP(Edit());
}

void TMain::DrawLineNumber() {
  FParts.LNPaintBox->DrawLineNumber();
}

void TMain::SelectionChanged() {
  if (FSideBar->Shows(TSideBar::InfoPage)) UIP();
  DrawLineNumber();
  if (FCore.Cnf().ShowCN) FRuler->MoveMarker(Edit());
}

void TMain::EditorEntered() {
  FStatusPanels->ShowHint(ShiftHintText);
  if (FSideBar->Shows(TSideBar::InfoPage)) FParts.DocInfo->ShowDisplayPos(Edit());
}

// The focus went to another control of this window: the hint goes. When it
// went to another window (the enclosure pick list, a dialog), the window's
// deactivation decides.
void TMain::EditorLeft() {
  QWidget *now = QApplication::focusWidget();
  if (now && isAncestorOf(now)) FStatusPanels->ShowHint("");
}

// ---- settings ----------------------------------------------------------------

void TMain::DoUpdate() {
  const TTvlCnf &cnf = FCore.Cnf();
  FFileCommands->UpdateFilters();
  FMenus->Bar()->MenuDrawParam()->SetOwnerDraw(cnf.menugra);
  FMenus->Popup()->MenuDrawParam()->SetOwnerDraw(cnf.menugra);
  ZIvoVodu &e = Edit();
  FView->ApplySettings();
  FView->Apply();
  // The scroll bars belong to the window: the shell shows or hides them.
  MainEdit->RecreateWindow();
  if (cnf.InsL) InsModeChanged(true);
  FParts.LNPaintBox->setVisible(cnf.ShowLN);
  FParts.ToolBar1->setVisible(cnf.VToolBar);
  statusBar()->setVisible(cnf.VStatusBar);
  FStatusPanels->ShowCaretPanel(cnf.StatusPos);
  SettingsPending = false;
  e.UpdateScrollBars();
  e.UpdateCaret();
  MainEdit->viewport()->update();
  DrawLineNumber();
}

// ---- window commands and events ----------------------------------------------

void TMain::CmdNextWindow() {
  const std::vector<TMain *> &list = FCore.MainList();
  auto at = std::find(list.begin(), list.end(), this);
  if (at == list.end()) return;
  ++at;
  TMain *next = at == list.end() ? list.front() : *at;
  next->raise();
  next->activateWindow();
  next->MainEdit->setFocus();
}

void TMain::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  RunTelling(FCore, [&] {
    if (!isActiveWindow()) {
      // What was typed in the memo is on the disk before another window
      // copies it.
      FlushMemo();
      FStatusPanels->ShowHint("");
      return;
    }
    Activated();
  });
}

void TMain::Activated() {
  FCore.CloseTagList();
  if (SettingsPending) DoUpdate();
  TMain *previous = FCore.ActiveMain();
  if (previous != this) {
    FCore.GiveSearchText(this);
    UpdateMemo(previous);
    FCore.MainActivated(this);
  }
  FCore.SetCurrentForm(this);
  // The focus itself follows the activation: the window's focused control
  // is already known.
  if (EditorFocused()) FStatusPanels->ShowHint(ShiftHintText);
  CheckFileOnDisk();
}

// Another program may have changed the file meanwhile. Asked once the
// activation is over (a box inside it would activate windows itself); a load
// under way names the file the document will know.
void TMain::CheckFileOnDisk() {
  QTimer::singleShot(0, this, [this] {
    if (!isActiveWindow() || FLoader->Loading()) return;
    RunTelling(FCore, [&] { FDocument->CheckOnDisk(); });
  });
}

// Uninstalling removes the settings folder: the memo goes with it.
void TMain::FlushMemo() {
  if (!FCore.Uninstalling()) RunTelling(FCore, [&] { FParts.Memo->Flush(); });
}

void TMain::UpdateMemo(TMain *previous) {
  const std::vector<TMain *> &list = FCore.MainList();
  const bool known = std::find(list.begin(), list.end(), previous) != list.end();
  if (list.size() > 1 && previous && known) {
    previous->FParts.Memo->Flush();
    FParts.Memo->SetText(previous->FParts.Memo->Text());
    return;
  }
  FParts.Memo->LoadFromFile();
}

void TMain::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  MainEdit->setFocus();
  RunTelling(FCore, [&] {
    if (FSideBar->Shows(TSideBar::InfoPage)) UIP();
    DrawLineNumber();
  });
}

void TMain::closeEvent(QCloseEvent *event) {
  bool allow = false;
  RunTelling(FCore, [&] {
    allow = FCore.Uninstalling() || std::exchange(CloseAgreed, false) || TryClose(false);
  });
  if (!allow) {
    event->ignore();
    return;
  }
  FLoader->Cancel(); // the thread stops at its next piece; the window waits for it when it goes
  FRecentFiles->Closing();
  FlushMemo();
  if (!FCore.Uninstalling()) RunTelling(FCore, [&] { FCore.SaveSettings(); });
  FCore.MainClosed(this);
  event->accept();
}
