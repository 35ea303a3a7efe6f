/*
 * Searches a folder's files from a window of its own and lists the hits, from which a file can be
 * opened at its place. The fields become a query, and a job works through it on other threads. Its
 * notices are queued to the window's thread, which takes the results found since the last time and
 * appends them to the table model. A stopped job is set aside until it reports its end, so at most
 * one job feeds the list. One dialog serves all document windows and keeps its fields and results
 * while hidden.
 */
#include "docwin/FileSearchDialog.h"

#include "conf/TvlCnf.h"
#include "docwin/CoreServices.h"
#include "docwin/MainFind.h"
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "editor/SonEdit.h"
#include "model/Document.h"
#include "model/FileHitPlace.h"
#include "model/FileSearchJob.h"
#include "model/FindMatcher.h"
#include "plat/FileIO.h"
#include "plat/qt/QtStrings.h"
#include "ui/DialogSeam.h"
#include "ui/SonEditWidget.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The one dialog of the process: made by the first Instance call, hidden rather than deleted when
// closed, and gone only after Discard.
TFileSearchDialog *gDialog = nullptr;

// Paths travel as the file system's own bytes and become Unicode just for display and Qt calls;
// PathBytes is the way back.
QString PathText(const std::string &path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathBytes(const QString &path) {
  return QFile::encodeName(path).toStdString();
}

// A line of the text as a list shows it: tabs and other control bytes are
// blanks.
QString Shown(std::string_view sjis) {
  QString text = plat::SjisToQString(sjis);
  for (QChar &c : text)
    if (c.unicode() < 0x20) c = QChar(' ');
  return text;
}

// The colours the editor marks a find hit with: white on navy.
const QColor kHitBack(0, 0, 128);
const QColor kHitText(255, 255, 255);

// The three pieces of a hit's line, which THitDelegate asks for one by one; views use the standard
// roles and get the line whole.
enum Role { HitBeforeRole = Qt::UserRole + 1, HitRole, HitAfterRole };

} // namespace

// The list's rows: a row for each hit, and one for each file or folder
// that could not be read.
class TFileSearchResults : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  // Columns is no column but their number.
  enum Column { FileColumn, LineColumn, TextColumn, Columns };

  void Clear(const std::string &folder) {
    beginResetModel();
    // The closing slash makes RelativePath match whole folder names: "/a/b/" is no start of
    // "/a/bc/x.txt".
    FFolder = plat::WithSlash(folder);
    FFiles.clear();
    FRows.clear();
    endResetModel();
  }
  // Flattens files into rows. A first file with two hits and a second that could not be read give
  // (0,0), (0,1) and (1,-1). As each result makes at least one row, the range announced below is
  // never empty.
  void Append(std::vector<TFileResult> &&results) {
    if (results.empty()) return;
    std::vector<std::pair<int, int>> rows;
    for (TFileResult &r : results) {
      const int file = static_cast<int>(FFiles.size());
      // A result without hits stands for an error, and -1 marks its row.
      if (r.Hits.empty()) rows.emplace_back(file, -1);
      for (std::size_t h = 0; h < r.Hits.size(); ++h)
        rows.emplace_back(file, static_cast<int>(h));
      FFiles.push_back(std::move(r));
    }
    const int first = static_cast<int>(FRows.size());
    // Qt wants the last row inclusive, hence the -1: three rows added to five are 5 to 7. FRows
    // may grow only between the begin and end calls, or the views lose count.
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    FRows.insert(FRows.end(), rows.begin(), rows.end());
    endInsertRows();
  }

  // The row must exist. The reference points into FFiles and holds only until the next Append or
  // Clear.
  const TFileResult &File(int row) const {
    return FFiles[static_cast<std::size_t>(FRows[static_cast<std::size_t>(row)].first)];
  }
  // Null for a row that tells of an error; the callers must test for it.
  const TFileHit *Hit(int row) const {
    const int hit = FRows[static_cast<std::size_t>(row)].second;
    return hit < 0 ? nullptr : &File(row).Hits[static_cast<std::size_t>(hit)];
  }

  int rowCount(const QModelIndex &parent = {}) const override {
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  int columnCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() ? 0 : Columns;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char *const names[] = {"ファイル", "行", "内容"};
    return section >= 0 && section < Columns ? plat::Utf8ToQString(names[section]) : QVariant();
  }
  QVariant data(const QModelIndex &index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const TFileResult &file = File(index.row());
    const TFileHit *hit = Hit(index.row());
    switch (index.column()) {
    case FileColumn:
      if (role == Qt::DisplayRole) return PathText(RelativePath(file.Path));
      if (role == Qt::ToolTipRole) return PathText(file.Path);
      return {};
    case LineColumn:
      if (role == Qt::DisplayRole && hit) return QVariant::fromValue(hit->Line);
      if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
      return {};
    default:
      if (!hit)
        return role == Qt::DisplayRole ? plat::Utf8ToQString("読めませんでした：" + file.Error)
                                       : QVariant();
      return HitText(*hit, role);
    }
  }

