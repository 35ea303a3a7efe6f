#include "docwin/TMain.h"

#include "model/DocJournal.h"

#include <QComboBox>
#include <QTimer>

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/DocInfoPage.h"
#include "docwin/EditorLooks.h"
#include "docwin/KakomiKeys.h"
#include "docwin/LineNumberPane.h"
#include "docwin/LoadJob.h"
#include "docwin/LoadProgress.h"
#include "docwin/MainFind.h"
#include "docwin/MainMenus.h"
#include "docwin/MemoPage.h"
#include "docwin/SideBar.h"
#include "docwin/StatusPanels.h"
#include "docwin/Tfind.h"
#include "docwin/ToolBar.h"
#include "editor/SonEdit.h"
#include "jtext/jconvert.h"
#include "model/DocCodec.h"
#include "model/DocSaveStream.h"
#include "model/DocStats.h"
#include "model/FileText.h"
#include "model/KakomiPreview.h"
#include "model/Ruler.h"
#include "plat/CodePage.h"
#include "plat/ErrorGuard.h"
#include "plat/FileIO.h"
#include "plat/qt/QtStrings.h"
#include "ui/DialogSeam.h"
#include "ui/DrawMenus.h"
#include "ui/DropDst.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <string>

namespace {

const char kAppName[] = "Torvel";
const char kDropHint[] = "ヒント：Ctrlキーを押しながらドロップすれば新しいウインドウに開きます";
const char kCtrlDropNotice[] =
    "ドロップしたウインドウに開く場合はCtrlキーを押さずにドロップしてください";
const char kWholeTextNotice[] = "大きいファイルの編集中は多少動作が遅くなります。";

QString Q(const std::string &utf8) {
  return plat::Utf8ToQString(utf8);
}

// An existing file that is not a folder.
bool NamesFile(const std::string &path) {
  return plat::PathExists(path) && !plat::IsFolder(path);
}

TFileDialogResult ShowQtFileDialog(TCoreServices &core, TMain *owner,
                                   const TFileDialogRequest &req) {
  QFileDialog dlg(owner, Q(req.title), Q(req.initialFolder));
  // Qt's own dialog: translated like the program, centred over its window.
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setNameFilters(req.nameFilters);
  int index = std::clamp(req.filterIndex, 1, std::max<int>(1, req.nameFilters.size()));
  if (!req.nameFilters.isEmpty()) dlg.selectNameFilter(req.nameFilters[index - 1]);
  if (req.kind == TFileDialogRequest::Open) {
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFiles);
  } else {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(Q(req.defaultExt));
    dlg.selectFile(Q(req.suggestedName));
  }
  TFileDialogResult result;
  if (core.ShowModalFor(&dlg, owner) == QDialog::Accepted)
    for (const QString &f : dlg.selectedFiles())
      result.files.push_back(f.toStdString());
  result.filterIndex = std::max<int>(0, dlg.nameFilters().indexOf(dlg.selectedNameFilter())) + 1;
  return result;
}

} // namespace

