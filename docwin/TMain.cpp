#include "docwin/TMain.h"

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/DocCodec.h"
#include "docwin/FileText.h"
#include "editor/SonEdit.h"
#include "jtext/jconvert.h"
#include "plat/CodePage.h"
#include "plat/FileIO.h"
#include "plat/qt/QtStrings.h"
#include "ui/DialogSeam.h"
#include "ui/DrawMenus.h"
#include "ui/DropDst.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>
#include <exception>
#include <sys/stat.h>

namespace {

const char kAppName[] = "Torvel";
const char kDropHint[] = "ヒント：Ctrlキーを押しながらドロップすれば新しいウインドウに開きます";
const char kCtrlDropNotice[] =
    "ドロップしたウインドウに開く場合はCtrlキーを押さずにドロップしてください";

QString Q(const std::string &utf8) {
  return plat::Utf8ToQString(utf8);
}

bool IsFolder(const std::string &path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string &path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// An existing file that is not a folder.
bool NamesFile(const std::string &path) {
  return Exists(path) && !IsFolder(path);
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

std::string FolderPart(const std::string &path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

TFileDialogResult ShowQtFileDialog(TCoreServices &core, TMain *owner,
                                   const TFileDialogRequest &req) {
  QFileDialog dlg(owner, Q(req.title), Q(req.initialFolder));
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
  MainEdit = new TSonEditWidget(client);
  MainEdit->setObjectName("MainEdit");
  clientLayout->addWidget(MainEdit, 1);
  wfInfoCore1 = new TwfInfoCore(client);
  wfInfoCore1->setObjectName("wfInfoCore1");
  wfInfoCore1->CCTextColor = RGB(68, 34, 0);
  wfInfoCore1->OnClickLabel = [this](TwfInfoCore *, PMesDt mes) {
    Guard([&] { FCore.Tell(mes->Label->text().toStdString()); });
  };
  clientLayout->addWidget(wfInfoCore1);
  splitter->addWidget(client);
  BuildRightPanel();
  splitter->addWidget(RightPanel);
  splitter->setStretchFactor(0, 1);
  splitter->setStretchFactor(1, 0);
  splitter->setSizes({470, 200});
  setCentralWidget(splitter);

  SetUpEditor();
  BuildMenus();
  BuildStatusBar();

  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
    if (now && now != MainMenu && isAncestorOf(now)) FLastControl = now;
  });

  FDropDst = new TDropDst(this);
  FDropDst->SetControl(this);
  FDropDst->OnFileDrop = [this](TDropDst *, const std::vector<std::string> &files, int, int) {
    bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    Guard([&] { FilesDropped(files, ctrl); });
  };
  FDropDst->Loaded();

  const TTvlCnf &cnf = FCore.Cnf();
  FFolder = WithSlash(cnf.fdir);
  SetJCodeIndex(cnf.DefJCT);
  SetRCodeIndex(cnf.DefRCT);
  FDialogFilters = DialogFilters();
}

TMain::~TMain() {
  ZIvoVodu &e = Edit();
  e.OnChangeModify = nullptr;
  e.OnChangeInsMode = nullptr;
  FCore.MainDestroyed(this);
}

ZIvoVodu &TMain::Edit() {
  return MainEdit->Edit();
}

template <class F> void TMain::Guard(F &&f) {
  RunReporting(f, [this](const std::string &text) { FCore.Tell(text); });
}

// ---- construction ---------------------------------------------------------

void TMain::SetUpEditor() {
  ZIvoVodu &e = Edit();
  e.Font.Name = "FixedSys";
  e.Font.Size = 9; // 12 pixels at 96 dots per inch
  e.Font.Color = clBlack;
  e.SetBorderStyle(TBorderStyle::bsNone);
  e.SetTopMargin(4);
  e.SetLeftMargin(4);
  e.CaretScrollFix = true;
  e.SetCREOFcolor(clGray);
  e.SetShowCR(true);
  e.SetShowDblSpace(true);
  e.SetShowEOF(false);
  e.SetShowTAB(false);
  e.ShowUnderLine = true;
  e.HorzScrollBar = false;
  e.VertScrollBar = true;
  e.SetWordWrap(true);
  e.SetAutoWrap(true);
  e.SetColumn(90);
  e.SetTabCount(6);
  e.SetLineSpace(0);
  e.Inyostr = ">";
  e.SetURLColor(clBlack);
  e.SetInyoColor(clBlack);
  e.SetUlineColor(clGray);
  e.SetUndoBuf(1015808);
  e.ApplySettings();

  TBoolEvent previousModify = std::move(e.OnChangeModify);
  e.OnChangeModify = [this, previousModify](ZIvoVodu &sender, bool modified) {
    if (previousModify) previousModify(sender, modified);
    ModifiedChanged(modified);
  };
  TBoolEvent previousIns = std::move(e.OnChangeInsMode);
  e.OnChangeInsMode = [this, previousIns](ZIvoVodu &sender, bool ins) {
    if (previousIns) previousIns(sender, ins);
    InsModeChanged(ins);
  };
}

QAction *TMain::AddCommand(QMenu *menu, const char *caption, const QKeySequence &shortcut,
                           const char *hint, void (TMain::*command)()) {
  QAction *action = menu->addAction(Q(caption));
  action->setShortcut(shortcut);
  std::string hintText = hint;
  connect(action, &QAction::hovered, this,
          [this, hintText] { Guard([&] { FCore.SubstituteHint(hintText); }); });
  connect(action, &QAction::triggered, this,
          [this, command] { Guard([&] { (this->*command)(); }); });
  return action;
}

// A closed menu leaves no hint behind, so the panel goes back to what it
// shows without one.
void TMain::WatchMenuHints(QMenu *menu) {
  connect(menu, &QMenu::aboutToHide, this, [this] { Guard([&] { FCore.SubstituteHint({}); }); });
}

void TMain::BuildMenus() {
  MainMenu = new TDrawMainMenu(this);
  MainMenu->setObjectName("MainMenu");
  ApplyDocumentMenuLook(*MainMenu->MenuDrawParam());
  setMenuBar(MainMenu);
  QMenu *file = MainMenu->AddDrawMenu(Q("ファイル(&F)"));
  WatchMenuHints(file);
  AddCommand(file, "新規(&N)", QKeySequence("Ctrl+N"), "新しく文書を作ります", &TMain::CmdNew);
  AddCommand(file, "開く(&O)..", QKeySequence("Ctrl+O"), "保存した文書を開きます", &TMain::CmdOpen);
  AddCommand(file, "新しい窓に新規(&M)", QKeySequence("Ctrl+Shift+N"),
             "新しくウインドウを開いて新しい文書を作ります", &TMain::CmdNewWindow);
  AddCommand(file, "新しい窓に開く(&R)..", QKeySequence("Ctrl+Shift+O"),
             "保存した文書を新しいウインドウに開きます", &TMain::CmdOpenNewWindow);
  FActRevert = AddCommand(file, "復帰(&R)", QKeySequence(), "文書を保存されている状態に戻します",
                          &TMain::CmdRevert);
  FActRevert->setEnabled(false);
  file->addSeparator();
  AddCommand(file, "上書き保存(&S)", QKeySequence("Ctrl+S"), "作った文書を保存します",
             &TMain::CmdSave);
  AddCommand(file, "名前を付けて保存(&T)..", QKeySequence("Ctrl+Shift+S"),
             "新しいファイルや他のファイルに文書を保存します", &TMain::CmdSaveAs);
  file->addSeparator();
  AddCommand(file, "閉じる(&W)", QKeySequence(), "このウインドウを閉じます", &TMain::CmdClose);

  QMenu *edit = MainMenu->AddDrawMenu(Q("編集(&E)"));
  WatchMenuHints(edit);
  FActUndo = AddCommand(edit, "元に戻す(&U)", QKeySequence("Ctrl+Z"), "直前の動作を取り消します",
                        &TMain::CmdUndo);
  FActUndo->setEnabled(false);
  edit->addSeparator();
  AddCommand(edit, "新規に複製(&W)", QKeySequence(),
             "新しいウインドウを開き現在選択されている文字列を貼り付けます", &TMain::CmdDuplicate);
  AddCommand(edit, "ファイルから挿入(&F)..", QKeySequence(), "カーソルの位置に他の文書を挿入します",
             &TMain::CmdInsertFromFile);
}

void TMain::BuildRightPanel() {
  RightPanel = new QWidget;
  RightPanel->setObjectName("RightPanel");
  RightPanel->setMinimumWidth(150);
  auto *layout = new QVBoxLayout(RightPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  RightPages = new QTabWidget(RightPanel);
  RightPages->setObjectName("RightPages");
  RightPages->setTabPosition(QTabWidget::West);
  RightPages->setUsesScrollButtons(false);
  layout->addWidget(RightPages);
  for (const char *caption : {"テンプレート", "メモ帳", "文書情報"}) {
    auto *page = new QWidget;
    (new QVBoxLayout(page))->setContentsMargins(0, 0, 0, 0);
    RightPages->addTab(page, Q(caption));
  }

  auto *save = new QWidget;
  auto *form = new QFormLayout(save);
  JCode = new QComboBox(save);
  JCode->setObjectName("JCode");
  for (const char *item : {"デフォルト", "Shift-JIS", "EUC-JP"})
    JCode->addItem(Q(item));
  RCode = new QComboBox(save);
  RCode->setObjectName("RCode");
  for (const char *item : {"デフォルト", "CR+LF", "LF", "CR"})
    RCode->addItem(Q(item));
  form->addRow(Q("文字コード"), JCode);
  form->addRow(Q("改行コード"), RCode);
  RightPages->addTab(save, Q("保存設定"));

  // Only a choice by the user snaps "デフォルト" to the default setting:
  // activated is not emitted when the index is set from code.
  connect(JCode, &QComboBox::activated, this, [this](int index) {
    if (index == jciDefault) SetJCodeIndex(FCore.Cnf().DefJCT);
  });
  connect(RCode, &QComboBox::activated, this, [this](int index) {
    if (index == rciDefault) SetRCodeIndex(FCore.Cnf().DefRCT);
  });
}

void TMain::BuildStatusBar() {
  QStatusBar *bar = statusBar();
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(false);
  const int widths[] = {0, -1, 60, 0, 60, 16};
  for (int width : widths) {
    auto *panel = new QLabel(bar);
    // Hints quote the clipboard and the selection: never read as markup.
    panel->setTextFormat(Qt::PlainText);
    if (width >= 0) panel->setFixedWidth(width);
    bar->addWidget(panel, width < 0 ? 1 : 0);
    FPanels.push_back(panel);
  }
  SetStatusText(4, Q(Edit().InsertMode() ? "挿入" : "上書"));
}

// ---- side bar and status bar -------------------------------------------------

void TMain::SetJCodeIndex(int index) {
  JCode->setCurrentIndex(index >= 0 && index < JCode->count() ? index : jciDefault);
}
int TMain::JCodeIndex() const {
  return std::max(0, JCode->currentIndex());
}

void TMain::SetRCodeIndex(int index) {
  RCode->setCurrentIndex(index >= 0 && index < RCode->count() ? index : rciDefault);
}
int TMain::RCodeIndex() const {
  return std::max(0, RCode->currentIndex());
}

void TMain::ShowRightPage(int index) {
  RightPages->setCurrentIndex(index);
}

void TMain::ChangeSBV() {
  // isHidden, not isVisible: the window itself may not be shown yet.
  bool show = RightPanel->isHidden();
  // The file is the reference: showing the tree reads it again.
  if (show) FCore.ReadT();
  RightPanel->setVisible(show);
}

bool TMain::SideBarVisible() const {
  return !RightPanel->isHidden();
}

QWidget *TMain::TemplatePage() const {
  return RightPages->widget(0);
}

void TMain::SetStatusText(int panel, const QString &text) {
  if (panel >= 0 && panel < static_cast<int>(FPanels.size())) FPanels[panel]->setText(text);
}

QString TMain::StatusText(int panel) const {
  if (panel >= 0 && panel < static_cast<int>(FPanels.size())) return FPanels[panel]->text();
  return {};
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
  if (FActUndo) FActUndo->setEnabled(Edit().Modified());
  SetStatusText(2, modified ? Q("変更あり") : QString());
}

void TMain::InsModeChanged(bool ins) {
  bool lock = FCore.Cnf().InsL;
  Edit().SetInsertMode(ins || lock);
  SetStatusText(4, Q(ins || lock ? "通常入力" : "上書入力"));
}

void TMain::SetAcceptDrops(bool accept) {
  FDropDst->SetAcceptDrop(accept);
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
  e.SetWordWrap(cnf.WordWrap);
  e.SetColumn(cnf.Column);
  e.SetTabCount(cnf.TabCount);
  e.SetTopMargin(cnf.ShowCN ? 14 : 4);
  if (cnf.InsL) InsModeChanged(true);
  statusBar()->setVisible(cnf.VStatusBar);
  SettingsPending = false;
  e.ApplySettings();
  e.UpdateScrollBars();
  e.UpdateCaret();
}

// ---- file names and dialogs --------------------------------------------------

void TMain::ChangeFileName(const std::string &name) {
  FFileName = name;
  if (!name.empty()) {
    FFolder = FolderPart(name);
    FCore.Cnf().fdir = FFolder;
    setWindowTitle(Q(name + " on " + kAppName));
    FActRevert->setEnabled(true);
  } else {
    setWindowTitle(kAppName);
    FActRevert->setEnabled(false);
  }
}

std::string TMain::DialogFolder() const {
  return WithSlash(IsFolder(FFolder) ? FFolder : FCore.DesktopDir());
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
  const std::string folder = WithSlash(FSaveRequest.initialFolder);
  for (long n = 1;; ++n) {
    std::string name = base + std::to_string(n) + ext;
    if (!Exists(folder + name)) {
      FSaveRequest.suggestedName = name;
      return;
    }
  }
}

// ---- loading and saving ------------------------------------------------------

void TMain::EditLoad(const std::string &fileName) {
  ZIvoVodu &hidden = FCore.FileEditor();
  // A pipe or device would block the window or never end: only regular files.
  if (plat::CheckRegularFile(fileName) != 0 || !hidden.LoadFromFile(fileName)) {
    hidden.Clear();
    FCore.Tell("\"" + fileName + "\"が開けません");
    return;
  }
  std::string text = hidden.GetText();
  hidden.Clear();

  const TTvlCnf &cnf = FCore.Cnf();
  TCodeSettings settings{cnf.DefJCT, cnf.DefRCT, cnf.RforJ, cnf.Dialog};
  TLoadedText loaded = DecodeForEditing(
      std::move(text), settings,
      [this](const std::string &q, const std::vector<std::string> &c, int d) {
        return FCore.Ask(q, c, d);
      },
      [this](const std::string &t) { FCore.Tell(t); });
  SetJCodeIndex(loaded.JCode);
  FUnconverted = loaded.unconverted;

  int lineEnd = leNone;
  try {
    lineEnd = FileLineEnd(fileName);
  } catch (const std::exception &e) {
    FCore.Tell(e.what());
  }
  SetRCodeIndex(DecideRCode(lineEnd, loaded.JCode, RCodeIndex(), settings));

  Edit().SetText(loaded.text);
  ChangeFileName(fileName);
  Edit().ClearUndo();
}

bool TMain::EditSaveToFile(const std::string &fileName) {
  std::string bytes = EncodeForSaving(Edit().GetText(), JCodeIndex(), RCodeIndex(), FUnconverted);
  // Written as they stand, replacing the file only once all of it is on the
  // disk. (Through the hidden editor's rows a text ending in a lone CR, or
  // starting with a NUL byte, would not come out as it went in.)
  std::string reason;
  try {
    plat::WriteFileAtomically(fileName, bytes);
  } catch (const plat::FileError &e) {
    reason = std::strerror(e.Errno);
  } catch (const std::exception &e) {
    reason = e.what();
  }
  bool ok = reason.empty();
  if (ok) {
    ChangeFileName(fileName);
    Edit().ClearUndo();
  } else {
    TellSaveFailure(fileName, reason);
  }
  Edit().UpdateCaret();
  Edit().UpdateScrollBars();
  return ok;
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
  if (Exists(name)) return EditSaveToFile(name);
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
void TMain::CmdUndo() {
  Edit().Undo();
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
    FCore.Tell("\"" + file + "\"が開けません");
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
      SetStatusText(1, Q(kCtrlDropNotice));
    }
  }
}

// ---- window events -----------------------------------------------------------

void TMain::changeEvent(QEvent *event) {
  QMainWindow::changeEvent(event);
  if (event->type() != QEvent::ActivationChange) return;
  Guard([&] {
    if (!isActiveWindow()) {
      SetStatusText(1, QString());
      return;
    }
    FCore.MainActivated(this);
    if (SettingsPending) DoUpdate();
    // The focus itself follows the activation: the window's focused control
    // is already known.
    if (EditorFocused()) SetStatusText(1, Q(ShiftHintText));
  });
}

void TMain::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  MainEdit->setFocus();
}

void TMain::closeEvent(QCloseEvent *event) {
  bool allow = false;
  Guard([&] { allow = FCore.Uninstalling() || TryClose(false); });
  if (!allow) {
    event->ignore();
    return;
  }
  if (!FCore.Uninstalling()) Guard([&] { FCore.SaveSettings(); });
  FCore.MainClosed(this);
  event->accept();
}