private:
  std::string RelativePath(const std::string &path) const {
    // For the folder "/home/t/" the path "/home/t/a/b.txt" shows as "a/b.txt"; a path that does
    // not start with the folder shows whole.
    return path.compare(0, FFolder.size(), FFolder) == 0 ? path.substr(FFolder.size()) : path;
  }
  static QVariant HitText(const TFileHit &hit, int role) {
    const std::string_view text = hit.Text;
    // Column counts from the start of the line, while Text may begin further in, at TextFrom. With
    // Column 120, TextFrom 100 and Length 3, the hit is bytes 20 to 22 of Text, and the rest
    // starts at 23.
    const auto at = static_cast<std::size_t>(std::max(0, hit.Column - hit.TextFrom));
    const auto len = static_cast<std::size_t>(hit.Length);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return Shown(text);
    case HitBeforeRole:
      return Shown(text.substr(0, at));
    case HitRole:
      // substr throws when its start lies past the end, so min makes the piece empty for a hit
      // that reaches beyond the kept text.
      return Shown(text.substr(std::min(at, text.size()), len));
    case HitAfterRole:
      return Shown(text.substr(std::min(at + len, text.size())));
    default:
      return {};
    }
  }

  std::string FFolder;
  std::vector<TFileResult> FFiles;
  std::vector<std::pair<int, int>> FRows; // file, hit (-1: the file's error)
};

namespace {

// Paints a hit's line with the hit marked as the editor marks a find hit.
class THitDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    const QVariant hit = index.data(HitRole);
    // Rows that tell of an error have no hit text and are painted the usual way.
    if (!hit.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    // With the text emptied, the style draws just the background and the selection; the text
    // follows below in three pieces.
    o.text.clear();
    QStyle *style = o.widget ? o.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, o.widget);
    const QRect area =
        style->subElementRect(QStyle::SE_ItemViewItemText, &o, o.widget).adjusted(3, 0, -3, 0);
    const bool selected = o.state & QStyle::State_Selected;
    const QColor normal = o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QFontMetrics metrics(o.font);
    painter->save();
    // A line longer than the cell is cut at its edge instead of running over its neighbours.
    painter->setClipRect(area);
    painter->setFont(o.font);
    int x = area.left();
    // drawText wants the baseline, not the top: with a cell 20 high, a font 16 high and an ascent
    // of 13, it lies 2 + 13 = 15 below the top.
    const int base = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    // Each piece moves x on by its width, so the pieces must be painted from left to right.
    auto piece = [&](const QString &text, bool marked) {
      const int width = metrics.horizontalAdvance(text);
      if (marked) painter->fillRect(QRect(x, area.top(), width, area.height()), kHitBack);
      painter->setPen(marked ? kHitText : normal);
      painter->drawText(x, base, text);
      x += width;
    };
    piece(index.data(HitBeforeRole).toString(), false);
    piece(hit.toString(), true);
    piece(index.data(HitAfterRole).toString(), false);
    // The view paints its other cells with the same painter, so clip, font and pen are put back.
    painter->restore();
  }
};

// Whether two paths name the same file (links and "." resolved).
bool SameFile(const std::string &a, const std::string &b) {
  // A document without a file name matches nothing, not even another one without a name.
  if (a.empty() || b.empty()) return false;
  if (a == b) return true;
  const QString ca = QFileInfo(PathText(a)).canonicalFilePath();
  // canonicalFilePath is empty for a file that does not exist; without the first test two missing
  // files would count as the same.
  return !ca.isEmpty() && ca == QFileInfo(PathText(b)).canonicalFilePath();
}

// The folder a search starts in for `main`: its file's, else the one its
// dialogs open in.
std::string FolderFor(TMain &main) {
  const TDocument &doc = main.Document();
  if (!doc.FileName().empty()) return plat::FolderPart(doc.FileName());
  if (!doc.Folder().empty()) return doc.Folder();
  return main.Core().Cnf().fdir;
}

} // namespace