TMain::TMain(TCoreServices &core, QWidget *parent) : QMainWindow(parent), FCore(core) {
  setAttribute(Qt::WA_DeleteOnClose);
  resize(674, 467);
  setWindowTitle(kAppName);
  FFileDialog = [this](QWidget *, const TFileDialogRequest &req) {
    return ShowQtFileDialog(FCore, this, req);
  };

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
  // The menus come first: the tool bar takes its actions from them.
  BuildMenus();
  ToolBar1 = new TCommandToolBar(*FMenus, kToolBar, DocumentCommands(), client);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setWindowTitle("EditTools");
  clientLayout->addWidget(ToolBar1);
  LNPaintBox = new TLineNumberPane(MainEdit->Edit(), client);
  LNPaintBox->hide();
  editRow->addWidget(LNPaintBox);
  editRow->addWidget(MainEdit, 1);
  clientLayout->addLayout(editRow, 1);
  wfInfoCore1 = new TwfInfoCore(client);
  wfInfoCore1->setObjectName("wfInfoCore1");
  wfInfoCore1->CCTextColor = RGB(68, 34, 0);
  wfInfoCore1->OnClickLabel = [this](TwfInfoCore *, PMesDt mes) {
    RunTelling(FCore, [&] { FCore.Tell(mes->Label->text().toStdString()); });
  };
  LoadBar = new TLoadProgressBar(client);
  LoadBar->OnCancel = [this] { CancelLoad(); };
  clientLayout->addWidget(LoadBar);
  clientLayout->addWidget(wfInfoCore1);
  splitter->addWidget(client);
  RightPanel = new TSideBar(FCore, splitter);
  splitter->addWidget(RightPanel);
  Memo = new TMemoPage(FCore);
  MemoEdit = Memo->MemoEdit;
  RightPanel->SetPageContent(TSideBar::MemoPage, Memo);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  splitter->setSizes({470, 200});
  setCentralWidget(splitter);

  SetUpEditor();
  MainEdit->SetPopupMenu(FMenus->Popup());
  WireCommandStates();
  KakomiKeys = new TKakomiKeys(
      MainEdit, [this] { return FCore.Cnf().KakomiInterval; },
      [this] { return Edit().Composing(); }, [this] { RunTelling(FCore, [&] { ShowTagList(); }); });
  FStatusPanels = std::make_unique<TStatusPanels>(statusBar());
  AboutBar = new TCommandToolBar(*FMenus, kAboutBar, DocumentCommands(), statusBar());
  AboutBar->setObjectName("ToolBar3");
  AboutBar->setFixedSize(20 + 8, 16 + 6);
  statusBar()->insertWidget(0, AboutBar);
  SetStatusText(TStatusPanels::InputMode, Q(Edit().InsertMode() ? "挿入" : "上書"));
  SetUpViewRooms();

  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
    if (now && now != MainMenu && isAncestorOf(now)) FLastControl = now;
  });

  FDropDst = new TDropDst(this);
  FDropDst->SetControl(this);
  FDropDst->OnFileDrop = [this](TDropDst *, const std::vector<std::string> &files, int, int) {
    bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    RunTelling(FCore, [&] { FilesDropped(files, ctrl); });
  };
  FDropDst->Loaded();

  const TTvlCnf &cnf = FCore.Cnf();
  FFolder = plat::WithSlash(cnf.fdir);
  SetJCodeIndex(cnf.DefJCT);
  SetRCodeIndex(cnf.DefRCT);
  FDialogFilters = DialogFilters();
  // The save settings are part of what a recovered document gets back.
  for (QComboBox *choice : {RightPanel->JCode, RightPanel->RCode})
    connect(choice, &QComboBox::currentIndexChanged, this, [this] {
      if (FJournal) FJournal->InfoChanged();
    });
}

TMain::~TMain() {
  // The loading thread measures and posts to this window: it ends first.
  if (FLoadJob) FLoadJob->Abandon();
  FAfterLoad.clear();
  FlushMemo();
  // The editor outlives this object's members: it stops calling them now.
  FEditorLinks.clear();
  if (FFind) FFind->Detach();
  FJournal.reset(); // the document is closed: nothing is left to recover
  FCore.MainDestroyed(this);
}

ZIvoVodu &TMain::Edit() {
  return MainEdit->Edit();
}

void TMain::ShowTagList() {
  FCore.ShowTagList(*this);
}

QPoint TMain::GetZahyo() const {
  const plat::TPoint below = KakomiListPoint(MainEdit->Edit());
  return MainEdit->viewport()->mapToGlobal(QPoint(below.x, below.y));
}

// ---- construction ---------------------------------------------------------

void TMain::SetUpEditor() {
  ZIvoVodu &e = Edit();
  FFind = std::make_unique<TMainFind>(*this, FCore);
  FFind->Attach(e);
  ApplyEditorLook(e, MainEditLook);

  FEditorLinks.push_back(
      e.OnChangeModify.Add([this](ZIvoVodu &, bool modified) { ModifiedChanged(modified); }));
  // Unsaved work goes to a recovery journal as it is typed.
  FJournal =
      std::make_unique<TDocJournal>(e, FCore.RecoveryDir(), [this] { return RecoveryInfo(); });
  FEditorLinks.push_back(e.OnTextChanged.Add([this](ZIvoVodu &, const TTextEdit &edit) {
    FJournal->TextChanged(edit);
    TellJournalError();
  }));
  FEditorLinks.push_back(
      e.OnChangeInsMode.Add([this](ZIvoVodu &, bool ins) { InsModeChanged(ins); }));
}

