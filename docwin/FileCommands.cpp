/*
 * Runs the file commands of a document window and decides where a file goes: into this window or a
 * new one. A command that wants this window first asks whether its text may be closed, then
 * empties it and sets the reuse mark; the first file to arrive uses up the mark, and the others
 * get windows of their own. File names come from a replaceable dialog function or from a drop.
 * Saving and reverting are handed to the document, which comes back here for a name.
 */
#include "docwin/FileCommands.h"

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/FileDialogFit.h"
#include "docwin/StatusPanels.h"
#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "model/FileText.h"
#include "plat/CodePage.h"
#include "plat/qt/QtStrings.h"
#include "ui/DropDst.h"
#include "ui/wfInfoCore.h"

#include <QFileDialog>
#include <QGuiApplication>

#include <algorithm>

namespace {

const char kDropHint[] = "ヒント：Ctrlキーを押しながらドロップすれば新しいウインドウに開きます";
const char kCtrlDropNotice[] =
    "ドロップしたウインドウに開く場合はCtrlキーを押さずにドロップしてください";

TFileDialogResult ShowQtFileDialog(TCoreServices &core, TMain *owner,
                                   const TFileDialogRequest &req) {
  QFileDialog dlg(owner, plat::Utf8ToQString(req.title), plat::Utf8ToQString(req.initialFolder));
  // Qt's own dialog: translated like the program, centred over its window.
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setNameFilters(req.nameFilters);
  // The remembered index is brought into the list: with three filters 0 becomes 1 and 7 becomes 3.
  // The inner max keeps the upper bound at 1 for an empty list, since std::clamp needs bounds in
  // order.
  int index = std::clamp(req.filterIndex, 1, std::max<int>(1, req.nameFilters.size()));
  if (!req.nameFilters.isEmpty()) dlg.selectNameFilter(req.nameFilters[index - 1]);
  if (req.kind == TFileDialogRequest::Open) {
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFiles);
  } else {
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(plat::Utf8ToQString(req.defaultExt));
    dlg.selectFile(plat::Utf8ToQString(req.suggestedName));
  }
  FitFileDialogColumns(dlg);
  TFileDialogResult result;
  // Only an accepted dialog fills the list; left empty, it tells the callers of a cancel.
  if (core.ShowModalFor(&dlg, owner) == QDialog::Accepted)
    for (const QString &f : dlg.selectedFiles())
      result.files.push_back(f.toStdString());
  // A filter that is not found gives -1, which max lifts to 0, so the result is at least 1.
  result.filterIndex = std::max<int>(0, dlg.nameFilters().indexOf(dlg.selectedNameFilter())) + 1;
  return result;
}

QStringList DialogFilters(const TTvlCnf &cnf) {
  QString user = plat::SjisToQString(cnf.FileExt);
  // Qt separates the patterns of one filter by blanks: "*.c;*.h" becomes "*.c *.h" inside the
  // brackets.
  user.replace(';', ' ');
  return {plat::Utf8ToQString("テキストファイル (*.txt)"),
          plat::Utf8ToQString("ユーザー定義 (") + user + ")",
          plat::Utf8ToQString("全てのファイル (*)")};
}

} // namespace

TFileCommands::TFileCommands(TMain &main, TCoreServices &core)
    : FMain(main), FCore(core), FDialogFilters(DialogFilters(core.Cnf())) {
  FFileDialog = [this](QWidget *, const TFileDialogRequest &req) {
    return ShowQtFileDialog(FCore, &FMain, req);
  };
  FDropDst = new TDropDst(&main);
  FDropDst->SetControl(&main);
  FDropDst->OnFileDrop = [this](TDropDst *, const std::vector<std::string> &files, int, int) {
    // Asks for the keys as they are now. The modifiers Qt remembers come from this program's own
    // events, and during a drag from another program those can be out of date.
    bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    RunTelling(FCore, [&] { FilesDropped(files, ctrl); });
  };
  FDropDst->Loaded();
}

void TFileCommands::SetAcceptDrops(bool accept) {
  FDropDst->SetAcceptDrop(accept);
}

void TFileCommands::SetFileDialog(TFileDialogFn fn) {
  FFileDialog = std::move(fn);
}

void TFileCommands::UpdateFilters() {
  FDialogFilters = DialogFilters(FCore.Cnf());
}

TFileDialogRequest TFileCommands::OpenRequest() const {
  TFileDialogRequest req;
  req.kind = TFileDialogRequest::Open;
  req.title = "ファイルの選択 - 開く";
  req.nameFilters = FDialogFilters;
  req.filterIndex = FCore.Cnf().FIndex;
  req.initialFolder = FMain.Document().DialogFolder();
  return req;
}