TFileSearchDialog &TFileSearchDialog::Instance(TCoreServices &core) {
  if (!gDialog) gDialog = new TFileSearchDialog(core);
  // Set on each call, so the dialog works with the core of its last caller.
  gDialog->FCore = &core;
  return *gDialog;
}

TFileSearchDialog *TFileSearchDialog::Existing() {
  return gDialog;
}

void TFileSearchDialog::Discard() {
  delete gDialog;
  gDialog = nullptr;
}

// The dialog has no parent, so no document window takes it along when it closes; deleting it is
// left to Discard.
TFileSearchDialog::TFileSearchDialog(TCoreServices &core)
    : QDialog(nullptr, Qt::Window), FCore(&core) {
  setObjectName("FileSearchDialog");
  setWindowTitle(plat::Utf8ToQString("ファイルから検索"));
  setModal(false);
  // Held as a function so that it can be replaced; an empty answer means cancelled and leaves the
  // field alone.
  ChooseFolder = [](QWidget *parent, const QString &start) {
    return QFileDialog::getExistingDirectory(parent, plat::Utf8ToQString("検索するフォルダ"),
                                             start);
  };
  Build();
  ShowRunning(false);
  // It opens at the screen's centre, and then where the user left it.
  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TFileSearchDialog::~TFileSearchDialog() {
  FJob.reset(); // the threads end before the window goes
  FEnding.clear();
}

void TFileSearchDialog::Build() {
  auto *top = new QVBoxLayout(this);
  auto *fields = new QGridLayout;
  auto field = [&](int row, const char *label, QLineEdit *&edit, const char *name) {
    edit = new QLineEdit(this);
    edit->setObjectName(name);
    auto *caption = new QLabel(plat::Utf8ToQString(label), this);
    // The buddy gives the caption's Alt key its target: Alt+N goes to PatternEdit.
    caption->setBuddy(edit);
    fields->addWidget(caption, row, 0);
    fields->addWidget(edit, row, 1);
  };
  field(0, "文字列(&N)", PatternEdit, "PatternEdit");
  field(1, "フォルダ(&D)", FolderEdit, "FolderEdit");
  field(2, "ファイル名(&I)", NamesEdit, "NamesEdit");
  NamesEdit->setPlaceholderText(
      plat::Utf8ToQString("*.txt;*.c のように「;」で区切る（空欄は全てのファイル）"));
  FolderB = new QPushButton(plat::Utf8ToQString("参照(&B)..."), this);
  fields->addWidget(FolderB, 1, 2);
  top->addLayout(fields);

  auto *options = new QHBoxLayout;
  SubfoldersCheck = new QCheckBox(plat::Utf8ToQString("サブフォルダも検索(&U)"), this);
  SubfoldersCheck->setChecked(true);
  RegExpCheck = new QCheckBox(plat::Utf8ToQString("正規表現で検索(&E)"), this);
  CaseCheck = new QCheckBox(plat::Utf8ToQString("大/小文字の区別(&A)"), this);
  for (QCheckBox *c : {SubfoldersCheck, RegExpCheck, CaseCheck})
    options->addWidget(c);
  options->addStretch();
  top->addLayout(options);

  auto *buttons = new QHBoxLayout;
  Progress = new QProgressBar(this);
  // Progress counts in thousandths; TakeResults computes its value to this scale.
  Progress->setRange(0, 1000);
  Progress->setTextVisible(false);
  SearchB = new QPushButton(plat::Utf8ToQString("検索(&S)"), this);
  SearchB->setDefault(true);
  StopB = new QPushButton(plat::Utf8ToQString("中止(&T)"), this);
  CloseB = new QPushButton(plat::Utf8ToQString("閉じる(&C)"), this);
  buttons->addWidget(Progress, 1);
  for (QPushButton *b : {SearchB, StopB, CloseB})
    buttons->addWidget(b);
  top->addLayout(buttons);
  StatusLabel = new QLabel(this);
  StatusLabel->setObjectName("StatusLabel");
  top->addWidget(StatusLabel);

  FModel = new TFileSearchResults(this);
  Results = new QTableView(this);
  Results->setObjectName("Results");
  Results->setModel(FModel);
  // A view does not own its delegate, so Results is made the parent and deletes it.
  Results->setItemDelegateForColumn(TFileSearchResults::TextColumn, new THitDelegate(Results));
  Results->setSelectionBehavior(QAbstractItemView::SelectRows);
  Results->setSelectionMode(QAbstractItemView::SingleSelection);
  Results->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Results->setWordWrap(false);
  Results->setShowGrid(false);
  Results->verticalHeader()->hide();
  Results->verticalHeader()->setDefaultSectionSize(Results->fontMetrics().height() + 4);
  Results->horizontalHeader()->setStretchLastSection(true);
  Results->setColumnWidth(TFileSearchResults::FileColumn, 200);
  Results->setColumnWidth(TFileSearchResults::LineColumn, 60);
  Results->installEventFilter(this);
  top->addWidget(Results, 1);
  resize(760, 520);

  connect(SearchB, &QPushButton::clicked, this, [this] { StartSearch(); });
  connect(StopB, &QPushButton::clicked, this, [this] { StopSearch(); });
  // Closing only hides the window; hideEvent then stops a running search.
  connect(CloseB, &QPushButton::clicked, this, &QDialog::hide);
  connect(FolderB, &QPushButton::clicked, this, [this] {
    const QString chosen = ChooseFolder(this, FolderEdit->text());
    if (!chosen.isEmpty()) FolderEdit->setText(chosen);
  });
  connect(Results, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex &index) { OpenResult(index.row()); });
}