void TMain::BuildMenus() {
  FMenus = std::make_unique<TMainMenus>(*this, FCore);
  MainMenu = FMenus->Bar();
  setMenuBar(MainMenu);
  FActRevert = FMenus->Action(Q("復帰(&R)"));
}

// The commands' enabling follows MainEdit: cut and copy its selection, undo
// the modified flag, redo whether it can redo.
void TMain::WireCommandStates() {
  ZIvoVodu &e = Edit();
  FEditorLinks.push_back(e.OnSelectionChange.Add(
      [this](ZIvoVodu &sender) { FMenus->Follow(TCommandRule::Selection, sender.SelAvail()); }));
  FEditorLinks.push_back(e.OnChangeRedoMode.Add(
      [this](ZIvoVodu &, bool redo) { FMenus->Follow(TCommandRule::Redo, redo); }));
  MainEdit->OnPasteReplaced = [this](int replaced) { PastedWithLoss(replaced); };
  MemoEdit->OnPasteReplaced = [this](int replaced) { PastedWithLoss(replaced); };
}

// Characters the Shift-JIS text cannot hold became "?": said, never silent.
void TMain::PastedWithLoss(int replaced) {
  wfInfoCore1->Add("貼り付けた文字列のうちShift-JISで表せない" + std::to_string(replaced) +
                       "文字を「?」に置き換えました",
                   3000, false, 0);
}

// ---- side bar and status bar -------------------------------------------------

void TMain::SetJCodeIndex(int index) {
  RightPanel->SetJCodeIndex(index);
}
int TMain::JCodeIndex() const {
  return RightPanel->JCodeIndex();
}

void TMain::SetRCodeIndex(int index) {
  RightPanel->SetRCodeIndex(index);
}
int TMain::RCodeIndex() const {
  return RightPanel->RCodeIndex();
}

void TMain::ShowRightPage(int index) {
  RightPanel->ShowPage(index);
}

void TMain::ChangeSBV() {
  // isHidden, not isVisible: the window itself may not be shown yet.
  bool show = RightPanel->isHidden();
  // The file is the reference: showing the tree reads it again.
  if (show) FCore.ReadT();
  RightPanel->setVisible(show);
  FMenus->Follow(TCommandRule::SideBarShown, show);
}

bool TMain::SideBarVisible() const {
  return !RightPanel->isHidden();
}

QWidget *TMain::TemplatePage() const {
  return RightPanel->Page(TSideBar::TemplatesPage);
}

void TMain::SetStatusText(int panel, const QString &text) {
  FStatusPanels->SetText(panel, text);
}

QString TMain::StatusText(int panel) const {
  return FStatusPanels->Text(panel);
}

QWidget *TMain::FocusedControl() const {
  QWidget *now = focusWidget();
  if (now && now != MainMenu) return now;
  return FLastControl;
}

bool TMain::EditorFocused() const {
  QWidget *control = FocusedControl();
  return control && (control == MainEdit || MainEdit->isAncestorOf(control));
}

void TMain::ModifiedChanged(bool modified) {
  if (FJournal) FJournal->ModifiedChanged(modified);
  FMenus->Follow(TCommandRule::Modified, Edit().Modified());
  SetStatusText(TStatusPanels::Modified, modified ? Q("変更あり") : QString());
}

void TMain::InsModeChanged(bool ins) {
  bool lock = FCore.Cnf().InsL;
  Edit().SetInsertMode(ins || lock);
  SetStatusText(TStatusPanels::InputMode, Q(ins || lock ? "通常入力" : "上書入力"));
}

void TMain::SetAcceptDrops(bool accept) {
  FDropDst->SetAcceptDrop(accept);
}

// ---- the status and view rooms: document information, line numbers, ruler ----