TSaveAsChoice TFileCommands::ChooseSaveFile(const TSaveAsRequest &request) {
  TFileDialogRequest req;
  req.kind = TFileDialogRequest::Save;
  req.title = "ファイルの選択 - 保存";
  req.nameFilters = FDialogFilters;
  req.filterIndex = request.filterIndex;
  req.initialFolder = request.initialFolder;
  req.suggestedName = request.suggestedName;
  // The dialog keeps its default extension until a new one is given (a
  // named document gives none).
  if (!request.defaultExt.empty()) FSaveExt = request.defaultExt;
  req.defaultExt = FSaveExt;
  const TFileDialogResult chosen = FFileDialog(&FMain, req);
  if (chosen.files.empty()) return {{}, chosen.filterIndex};
  return {chosen.files.front(), chosen.filterIndex};
}

void TFileCommands::EmptyForReuse() {
  FMain.Document().Empty();
}

// When the text may not be closed it stays untouched here, and the empty document gets a window of
// its own.
void TFileCommands::New() {
  if (FMain.TryClose(true))
    EmptyForReuse();
  else
    FCore.CreateTMain("");
}

// The window is emptied before the dialog is shown. After a cancel it stays empty and the mark
// stays set, so the next file opened from here still loads into it.
void TFileCommands::Open() {
  if (FMain.TryClose(true)) {
    EmptyForReuse();
    FReuseWindow = true;
  }
  OpenNewWindow();
}

void TFileCommands::NewWindow() {
  FCore.CreateTMain("");
}

void TFileCommands::OpenNewWindow() {
  TFileDialogResult chosen = FFileDialog(&FMain, OpenRequest());
  // The filter is remembered after a cancel too, since the dialog reports it either way.
  FCore.Cnf().FIndex = chosen.filterIndex;
  OpenChosenFiles(chosen.files);
}

// With the mark set and three files, the first loads here and the other two get new windows.
void TFileCommands::OpenChosenFiles(const std::vector<std::string> &files) {
  for (const std::string &file : files) {
    if (FReuseWindow) {
      // Cleared before the load, so that a load that fails by an exception does not leave the mark
      // behind.
      FReuseWindow = false;
      FMain.EditLoad(file);
    } else {
      FCore.CreateTMain(file);
    }
  }
}

void TFileCommands::Revert() {
  FMain.Document().Revert();
}

void TFileCommands::Save() {
  FMain.Document().FileSave();
}

void TFileCommands::SaveAs() {
  FMain.Document().NewSave();
}

void TFileCommands::Duplicate() {
  // The text is taken before the new window exists; a window that could not be made is passed
  // over.
  std::string text = FMain.Edit().SelText();
  if (TMain *copy = FCore.CreateTMain("")) copy->Edit().SetText(text);
}

void TFileCommands::InsertFromFile() {
  ZIvoVodu &edit = FMain.Edit();
  // Done before the dialog, so it holds after a cancel or a failed read as well.
  edit.ClearSelection();
  TFileDialogResult chosen = FFileDialog(&FMain, OpenRequest());
  FCore.Cnf().FIndex = chosen.filterIndex;
  if (chosen.files.empty()) return;
  // The open dialog lets the user pick several files, but only the first is inserted.
  const std::string &file = chosen.files.front();
  std::string text;
  if (!ReadFileText(file, text)) {
    FCore.Tell(CannotOpenText(file));
    return;
  }
  text = LinesJoinedCrLf(text);
  edit.SetSelText(text);
  // The count is that of the joined text, the one really inserted, and not of the file's bytes.
  // Being negative, it reaches back from the caret, so the inserted text ends up selected.
  edit.SelectChars(-static_cast<int>(text.size()));
}

void TFileCommands::FilesDropped(const std::vector<std::string> &files, bool ctrl) {
  // With Ctrl down the condition ends at once, and the user is not asked about closing this
  // window's text.
  if (!ctrl && FMain.TryClose(true)) {
    EmptyForReuse();
    FReuseWindow = true;
  }
  for (const std::string &file : files) {
    if (FReuseWindow) {
      FReuseWindow = false;
      FMain.EditLoad(file);
      FMain.Parts().wfInfoCore1->Add(kDropHint, 3000, true, 0);
    } else {
      // Reached with Ctrl, after a refused close, and for the second and later files of a drop.
      FCore.CreateTMain(file);
      FMain.StatusPanels().ShowHint(kCtrlDropNotice);
    }
  }
}