void TFileSearchDialog::ShowFor(TMain &main) {
  ZIvoVodu &edit = main.Edit();
  if (edit.SelAvail()) {
    const std::string selected = edit.SelText();
    // Only a selection within one line becomes the pattern; otherwise the pattern last used stays.
    if (!selected.empty() && selected.find_first_of("\r\n") == std::string::npos)
      PatternEdit->setText(plat::SjisToQString(selected));
  }
  // An already filled folder is kept, even when the call comes from a document in another folder.
  if (FolderEdit->text().isEmpty()) FolderEdit->setText(PathText(FolderFor(main)));
  show();
  raise();
  activateWindow();
  PatternEdit->setFocus();
  PatternEdit->selectAll();
}

// The texts differ in encoding: the pattern goes out in Shift-JIS, the folder in the file system's
// bytes and the names in UTF-8.
TFileSearchQuery TFileSearchDialog::QueryFromFields() const {
  TFileSearchQuery q;
  q.Pattern = plat::QStringToSjis(PatternEdit->text());
  q.Folder = PathBytes(FolderEdit->text());
  q.Names = NamesEdit->text().toStdString();
  q.Subfolders = SubfoldersCheck->isChecked();
  q.Options.RegExp = RegExpCheck->isChecked();
  q.Options.MatchCase = CaseCheck->isChecked();
  // This option has no field here and follows the active document window; without one the query's
  // default holds.
  if (TMain *main = FCore->ActiveMain()) q.Options.SingleByte = main->Edit().SingleByteMode;
  const TTvlCnf &cnf = FCore->Cnf();
  q.Codes = TCodeSettings{cnf.DefJCT, cnf.DefRCT, cnf.RforJ, cnf.Dialog};
  q.MaxHits = MaxHits;
  return q;
}

void TFileSearchDialog::StartSearch() {
  // The running search ends before the checks, so it is stopped even when the new one is refused.
  // The old list stays until the checks have passed.
  StopSearch();
  if (PatternEdit->text().isEmpty()) {
    FCore->Tell("検索する文字列を入力して下さい");
    return;
  }
  bool lossy = false;
  // QueryFromFields converts without looking for losses, so a pattern that Shift-JIS cannot hold
  // must be turned away here.
  plat::QStringToSjis(PatternEdit->text(), &lossy);
  if (lossy) {
    FCore->Tell("検索する文字列にShift-JISで表せない文字があります");
    return;
  }
  TFileSearchQuery query = QueryFromFields();
  if (!plat::IsFolder(query.Folder)) {
    FCore->Tell("フォルダが見つかりません：" + FolderEdit->text().toStdString());
    return;
  }
  const std::string error = FindPatternError(query.Pattern, query.Options);
  if (!error.empty()) {
    TDialogSeam::ReportException(error);
    return;
  }
  // Must come before the job starts. StopSearch has already taken the old job's last results, so
  // the list holds nothing but the new search's.
  FModel->Clear(query.Folder);
  Progress->setValue(0);
  plat::RunReporting(
      [&] {
        QPointer<TFileSearchDialog> self(this);
        FJob = std::make_unique<TFileSearchJob>(std::move(query), [self] {
          // On the search's thread: the window takes what came on its own.
          QMetaObject::invokeMethod(
              self, [self] { self->TakeResults(); }, Qt::QueuedConnection);
        });
      },
      [this](const std::string &what) { FCore->Tell(what); });
  // If the job could not be made, FJob is still empty here and the stop button stays off.
  ShowRunning(FJob != nullptr);
}