void TMain::SetUpViewRooms() {
  FRuler = std::make_unique<TRuler>();
  DocInfo = new TDocInfoPage;
  RightPanel->SetPageContent(TSideBar::InfoPage, DocInfo);
  connect(DocInfo, &TDocInfoPage::ScopeChosen, this,
          [this](int scope) { RunTelling(FCore, [&] { ScopeChosen(scope); }); });
  connect(RightPanel->Pages(), &QTabWidget::currentChanged, this, [this](int index) {
    if (index == TSideBar::InfoPage) RunTelling(FCore, [&] { UIP(); });
  });
  ZIvoVodu &e = Edit();
  FEditorLinks.push_back(e.OnSelectionChange.Add([this](ZIvoVodu &) { SelectionChanged(); }));
  FEditorLinks.push_back(e.OnChange.Add([this](ZIvoVodu &) {
    if (InfoPageShown()) UIP();
    DrawLineNumber();
  }));
  FEditorLinks.push_back(e.OnEnter.Add([this](ZIvoVodu &) { EditorEntered(); }));
  FEditorLinks.push_back(e.OnExit.Add([this](ZIvoVodu &) { EditorLeft(); }));
  FEditorLinks.push_back(
      e.OnKeyUP.Add([this](ZIvoVodu &, WORD &, TShiftState) { MoveRulerMarker(); }));
  FEditorLinks.push_back(e.OnUserDraw.Add([this](ZIvoVodu &sender, int c1, int c2, int x1, int) {
    DrawLineNumber();
    if (FCore.Cnf().ShowCN && sender.Canvas())
      FRuler->Draw(sender, *sender.Canvas(), c1, c2, x1, !ToolBarShown());
  }));
  // Rows repainted after a scroll or an edit: their numbers may have moved.
  FEditorLinks.push_back(
      e.OnUserClientDraw.Add([this](ZIvoVodu &, int, int, int, int) { DrawLineNumber(); }));
}

bool TMain::InfoPageShown() const {
  return RightPanel->Pages()->currentIndex() == TSideBar::InfoPage;
}

void TMain::UIP() {
  DocInfo->UIP(Edit());
}

void TMain::DrawLineNumber() {
  LNPaintBox->DrawLineNumber();
}

bool TMain::ToolBarShown() const {
  return ToolBar1 && !ToolBar1->isHidden();
}

void TMain::SelectionChanged() {
  if (InfoPageShown()) UIP();
  DrawLineNumber();
  MoveRulerMarker();
}

void TMain::EditorEntered() {
  SetStatusText(TStatusPanels::Hint, Q(ShiftHintText));
  if (InfoPageShown()) DocInfo->ShowDisplayPos(Edit());
}

// The focus went to another control of this window: the hint goes. When it
// went to another window (the enclosure pick list, a dialog), the window's
// deactivation decides.
void TMain::EditorLeft() {
  QWidget *now = QApplication::focusWidget();
  if (now && isAncestorOf(now)) SetStatusText(TStatusPanels::Hint, QString());
}

void TMain::ScopeChosen(int scope) {
  if (scope == TDocInfoPage::WholeText) wfInfoCore1->Add(kWholeTextNotice, 2000, false, 0);
  UIP();
}

// The marker is drawn with the ruler, inside the editor's paint pass: moving
// it repaints the strip at its old and its new place.
void TMain::MoveRulerMarker() {
  if (!FCore.Cnf().ShowCN) return;
  const int x = Edit().CaretX();
  if (x == FRuler->FRulerX) return;
  const plat::TRect was = FRuler->MarkerRect(FRuler->FRulerX);
  const plat::TRect now = FRuler->MarkerRect(x);
  MainEdit->InvalidateRect(was);
  MainEdit->InvalidateRect(now);
}

// ---- settings ----------------------------------------------------------------

QStringList TMain::DialogFilters() const {
  QString user = plat::SjisToQString(FCore.Cnf().FileExt);
  user.replace(';', ' ');
  return {Q("テキストファイル (*.txt)"), Q("ユーザー定義 (") + user + ")", Q("全てのファイル (*)")};
}

void TMain::DoUpdate() {
  const TTvlCnf &cnf = FCore.Cnf();
  FDialogFilters = DialogFilters();
  MainMenu->MenuDrawParam()->SetOwnerDraw(cnf.menugra);
  ZIvoVodu &e = Edit();
  e.AutoIndent = cnf.AutoIndent;
  e.SetShowCR(cnf.ShowCR);
  e.SetShowDblSpace(cnf.ShowDS);
  e.SetShowEOF(cnf.ShowEOF);
  e.SetShowTAB(cnf.ShowTab);
  e.ShowUnderLine = cnf.ShowUL;
  e.HorzScrollBar = !cnf.WordWrap;
  // The scroll bars belong to the window: the shell shows or hides them.
  MainEdit->RecreateWindow();
  e.SetWordWrap(cnf.WordWrap);
  e.SetColumn(cnf.Column);
  e.SetTabCount(cnf.TabCount);
  e.SetTopMargin(cnf.ShowCN ? 14 : 4);
  if (cnf.InsL) InsModeChanged(true);
  LNPaintBox->setVisible(cnf.ShowLN);
  ToolBar1->setVisible(cnf.VToolBar);
  statusBar()->setVisible(cnf.VStatusBar);
  SettingsPending = false;
  e.ApplySettings();
  e.UpdateScrollBars();
  e.UpdateCaret();
  MainEdit->viewport()->update();
  DrawLineNumber();
}

