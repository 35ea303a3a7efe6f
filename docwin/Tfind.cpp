#include "docwin/Tfind.h"

#include "docwin/CoreServices.h"
#include "docwin/MainFind.h"
#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "editor/SonEditCodes.h"
#include "model/FindCount.h"
#include "plat/ErrorGuard.h"
#include "plat/qt/QtStrings.h"
#include "ui/ContextMenu.h"
#include "ui/DialogSeam.h"
#include "ui/SonEditWidget.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Made by Instance and deleted by Discard. The dialog has no parent, so no document window takes
// it along when it closes.
Tfind *gFind = nullptr;

std::string Utf8Of(const QPlainTextEdit *field) {
  return field->toPlainText().toStdString();
}

QString CrLfOf(const QPlainTextEdit *field) {
  return field->toPlainText().replace(QChar('\n'), QStringLiteral("\r\n"));
}

// A field's text in the editor's form: Shift-JIS with CR LF line breaks.
std::string SjisOf(const QPlainTextEdit *field) {
  return plat::QStringToSjis(CrLfOf(field));
}

// The search text as the text of `ed`'s document: its characters beyond
// Shift-JIS are found as themselves (a character it has no code for is
// found nowhere), each form of a paired character as that form.
std::string SearchTextFor(ZIvoVodu &ed, const QPlainTextEdit *field) {
  TTextCodes *codes = ed.Codes();
  if (!codes) return SjisOf(field);
  return codes->ForSearch(CrLfOf(field).toStdString());
}

// The replacement as text of `ed`'s document, as a paste would take it.
std::string ReplacementFor(ZIvoVodu &ed, const QPlainTextEdit *field) {
  TTextCodes *codes = ed.Codes();
  if (!codes) return SjisOf(field);
  return codes->FromUtf8(CrLfOf(field).toStdString(), nullptr);
}

// Lines of a field: its height for that many lines of its font.
int FieldHeight(const QPlainTextEdit *field, int lines) {
  // The frame counts on both sides, plus 8 pixels. With a frame of 1 and a line spacing of 20,
  // three lines give 3 * 20 + 10 = 70.
  const int frame = 2 * field->frameWidth() + 8;
  return lines * field->fontMetrics().lineSpacing() + frame;
}

} // namespace

Tfind &Tfind::Instance(TCoreServices &core) {
  if (!gFind) gFind = new Tfind(core);
  // The core of the latest call replaces the earlier one, also when the dialog already exists.
  gFind->FCore = &core;
  return *gFind;
}

void Tfind::Discard() {
  delete gFind;
  // Without this, Existing would return a deleted dialog and Instance would never make a new one.
  gFind = nullptr;
}

Tfind *Tfind::Existing() {
  return gFind;
}

Tfind::Tfind(TCoreServices &core)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint), FCore(&core) {
  setWindowTitle(plat::Utf8ToQString("検索/置換"));
  setModal(false);
  setAttribute(Qt::WA_DeleteOnClose, false);
  Build();
  PageChanged();
  FindTextChanged();
  UseEditMenu(FindText, core.EditMenu());
  UseEditMenu(AfterText, core.EditMenu());
  RunTelling(core, [&] {
    if (const std::string told = FHistory.Load(core.SettingsDir()); !told.empty()) core.Tell(told);
  });
}