// The window never waits for the search's threads: a stopped search ends
// on its own (a file being read stops at its next piece) and goes once it
// says so.
void TFileSearchDialog::StopSearch() {
  // Makes a call without a search do nothing, as on a plain hide.
  if (!FJob) return;
  FJob->Cancel();
  // What was found up to now still goes into the list; what the job finds after this is dropped.
  TFileSearchJob::TTaken taken = FJob->Take();
  FModel->Append(std::move(taken.results));
  StatusLabel->setText(
      plat::Utf8ToQString(FileSearchStatusText(taken.counts, true, TFileSearchEnd::Cancelled)));
  FEnding.push_back(std::move(FJob));
  ShowRunning(false);
  // FJob is empty by now, so this call only clears out jobs in FEnding, among them this one if it
  // has already finished.
  TakeResults();
}

void TFileSearchDialog::TakeResults() {
  for (std::size_t k = 0; k < FEnding.size();) {
    if (FEnding[k]->Take().finished)
      FEnding.erase(FEnding.begin() + static_cast<std::ptrdiff_t>(k));
    else
      ++k;
  }
  if (!FJob) return;
  TFileSearchJob::TTaken taken = FJob->Take();
  FModel->Append(std::move(taken.results));
  const TFileSearchCounts &c = taken.counts;
  if (c.BytesListed > 0)
    Progress->setValue(static_cast<int>(c.BytesDone * 1000 / std::max(c.BytesListed, 1ll)));
  StatusLabel->setText(plat::Utf8ToQString(FileSearchStatusText(c, taken.finished, taken.end)));
  if (!taken.finished) return;
  // The job goes before the error is told, so a notice that comes in meanwhile finds no search and
  // returns.
  FJob.reset();
  Progress->setValue(Progress->maximum());
  ShowRunning(false);
  if (!taken.error.empty()) FCore->Tell(taken.error);
}

void TFileSearchDialog::ShowRunning(bool running) {
  // The search button stays usable during a search; pressing it stops the old one and starts anew.
  StopB->setEnabled(running);
}

int TFileSearchDialog::ResultRows() const {
  return FModel->rowCount();
}

const TFileResult &TFileSearchDialog::ResultFile(int row) const {
  return FModel->File(row);
}

const TFileHit *TFileSearchDialog::ResultHit(int row) const {
  return FModel->Hit(row);
}

void TFileSearchDialog::OpenResult(int row) {
  // Enter without a current row comes in as -1, and the row of an unreadable file has no place to
  // go to.
  if (row < 0 || row >= ResultRows() || !ResultHit(row)) return;
  // Copies, not references: making a window below may let new results in, and these can move the
  // model's data.
  const std::string path = ResultFile(row).Path;
  const TFileHit hit = *ResultHit(row);
  TMain *main = nullptr;
  for (TMain *m : FCore->MainList())
    if (SameFile(m->Document().FileName(), path)) main = m;
  if (!main) main = FCore->CreateTMain(path);
  if (!main) return;
  QPointer<TMain> alive(main);
  // Once the text is there (a large file loads behind its window), and
  // once the window is laid out, so that the hit is brought into view.
  main->Loader().AfterLoad([alive, hit] {
    // The window is also the context of the queued call: if it is closed before the call runs, Qt
    // drops the call.
    QMetaObject::invokeMethod(
        alive,
        [alive, hit] {
          SelectFileHit(alive->Edit(), hit, alive->Document().Unconverted());
          alive->raise();
          alive->activateWindow();
          alive->MainEdit->setFocus();
        },
        Qt::QueuedConnection);
  });
}

void TFileSearchDialog::hideEvent(QHideEvent *event) {
  // The close button, Esc and the window's frame all end in a hide, so this one place covers them.
  StopSearch();
  QDialog::hideEvent(event);
}

// The window, once active, is the program window activated last.
void TFileSearchDialog::changeEvent(QEvent *event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FCore->SetCurrentForm(this);
}

// Enter on a hit opens it; it never reaches the default button.
bool TFileSearchDialog::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Results && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OpenResult(Results->currentIndex().row());
      // An Enter the table does not use would climb to the dialog and click SearchB, and the new
      // search would clear the list. It is therefore swallowed even when no hit could be opened.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CmdSearchInFiles(TMain &main) {
  TFileSearchDialog::Instance(main.Core()).ShowFor(main);
}