// ---- file names and dialogs --------------------------------------------------

void TMain::ChangeFileName(const std::string &name) {
  FFileName = name;
  if (!name.empty()) {
    FFolder = plat::FolderPart(name);
    FCore.Cnf().fdir = FFolder;
    setWindowTitle(Q(name + " on " + kAppName));
    FActRevert->setEnabled(true);
  } else {
    setWindowTitle(kAppName);
    FActRevert->setEnabled(false);
  }
  if (FJournal) FJournal->InfoChanged();
}

// ---- recovery of unsaved work ------------------------------------------------

TRecoveryInfo TMain::RecoveryInfo() const {
  return {FFileName, JCodeIndex(), RCodeIndex()};
}

// Said once per document, from the queue: the edit that found it is still
// under way.
void TMain::TellJournalError() {
  if (FJournalErrorShown) return;
  std::string error = FJournal->TakeError();
  if (error.empty()) return;
  FJournalErrorShown = true;
  QTimer::singleShot(0, this, [this, error] {
    FCore.Tell("復元用の記録を残せません（保存していない変更は異常終了で失われます）\r\n" + error);
  });
}

void TMain::RestoreRecovered(const TRecovered &recovered) {
  SetJCodeIndex(recovered.info.jcode);
  SetRCodeIndex(recovered.info.rcode);
  Edit().SetText(recovered.text);
  ChangeFileName(recovered.info.fileName);
  Edit().SetModified(true);
  FJournal->Start();
  FJournal->Flush();
}

std::string TMain::DialogFolder() const {
  return plat::WithSlash(plat::IsFolder(FFolder) ? FFolder : FCore.DesktopDir());
}

TFileDialogRequest TMain::OpenRequest() const {
  TFileDialogRequest req;
  req.kind = TFileDialogRequest::Open;
  req.title = "ファイルの選択 - 開く";
  req.nameFilters = FDialogFilters;
  req.filterIndex = FCore.Cnf().FIndex;
  req.initialFolder = DialogFolder();
  return req;
}

void TMain::SetFileDialog(TFileDialogFn fn) {
  FFileDialog = std::move(fn);
}

TFileDialogResult TMain::RunFileDialog(const TFileDialogRequest &request) {
  return FFileDialog(this, request);
}

void TMain::SetSFN() {
  if (!FFileName.empty()) {
    FSaveRequest.suggestedName = NamePart(FFileName);
    return;
  }
  std::string def = plat::SjisToUtf8(FCore.Cnf().DefFileName).text;
  std::string base = def, ext = ".txt";
  std::size_t dot = def.rfind('.');
  if (dot != std::string::npos && dot > 0) {
    base = def.substr(0, dot);
    ext = def.substr(dot);
  }
  FSaveRequest.defaultExt = ext.substr(1);
  const std::string folder = plat::WithSlash(FSaveRequest.initialFolder);
  for (long n = 1;; ++n) {
    std::string name = base + std::to_string(n) + ext;
    if (!plat::PathExists(folder + name)) {
      FSaveRequest.suggestedName = name;
      return;
    }
  }
}

// ---- saving ------------------------------------------------------------------

