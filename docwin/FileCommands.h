// The document window's file commands: new, open, new in a new window, open
// in a new window, revert, save, save as, duplicate to a new window, insert
// from a file, and files dropped on the window (the drop target DropDst1).
// The document does the saving, reverting and emptying itself; this room
// runs the file dialogs, decides which window a file opens in (the reuse
// mark FReuseWindow) and answers the document's save as with the dialog
// "ファイルの選択 - 保存".
#pragma once

#include "model/Document.h"

#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class TCoreServices;
class TDropDst;
class TMain;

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

class TFileCommands {
public:
  TFileCommands(TMain &main, TCoreServices &core);

  void New();
  void Open();
  void NewWindow();
  void OpenNewWindow();
  void Revert();
  void Save();
  void SaveAs();
  void Duplicate();
  void InsertFromFile();
  // Files dropped on the window; `ctrl` is the Ctrl key's state at the drop.
  void FilesDropped(const std::vector<std::string> &files, bool ctrl);
  void SetAcceptDrops(bool accept);

  // The next file opened from this window loads here instead of a new one.
  bool FReuseWindow = false;

  // The file dialog in use (a real QFileDialog by default).
  void SetFileDialog(TFileDialogFn fn);
  // The dialogs' filters follow the settings (FileExt); DoUpdate calls it.
  void UpdateFilters();
  // The document's save as: the save dialog, from what it asks for.
  TSaveAsChoice ChooseSaveFile(const TSaveAsRequest &request);

private:
  void EmptyForReuse();
  void OpenChosenFiles(const std::vector<std::string> &files);
  TFileDialogRequest OpenRequest() const;

  TMain &FMain;
  TCoreServices &FCore;
  TFileDialogFn FFileDialog;
  QStringList FDialogFilters;
  std::string FSaveExt; // the save dialog's default extension
  TDropDst *FDropDst = nullptr;
};
