// TFileSearchDialog: "ファイルから検索", searching the files of a folder for
// a text, one window for the whole process (made on first use, then shown
// and hidden). The search text, the folder, a file-name filter ("*.txt;*.c")
// and the options (subfolders, regular expression, case) start a search that
// runs on threads of its own (model/FileSearchJob); the window shows the
// hits as they come, in a list of file, line and the line with the hit
// marked, with the progress and a button that stops it. Enter or a double
// click on a hit opens its file in a document window (the one that already
// shows the file, else a new one) with the hit selected.
#pragma once

#include "model/FileSearch.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TCoreServices;
class TFileSearchJob;
class TFileSearchResults;
class TMain;

class TFileSearchDialog : public QDialog {
  Q_OBJECT
public:
  // The window of the process, made on first use.
  static TFileSearchDialog &Instance(TCoreServices &core);
  static TFileSearchDialog *Existing();
  // Tests start over with a new window; the program keeps its one.
  static void Discard();
  ~TFileSearchDialog() override;

  // The command: shows the window for `main`, the search text taken from
  // its selection (one line) when there is one, the folder from its file
  // when the field is empty.
  void ShowFor(TMain &main);

  // Starts a search with the fields (the search button, Enter in a field);
  // a search under way stops first. A missing folder or text, or a pattern
  // error, is told and nothing starts.
  void StartSearch();
  // Stops the search under way (the stop button; hiding the window too):
  // its results so far stay, nothing more comes.
  void StopSearch();
  bool Searching() const { return FJob != nullptr; }
  // Whether a stopped search's threads are still ending.
  bool Ending() const { return !FEnding.empty(); }
  // Opens the file of result row `row` at its hit.
  void OpenResult(int row);

  // The controls, by name.
  QLineEdit *PatternEdit = nullptr;
  QLineEdit *FolderEdit = nullptr;
  QLineEdit *NamesEdit = nullptr;
  QPushButton *FolderB = nullptr;
  QCheckBox *SubfoldersCheck = nullptr;
  QCheckBox *RegExpCheck = nullptr;
  QCheckBox *CaseCheck = nullptr;
  QPushButton *SearchB = nullptr;
  QPushButton *StopB = nullptr;
  QPushButton *CloseB = nullptr;
  QProgressBar *Progress = nullptr;
  QLabel *StatusLabel = nullptr;
  QTableView *Results = nullptr;

  // The results so far: row count, and a row's file and hit (nullptr for a
  // row that tells a file or folder that could not be read).
  int ResultRows() const;
  const TFileResult &ResultFile(int row) const;
  const TFileHit *ResultHit(int row) const;

  // Chooses a folder for the button "参照"; tests replace it.
  std::function<QString(QWidget *parent, const QString &start)> ChooseFolder;
  // The most hits one search lists.
  long long MaxHits = 100000;

protected:
  void hideEvent(QHideEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  explicit TFileSearchDialog(TCoreServices &core);
  void Build();
  void TakeResults();
  void ShowRunning(bool running);
  TFileSearchQuery QueryFromFields() const;

  TCoreServices *FCore;
  TFileSearchResults *FModel = nullptr;
  std::unique_ptr<TFileSearchJob> FJob;
  std::vector<std::unique_ptr<TFileSearchJob>> FEnding; // stopped, their threads ending
};

// The command "ファイルから検索" of the 検索 menu.
void CmdSearchInFiles(TMain &main);