bool TMain::EditSaveToFile(const std::string &fileName) {
  const TSaveCode code{JCodeIndex(), RCodeIndex(), FUnconverted, FUtf8.pairs};
  if (!MaySaveLosingCharacters(fileName, CountUnwritable(Edit().Lines(), code))) return false;
  // Encoded from the rows piece by piece (a large document is not copied
  // whole, twice), replacing the file only once all of it is on the disk.
  std::string reason;
  bool inPlace = false;
  try {
    plat::AtomicFileWriter writer(fileName);
    WriteEncodedRows(Edit().Lines(), code, [&](std::string_view bytes) { writer.Write(bytes); });
    writer.Commit();
    inPlace = writer.WritesDirectly();
  } catch (const std::exception &e) {
    reason = plat::FailureReason(e);
  }
  bool ok = reason.empty();
  if (ok) {
    SavedTo(FUtf8, fileName);
    ChangeFileName(fileName);
    Edit().ClearUndo();
    if (inPlace) TellInPlaceSave(fileName);
  } else {
    TellSaveFailure(fileName, reason);
  }
  Edit().UpdateCaret();
  Edit().UpdateScrollBars();
  return ok;
}

// Once per document: its folder does not take a new file, so each save
// overwrites the file itself (behind a copy of the old content).
void TMain::TellInPlaceSave(const std::string &fileName) {
  if (FToldInPlaceSave) return;
  FToldInPlaceSave = true;
  FCore.Tell("\"" + fileName +
             "\"のフォルダには書き込めないため、ファイルを直接上書きしました\r\n"
             "安全な保存ができないフォルダです（元の内容は保存中だけキャッシュに控えます）");
}

// Saving over the UTF-8 file the document came from replaces there the
// characters the document could not hold, and bytes that are no character
// become U+FFFD in UTF-8: either only when the user agrees.
bool TMain::MaySaveLosingCharacters(const std::string &fileName, long unwritable) {
  const std::string name = NamePart(fileName);
  if (unwritable > 0) {
    const std::vector<std::string> choices(std::begin(UnwritableChoices),
                                           std::end(UnwritableChoices));
    if (FCore.Ask(UnwritableQuestion(name, unwritable), choices, 2) != 1) return false;
  }
  if (!AsksBeforeSaving(FUtf8, fileName, JCodeIndex())) return true;
  const std::vector<std::string> choices(std::begin(LostOnSaveChoices),
                                         std::end(LostOnSaveChoices));
  return FCore.Ask(LostOnSaveQuestion(name, FUtf8.lost), choices, 2) == 1;
}

void TMain::TellSaveFailure(const std::string &fileName, const std::string &reason) {
  FCore.Tell("\"" + fileName + "\"を保存できませんでした\r\n" + reason);
}

bool TMain::FileSave() {
  if (NamesFile(FFileName) && EditSaveToFile(FFileName)) return true;
  return NewSave();
}

bool TMain::NewSave() {
  FSaveRequest.kind = TFileDialogRequest::Save;
  FSaveRequest.title = "ファイルの選択 - 保存";
  FSaveRequest.nameFilters = FDialogFilters;
  FSaveRequest.filterIndex = FCore.Cnf().FIndex;
  FSaveRequest.initialFolder = DialogFolder();
  SetSFN();
  TFileDialogResult chosen = RunFileDialog(FSaveRequest);
  if (chosen.files.empty()) return false;
  const std::string &name = chosen.files.front();
  if (plat::PathExists(name)) return EditSaveToFile(name);
  bool ok = EditSaveToFile(name);
  FCore.Cnf().FIndex = chosen.filterIndex;
  return ok;
}

bool TMain::TryClose(bool offerNewWindow) {
  activateWindow();
  MainEdit->setFocus();
  if (!Edit().Modified()) return true;
  std::string what =
      FFileName.empty() ? std::string("編集中のファイル") : "\"" + NamePart(FFileName) + "\"";
  const std::vector<std::string> choices = {"保存して閉じる", "保存せずに閉じる",
                                            offerNewWindow ? "閉じずに新しくウインドウを使う"
                                                           : "キャンセル"};
  for (;;) {
    switch (FCore.Ask(what + "を閉じますか？又、保存しますか？", choices, 1)) {
    case 1:
      if (FileSave()) return true;
      break; // the save failed or was cancelled: ask again
    case 2:
      return true;
    default:
      return false;
    }
  }
}

void TMain::ResetDocument() {
  Edit().Clear();
}

void TMain::EmptyForReuse() {
  ResetDocument();
  FUnconverted = false;
  FUtf8 = {};
  ChangeFileName("");
}

// ---- commands ----------------------------------------------------------------