void Tfind::Build() {
  auto *top = new QVBoxLayout(this);
  Page = new QTabBar(this);
  Page->addTab(plat::Utf8ToQString("検索(&F)"));
  Page->addTab(plat::Utf8ToQString("置換(&R)"));
  top->addWidget(Page);

  FindLabel = new QLabel(plat::Utf8ToQString("文字列"), this);
  FindText = new QPlainTextEdit(this);
  FindText->setObjectName("FindText");
  AfterLabel = new QLabel(plat::Utf8ToQString("置換後"), this);
  AfterText = new QPlainTextEdit(this);
  AfterText->setObjectName("AfterText");
  for (QPlainTextEdit *field : {FindText, AfterText}) {
    field->setLineWrapMode(QPlainTextEdit::NoWrap);
    field->setTabChangesFocus(true);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    field->installEventFilter(this);
  }
  FindHistoryB = HistoryButton(FindText);
  AfterHistoryB = HistoryButton(AfterText);
  auto fieldRow = [this, top](QPlainTextEdit *field, QToolButton *history) {
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(field, 1);
    row->addWidget(history, 0, Qt::AlignTop);
    top->addLayout(row);
  };
  top->addWidget(FindLabel);
  fieldRow(FindText, FindHistoryB);
  top->addWidget(AfterLabel);
  fieldRow(AfterText, AfterHistoryB);

  Panel1 = new QWidget(this);
  auto *radios = new QHBoxLayout(Panel1);
  radios->setContentsMargins(0, 0, 0, 0);
  RadioButton3 = new QRadioButton(plat::Utf8ToQString("最初"), Panel1);
  RadioButton1 = new QRadioButton(plat::Utf8ToQString("上へ"), Panel1);
  RadioButton2 = new QRadioButton(plat::Utf8ToQString("下へ"), Panel1);
  RadioButton2->setChecked(true);
  for (QRadioButton *b : {RadioButton3, RadioButton1, RadioButton2})
    radios->addWidget(b);
  top->addWidget(Panel1);

  SHK = new QCheckBox(plat::Utf8ToQString("正規表現で検索"), this);
  CheckBox1 = new QCheckBox(plat::Utf8ToQString("複数行の検索/置換"), this);
  DSK = new QCheckBox(plat::Utf8ToQString("大/小文字の区別"), this);
  IncK = new QCheckBox(plat::Utf8ToQString("インクリメンタルサーチ(&I)"), this);
  IncK->setObjectName("IncK");
  for (QCheckBox *c : {SHK, CheckBox1, DSK, IncK})
    top->addWidget(c);
  CountLabel = new QLabel(this);
  CountLabel->setObjectName("CountLabel");
  top->addWidget(CountLabel);

  auto *buttons = new QHBoxLayout;
  FindB = new QPushButton(this);
  FindB->setDefault(true);
  Button1 = new QPushButton(plat::Utf8ToQString("閉じる(&C)"), this);
  buttons->addStretch();
  buttons->addWidget(FindB);
  buttons->addWidget(Button1);
  top->addLayout(buttons);

  connect(Page, &QTabBar::currentChanged, this, [this] { PageChanged(); });
  connect(FindText, &QPlainTextEdit::textChanged, this, [this] { FindTextChanged(); });
  connect(AfterText, &QPlainTextEdit::textChanged, this, [this] { AfterTextChanged(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { ToggleMultiLine(); });
  // Another way of matching: the count and the incremental start are over.
  for (QCheckBox *c : {SHK, DSK, IncK})
    connect(c, &QCheckBox::toggled, this, [this] {
      StopCount();
      FIncMain = nullptr;
      SetIncNoHit(false);
      // The hits shown on the page match another way now.
      if (TMain *main = FCore->ActiveMain()) main->MainEdit->viewport()->update();
    });
  connect(FindB, &QPushButton::clicked, this, [this] { FindBClick(); });
  connect(Button1, &QPushButton::clicked, this, &QDialog::hide);
}

Tfind::PageIndex Tfind::CurrentPage() const {
  return Page->currentIndex() == 1 ? ReplacePage : FindPage;
}

void Tfind::ShowPage(PageIndex page) {
  Page->setCurrentIndex(page);
  // setCurrentIndex sends no signal when the page is already the current one, so the refresh is
  // called here as well.
  PageChanged();
  // Sized and centred on the first showing only; later the dialog stays where the user left it.
  if (!FPlaced) {
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
    FPlaced = true;
  }
  show();
  raise();
  activateWindow();
}

void Tfind::PageChanged() {
  const bool replace = CurrentPage() == ReplacePage;
  FindLabel->setText(plat::Utf8ToQString(replace ? "置換前" : "文字列"));
  AfterLabel->setVisible(replace);
  AfterText->setVisible(replace);
  AfterHistoryB->setVisible(replace);
  Panel1->setVisible(!replace);
  FindB->setText(plat::Utf8ToQString(replace ? "置換(&S)" : "検索(&S)"));
  FitFields();
}

// Heights: one line in single-line mode; in multi-line mode three lines for
// the search text on the find page, two on the replace page and for the
// replacement.
void Tfind::FitFields() {
  const bool multi = FState.MultiLineMode;
  const bool replace = CurrentPage() == ReplacePage;
  FindText->setFixedHeight(FieldHeight(FindText, multi ? (replace ? 2 : 3) : 1));
  AfterText->setFixedHeight(FieldHeight(AfterText, multi ? 2 : 1));
  FindHistoryB->setFixedHeight(FieldHeight(FindText, 1));
  AfterHistoryB->setFixedHeight(FieldHeight(AfterText, 1));
  const auto bars = multi ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
  FindText->setVerticalScrollBarPolicy(bars);
  AfterText->setVerticalScrollBarPolicy(bars);
}

std::string Tfind::FindSjis() const {
  return SjisOf(FindText);
}

std::string Tfind::FindSjis(ZIvoVodu &ed) const {
  return SearchTextFor(ed, FindText);
}

std::string Tfind::AfterSjis() const {
  return SjisOf(AfterText);
}

std::string Tfind::AfterSjis(ZIvoVodu &ed) const {
  return ReplacementFor(ed, AfterText);
}

TFindOptions Tfind::Options() const {
  return {SHK->isChecked(), DSK->isChecked(), false};
}

TFindDirection Tfind::Direction() const {
  // Down is the fallback when neither of the other two is checked.
  if (RadioButton3->isChecked()) return TFindDirection::FromTop;
  return RadioButton1->isChecked() ? TFindDirection::Up : TFindDirection::Down;
}

void Tfind::SetDirection(TFindDirection d) {
  (d == TFindDirection::FromTop ? RadioButton3
   : d == TFindDirection::Up    ? RadioButton1
                                : RadioButton2)
      ->setChecked(true);
}

void Tfind::SetField(QPlainTextEdit *field, const std::string &utf8) {
  FSettingFields = true;
  field->setPlainText(plat::Utf8ToQString(utf8));
  FSettingFields = false;
  field->moveCursor(QTextCursor::End);
}

void Tfind::FindTextChanged() {
  FindB->setEnabled(!FindText->toPlainText().isEmpty());
  if (TMain *main = FCore->ActiveMain()) main->Edit().FindReset(FindSjis(main->Edit()));
  StopCount();
  if (FSettingFields) return;
  if (FState.FindTextChanged(Utf8Of(FindText))) ToggleMultiLine();
  if (IncK->isChecked()) IncrementalSearch();
}

void Tfind::AfterTextChanged() {
  if (FSettingFields) return;
  if (FState.AfterTextChanged(Utf8Of(AfterText))) ToggleMultiLine();
}

void Tfind::ToggleMultiLine() {
  std::string find = Utf8Of(FindText), after = Utf8Of(AfterText);
  // FState may change both strings, so they are compared with the fields afterwards. A field whose
  // text stays the same is not rewritten and keeps its cursor and undo history.
  FState.ToggleMultiLine(find, after);
  CheckBox1->setChecked(FState.MultiLineMode);
  if (find != Utf8Of(FindText)) SetField(FindText, find);
  if (after != Utf8Of(AfterText)) SetField(AfterText, after);
  // Comes last, since the heights depend on the mode just switched.
  FitFields();
}

// A regular expression is compiled before anything is searched: a pattern
// error shows the engine's message and leaves document and search as they are.
bool Tfind::PatternUsable() {
  const std::string error = FindPatternError(FindSjis(), Options());
  if (error.empty()) return true;
  TDialogSeam::ReportException(error);
  return false;
}

// One search in `direction`; a pattern error is shown in the error box.
static void SearchIn(ZIvoVodu &ed, TFindDirection direction) {
  plat::RunReporting(
      [&] {
        if (direction == TFindDirection::Up)
          ed.FindPrev();
        else if (direction == TFindDirection::Down)
          ed.FindNext();
        else
          ed.FindFirst();
      },
      [](const std::string &what) { TDialogSeam::ReportException(what); });
}

void Tfind::Search(TFindDirection direction) {
  TMain *main = FCore->ActiveMain();
  if (!main || !PatternUsable()) return;
  Remember(false);
  FIncMain = nullptr; // typing on starts where this search leaves the caret
  SetIncNoHit(false);
  main->MainFind().FNothingFound = true;
  ZIvoVodu &ed = main->Edit();
  const std::string text = FindSjis(ed);
  if (ed.Search().FindText() != text) ed.FindReset(text);
  SearchIn(ed, direction);
  SetDirection(DirectionAfterPress(direction, main->MainFind().FNothingFound));
  ShowCount(*main);
}

void Tfind::RunReplace(TMain &main) {
  if (!PatternUsable()) return;
  Remember(true);
  main.MainFind().FNothingFound = true;
  plat::RunReporting(
      [&] {
        ZIvoVodu &ed = main.Edit();
        ed.ReplaceAll(FindSjis(ed), AfterSjis(ed), true, true, true);
      },
      [](const std::string &what) { TDialogSeam::ReportException(what); });
}

void Tfind::FindBClick() {
  // The button is disabled exactly while the search text is empty, so this also stops callers
  // other than the button.
  if (!FindB->isEnabled()) return;
  TMain *main = FCore->ActiveMain();
  if (!main) return;
  if (CurrentPage() == ReplacePage)
    RunReplace(*main);
  else
    Search(Direction());
}

void Tfind::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  TMain *main = FCore->ActiveMain();
  if (main && main->MainFind().FNothingFound) SetDirection(TFindDirection::FromTop);
  FindText->setFocus();
  if (FindText->toPlainText().isEmpty() && main && main->Edit().SelAvail())
    FindText->setPlainText(main->MainEdit->TextForOutside(main->Edit().SelText())
                               .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  FindText->selectAll();
}

// The dialog, once active, is the program window activated last.
void Tfind::changeEvent(QEvent *event) {
  QDialog::changeEvent(event);
  // ActivationChange also arrives when the dialog loses activation, hence the second test.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) FCore->SetCurrentForm(this);
}

bool Tfind::eventFilter(QObject *watched, QEvent *event) {
  if ((watched == FindText || watched == AfterText) && event->type() == QEvent::KeyPress) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape) {
      hide();
      return true;
    }
    if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) {
      ShowHistory(static_cast<QPlainTextEdit *>(watched));
      return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && !FState.MultiLineMode) {
      if (FindB->isEnabled()) FindBClick();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- the incremental search and the count --------------------------------------------------

// Each change of the search text searches again from where the incremental
// search began (in the checked direction), so that the caret follows the
// text as it is typed; a caret moved meanwhile is a new beginning. Nothing
// found leaves the caret at the beginning and shows in the field; a pattern
// not complete yet is no error while it is typed.
void Tfind::IncrementalSearch() {
  TMain *main = FCore->ActiveMain();
  if (!main) return;
  ZIvoVodu &ed = main->Edit();
  const std::int64_t caret = ed.TextOffset(ed.CaretCol(), ed.CaretRow());
  if (FIncMain != main || caret != FIncAt) {
    FIncMain = main;
    FIncOrigin = caret;
  }
  int col = 0, row = 0;
  ed.PosAtOffset(FIncOrigin, col, row);
  ed.MoveCaretTo(col, row, 0);
  const std::string text = FindSjis(ed);
  bool noHit = !text.empty(); // also while the pattern is not complete
  if (noHit && FindPatternError(text, Options()).empty()) {
    TMainFind &answers = main->MainFind();
    const bool quiet = std::exchange(answers.Quiet, true);
    answers.FNothingFound = true;
    ed.FindReset(text);
    SearchIn(ed, Direction());
    answers.Quiet = quiet;
    noHit = answers.FNothingFound;
    if (noHit) ed.MoveCaretTo(col, row, 0);
  }
  FIncAt = ed.TextOffset(ed.CaretCol(), ed.CaretRow());
  SetIncNoHit(noHit);
  if (!text.empty() && !noHit) ShowCount(*main);
}

void Tfind::SetIncNoHit(bool noHit) {
  if (noHit == FIncNoHit) return;
  FIncNoHit = noHit;
  QPalette look = palette();
  if (noHit) look.setColor(QPalette::Base, QColor(255, 221, 221));
  FindText->setPalette(look);
}

// What a count holds for: the search text (as it is typed: characters
// beyond Shift-JIS are not all "?") and how it matches.
std::string Tfind::CountKey() const {
  const TFindOptions o = Options();
  return Utf8Of(FindText) + '\0' + (o.RegExp ? 'r' : '-') + (o.MatchCase ? 'c' : '-');
}

void Tfind::StopCount() {
  if (FCount) FCount->Stop();
  CountLabel->clear();
}

// After a find: the place of the hit among all hits of the text. A count
// that still holds answers at once; otherwise the hits are counted, a short
// text at once, a long one in slices between the window's events.
void Tfind::ShowCount(TMain &main) {
  if (main.MainFind().FNothingFound) {
    CountLabel->setText(plat::Utf8ToQString("0件"));
    return;
  }
  ZIvoVodu &ed = main.Edit();
  FCountHit = ed.TextOffset(ed.CaretCol(), ed.CaretRow());
  if (FCountMain != &main || !FCount) {
    FCount = std::make_unique<TFindCount>(ed);
    FCount->OnStopped = [this] { CountLabel->clear(); };
    FCountMain = &main;
  }
  if (FCount->Counts(CountKey())) {
    ShowPlace();
    return;
  }
  FCount->Start(CountKey());
  if (ed.TotalTextBytes() <= kCountAtOnce) {
    CountSome();
    return;
  }
  CountLabel->setText(plat::Utf8ToQString("数えています…"));
  if (!FCountQueued) {
    FCountQueued = true;
    QTimer::singleShot(0, this, [this] { CountSome(); });
  }
}

void Tfind::CountSome() {
  FCountQueued = false;
  if (!FCount || !FCountMain || !FCount->Running()) {
    // Stopped by an edit of the text: the count is of a text that is gone.
    if (!FCount || !FCount->Complete()) CountLabel->clear();
    return;
  }
  plat::RunReporting(
      [&] {
        const std::int64_t budget =
            FCountMain->Edit().TotalTextBytes() <= kCountAtOnce ? INT64_MAX : kCountSlice;
        if (FCount->Step(budget)) {
          ShowPlace();
        } else if (!FCountQueued) {
          FCountQueued = true;
          QTimer::singleShot(0, this, [this] { CountSome(); });
        }
      },
      [](const std::string &what) { TDialogSeam::ReportException(what); });
}

void Tfind::ShowPlace() {
  const int place = FCount->PlaceOf(FCountHit);
  CountLabel->setText(plat::Utf8ToQString(std::to_string(FCount->Total()) + "件中" +
                                          std::to_string(place) + "件目"));
}

Tfind::~Tfind() = default;

// ---- the history -------------------------------------------------------------------------

QToolButton *Tfind::HistoryButton(QPlainTextEdit *field) {
  auto *button = new QToolButton(this);
  button->setObjectName(field->objectName() + "History");
  button->setArrowType(Qt::DownArrow);
  button->setToolTip(plat::Utf8ToQString("履歴 (Alt+↓)"));
  button->setFocusPolicy(Qt::NoFocus);
  connect(button, &QToolButton::clicked, this, [this, field] { ShowHistory(field); });
  return button;
}

namespace {

// An entry as the drop-down shows it: on one line, cut when long.
QString EntryCaption(const QString &text) {
  QString line = text;
  line.replace(QChar('\n'), QStringLiteral(" \u21B5 "));
  if (line.size() > 60) line = line.left(59) + QChar(0x2026);
  return line.replace(QChar('&'), QStringLiteral("&&"));
}

} // namespace

QMenu *Tfind::HistoryMenu(QPlainTextEdit *field) {
  auto *menu = new QMenu(this);
  menu->setObjectName(field->objectName() + "HistoryMenu");
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const std::vector<std::string> &list = field == FindText ? FHistory.Find : FHistory.Replace;
  for (const std::string &entry : list) {
    const QString text = plat::SjisToQString(entry).replace(QStringLiteral("\r\n"), "\n");
    QAction *action = menu->addAction(EntryCaption(text));
    connect(action, &QAction::triggered, this, [field, text] {
      field->setPlainText(text);
      field->moveCursor(QTextCursor::End);
      field->setFocus();
    });
  }
  if (list.empty()) menu->addAction(plat::Utf8ToQString("（履歴はありません）"))->setEnabled(false);
  return menu;
}

void Tfind::ShowHistory(QPlainTextEdit *field) {
  QMenu *menu = HistoryMenu(field);
  menu->popup(field->mapToGlobal(QPoint(0, field->height())));
}

// The texts of a search (and of a replace run) go first in their lists.
void Tfind::Remember(bool withReplacement) {
  bool changed = TFindHistory::Remember(FHistory.Find, FindSjis());
  if (withReplacement) changed |= TFindHistory::Remember(FHistory.Replace, AfterSjis());
  if (changed) SaveHistory();
}

// Written at once, atomically; a failure is told once until a write
// succeeds again. Nothing is written once the program is uninstalling.
void Tfind::SaveHistory() {
  if (FCore->Uninstalling()) return;
  TCoreServices &core = *FCore;
  RunTelling(core, [&] {
    const std::string failed =
        FHistory.Save(core.SettingsDir(),
                      [&core](const std::string &text, const std::vector<std::string> &choices,
                              int preselected) { return core.Ask(text, choices, preselected); });
    if (failed.empty()) {
      FHistoryFailed = false;
    } else if (!FHistoryFailed) {
      FHistoryFailed = true;
      core.Tell(failed);
    }
  });
}

// ---- the commands --------------------------------------------------------------------------

void CmdShowFind(TMain &main) {
  Tfind::Instance(main.Core()).ShowPage(Tfind::FindPage);
}

void CmdShowReplace(TMain &main) {
  Tfind::Instance(main.Core()).ShowPage(Tfind::ReplacePage);
}

// Find down, up or from the top: the direction is checked, and with an empty
// search field the find page opens instead.
static void FindCommand(TMain &main, TFindDirection direction) {
  // Instance makes the dialog on first use but does not show it; with a search text present, the
  // command searches without opening it.
  Tfind &dialog = Tfind::Instance(main.Core());
  dialog.SetDirection(direction);
  if (dialog.FindText->toPlainText().isEmpty()) {
    dialog.ShowPage(Tfind::FindPage);
    return;
  }
  dialog.Search(direction);
}

void CmdFindDown(TMain &main) {
  FindCommand(main, TFindDirection::Down);
}

void CmdFindUp(TMain &main) {
  FindCommand(main, TFindDirection::Up);
}

void CmdFindFromTop(TMain &main) {
  FindCommand(main, TFindDirection::FromTop);
}

// The same text again is no change: the search goes on where it stood.
void FindWindowActivated(TMain &main) {
  Tfind *dialog = Tfind::Existing();
  if (!dialog) return;
  const std::string text = dialog->FindSjis(main.Edit());
  if (main.Edit().Search().FindText() != text) main.Edit().FindReset(text);
}
