/*
 * Asks for a line number and moves the caret there. GotoLineCommand takes the range from the
 * editor, loads it with Prepare, shows the dialog and reads ChosenLine once it is accepted. The
 * dialog outlives each use, so Prepare has to run before every showing, or the range of an earlier
 * document would still apply.
 */
#include "docwin/TMLD.h"

#include "docwin/CoreServices.h"
#include "docwin/TMain.h"
#include "plat/qt/QtStrings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

TMLD &TMLD::Instance() {
  // Parentless and kept for the process, as the program keeps its one dialog.
  static TMLD *dialog = new TMLD;
  return *dialog;
}

TMLD::TMLD() : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint) {
  setObjectName("TMLD");
  setWindowTitle(plat::Utf8ToQString("指定行に移動"));
  setFixedSize(290, 75);
  auto *layout = new QHBoxLayout(this);
  SpinEdit1 = new QSpinBox(this);
  SpinEdit1->setObjectName("SpinEdit1");
  SpinEdit1->setMinimumWidth(150);
  Button1 = new QPushButton(plat::Utf8ToQString("移動"), this);
  Button1->setObjectName("Button1");
  Button1->setDefault(true);
  layout->addWidget(SpinEdit1, 1);
  layout->addWidget(Button1);
  connect(Button1, &QPushButton::clicked, this, &TMLD::TryAccept);
}

void TMLD::Prepare(const TGotoLineRange &range) {
  FRange = range;
  SpinEdit1->setRange(range.Min, range.Max);
  SpinEdit1->setValue(range.Value);
}

std::optional<int> TMLD::ChosenLine() const {
  // Parses the typed text because value() would still give a number when the field is empty.
  return ParseGotoLine(SpinEdit1->cleanText().toStdString(), FRange);
}

void TMLD::TryAccept() {
  std::optional<int> line = ChosenLine();
  if (line && *line > 0) accept();
}

void TMLD::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Centres the dialog: on a 1920 by 1080 screen at the origin, (959, 539) less (144, 37) puts its
  // corner at (815, 502).
  if (QScreen *screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  SpinEdit1->setFocus();
  // With the old number selected, typing replaces it.
  SpinEdit1->selectAll();
}

void GotoLineCommand(TMain &main) {
  TMLD &dialog = TMLD::Instance();
  dialog.Prepare(GotoLineRange(main.Edit()));
  if (main.Core().ShowModalFor(&dialog, &main) != QDialog::Accepted) return;
  if (std::optional<int> line = dialog.ChosenLine()) GotoLogicalLine(main.Edit(), *line);
}