void TMain::CmdNew() {
  if (TryClose(true))
    EmptyForReuse();
  else
    FCore.CreateTMain("");
}

void TMain::CmdOpen() {
  if (TryClose(true)) {
    EmptyForReuse();
    FReuseWindow = true;
  }
  CmdOpenNewWindow();
}

void TMain::CmdNewWindow() {
  FCore.CreateTMain("");
}

void TMain::CmdOpenNewWindow() {
  TFileDialogResult chosen = RunFileDialog(OpenRequest());
  FCore.Cnf().FIndex = chosen.filterIndex;
  OpenChosenFiles(chosen.files);
}

void TMain::OpenChosenFiles(const std::vector<std::string> &files) {
  for (const std::string &file : files) {
    if (FReuseWindow) {
      FReuseWindow = false;
      EditLoad(file);
    } else {
      FCore.CreateTMain(file);
    }
  }
}

void TMain::CmdRevert() {
  if (!NamesFile(FFileName)) {
    FCore.Tell("ファイルが見つかりません");
    return;
  }
  if (FCore.Ask("保存されている状態に戻します", {"OK", "キャンセル"}, 2) == 1) EditLoad(FFileName);
}

void TMain::CmdSave() {
  FileSave();
}
void TMain::CmdSaveAs() {
  NewSave();
}
void TMain::CmdClose() {
  close();
}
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

void TMain::CmdDuplicate() {
  std::string text = Edit().SelText();
  if (TMain *copy = FCore.CreateTMain("")) copy->Edit().SetText(text);
}

void TMain::CmdInsertFromFile() {
  Edit().ClearSelection();
  TFileDialogResult chosen = RunFileDialog(OpenRequest());
  FCore.Cnf().FIndex = chosen.filterIndex;
  if (chosen.files.empty()) return;
  const std::string &file = chosen.files.front();
  std::string text;
  if (!ReadFileText(file, text)) {
    FCore.Tell(CannotOpenText(file));
    return;
  }
  text = LinesJoinedCrLf(text);
  Edit().SetSelText(text);
  Edit().SelectChars(-static_cast<int>(text.size()));
}

void TMain::FilesDropped(const std::vector<std::string> &files, bool ctrl) {
  if (!ctrl && TryClose(true)) {
    EmptyForReuse();
    FReuseWindow = true;
  }
  for (const std::string &file : files) {
    if (FReuseWindow) {
      FReuseWindow = false;
      EditLoad(file);
      wfInfoCore1->Add(kDropHint, 3000, true, 0);
    } else {
      FCore.CreateTMain(file);
      SetStatusText(TStatusPanels::Hint, Q(kCtrlDropNotice));
    }
  }
}

// ---- window events -----------------------------------------------------------

void TMain::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  RunTelling(FCore, [&] {
    if (!isActiveWindow()) {
      // What was typed in the memo is on the disk before another window
      // copies it.
      FlushMemo();
      SetStatusText(TStatusPanels::Hint, QString());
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
  if (EditorFocused()) SetStatusText(TStatusPanels::Hint, Q(ShiftHintText));
}

// Uninstalling removes the settings folder: the memo goes with it.
void TMain::FlushMemo() {
  if (!FCore.Uninstalling()) RunTelling(FCore, [&] { Memo->Flush(); });
}

void TMain::UpdateMemo(TMain *previous) {
  const std::vector<TMain *> &list = FCore.MainList();
  const bool known = std::find(list.begin(), list.end(), previous) != list.end();
  if (list.size() > 1 && previous && known) {
    previous->Memo->Flush();
    Memo->SetText(previous->Memo->Text());
    return;
  }
  Memo->LoadFromFile();
}

void TMain::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  MainEdit->setFocus();
  RunTelling(FCore, [&] {
    if (InfoPageShown()) UIP();
    DrawLineNumber();
  });
}

void TMain::closeEvent(QCloseEvent *event) {
  bool allow = false;
  RunTelling(FCore, [&] { allow = FCore.Uninstalling() || TryClose(false); });
  if (!allow) {
    event->ignore();
    return;
  }
  CancelLoad(); // the thread stops at its next piece; the window waits for it when it goes
  FlushMemo();
  if (!FCore.Uninstalling()) RunTelling(FCore, [&] { FCore.SaveSettings(); });
  FCore.MainClosed(this);
  event->accept();
}
