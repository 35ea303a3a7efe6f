/*
 * A modeless dialog that edits one template's title, content and variable switch and stores them
 * in the core's tree. FillFrom loads the fields from a node; the two register buttons read them
 * back through Title and Content, converted to Shift_JIS with CR LF line breaks. After a change to
 * the tree the core is told through TemplatesChanged, so that the panel follows, and then writes
 * the file. Closing the dialog deletes it, and the destructor reports that to the core, which
 * therefore has to outlive it.
 */
#include "app/Ttuika.h"

#include "app/EditMenu.h"
#include "app/TemplateCore.h"
#include "model/TemplateExpand.h"
#include "model/TuikaSlots.h"
#include "plat/ErrorGuard.h"
#include "plat/qt/QtStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

QString U(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// The content field shows LF line breaks; templates hold CR LF.
QString ContentToField(const std::string &content) {
  return plat::SjisToQString(content).replace("\r\n", "\n");
}

std::string FieldToContent(const QString &text) {
  QString crlf = text;
  // Everything is reduced to LF before LF becomes CR LF, so an existing pair is not doubled:
  // "a\r\nb\rc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
  crlf.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
  return plat::QStringToSjis(crlf);
}

} // namespace

Ttuika::Ttuika(TTemplateCore &core, std::size_t slot, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), FCore(core), FSlot(slot) {
  setObjectName("tuika");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(U("テンプレートの追加・編集"));
  setModal(false);

  Edit1 = new QLineEdit(this);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setMinimumSize(360, 180);
  CheckBox1 = new QCheckBox(U("特殊文字列を使用する"), this);
  ComboBox1 = new QComboBox(this);
  for (const TemplateVariableEntry &entry : TemplateVariableEntries())
    ComboBox1->addItem(plat::SjisToQString(entry.Label));
  // Entry 0 is the resting position of the chooser; ChooserPicked inserts nothing for it.
  ComboBox1->setCurrentIndex(0);
  ComboBox1->installEventFilter(this);
  Label2 = new QLabel(U("半角ドル記号「$」は特殊文字ですので「$;」と入力して下さい"), this);
  Button1 = new QPushButton(U("新規登録"), this);
  Button3 = new QPushButton(U("選択に上書登録"), this);
  Button2 = new QPushButton(U("キャンセル"), this);
  Button1->setDefault(true);
  // Stays off until showEvent asks the tree, or SetOneTemplateSelected reports, that exactly one
  // template is selected.
  Button3->setEnabled(false);
  Edit1->setObjectName("Edit1");
  Memo1->setObjectName("Memo1");
  CheckBox1->setObjectName("CheckBox1");
  ComboBox1->setObjectName("ComboBox1");
  Label2->setObjectName("Label2");
  Button1->setObjectName("Button1");
  Button3->setObjectName("Button3");
  Button2->setObjectName("Button2");

  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel(U("タイトル"), this), 0, 0);
  grid->addWidget(Edit1, 0, 1);
  grid->addWidget(new QLabel(U("内   容"), this), 1, 0, Qt::AlignTop);
  grid->addWidget(Memo1, 1, 1);
  auto *vars = new QHBoxLayout;
  vars->addWidget(CheckBox1);
  vars->addWidget(ComboBox1, 1);
  grid->addLayout(vars, 2, 1);
  grid->addWidget(Label2, 3, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button3);
  buttons->addWidget(Button2);
  grid->addLayout(buttons, 4, 0, 1, 2);
  // Room for the note, which is hidden while the box is not ticked.
  Label2->setMinimumHeight(Label2->sizeHint().height());
  // The size is frozen while Label2 still counts in the layout. CheckBoxChanged hides it only
  // afterwards, so ticking the box later needs no resize.
  setFixedSize(sizeHint());

  UseEditMenu(Edit1, core.EditMenu());
  UseEditMenu(Memo1, core.EditMenu());
  CheckBox1->setChecked(false);
  // Called directly because the box was already unticked and its signal is not connected yet; this
  // gives the chooser and the note their initial state.
  CheckBoxChanged();
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { Guard([&] { CheckBoxChanged(); }); });
  // Qt sends activated only for a choice by the user, so the reset to entry 0 in ChooserPicked
  // does not call back into it.
  connect(ComboBox1, &QComboBox::activated, this,
          [this](int index) { Guard([&] { ChooserPicked(index); }); });
  connect(Button1, &QPushButton::clicked, this, [this] { Guard([&] { Button1Click(); }); });
  connect(Button3, &QPushButton::clicked, this, [this] { Guard([&] { Button3Click(); }); });
  connect(Button2, &QPushButton::clicked, this, [this] { close(); });
}

Ttuika::~Ttuika() {
  FCore.TemplateDialogClosed(this);
}

template <class F> void Ttuika::Guard(F &&f) {
  plat::RunReporting(f, [this](const std::string &text) { FCore.Tell(text); });
}

void Ttuika::FillFrom(TemplateTree::NodeId node) {
  const TemplateTree &tree = FCore.Templates().Tree;
  const TTagData &data = tree.Data(node);
  Memo1->setPlainText(ContentToField(data.Content));
  // The box means the opposite of Plain: ticked when variables are to be expanded. A change of
  // state also updates the chooser and the note through toggled.
  CheckBox1->setChecked(!data.Plain);
  Edit1->setText(plat::SjisToQString(tree.Caption(node)));
}

void Ttuika::SetOneTemplateSelected(bool one) {
  Button3->setEnabled(one);
}

std::string Ttuika::Title() const {
  return plat::QStringToSjis(Edit1->text());
}

std::string Ttuika::Content() const {
  return FieldToContent(Memo1->toPlainText());
}

void Ttuika::CheckBoxChanged() {
  bool on = CheckBox1->isChecked();
  ComboBox1->setEnabled(on);
  Label2->setVisible(on);
}

void Ttuika::ChooserPicked(int index) {
  const std::vector<TemplateVariableEntry> &entries = TemplateVariableEntries();
  // Guards the lookup below: the resting entry, a negative index and one past the end insert
  // nothing.
  if (index <= 0 || static_cast<std::size_t>(index) >= entries.size()) return;
  // Goes in at the cursor and replaces any selected text.
  Memo1->insertPlainText(plat::SjisToQString(entries[static_cast<std::size_t>(index)].Inserted));
  ComboBox1->setCurrentIndex(0);
  Memo1->setFocus();
}

void Ttuika::Button1Click() {
  FCore.Templates().Tree.RegisterNew(Title(), Content(), !CheckBox1->isChecked());
  FCore.TemplatesChanged();
  // With WA_DeleteOnClose, close() hides the dialog and leaves its deletion to the event loop, so
  // FCore can still be used on the next line. A report of a failed write then appears after the
  // dialog has gone.
  close();
  FCore.WriteT();
}

void Ttuika::Button3Click() {
  if (FCore.Ask("上書登録しますか？", {"する", "キャンセル"}, 1) == 1) {
    // On success the dialog closes. On failure it stays open with the typed text, and the panel is
    // still refreshed. The file is written in either case, and also when the question was
    // declined.
    if (FCore.Templates().Tree.OverwriteSelected(Title(), Content(), !CheckBox1->isChecked())) {
      FCore.TemplatesChanged();
      close();
    } else {
      FCore.TemplatesChanged(); // the selection was reduced to one node
    }
  }
  FCore.WriteT();
}

void Ttuika::Place() {
  QWidget *anchor = FCore.DialogAnchor();
  // Without a document window the dialog keeps the position it already has.
  if (!anchor) return;
  // The slot number sets how far the dialog is shifted right and down from the anchor's corner, by
  // the same amount in both directions.
  int offset = TuikaSlots::Offset(FSlot);
  move(anchor->pos() + QPoint(offset, offset));
}

void Ttuika::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  Guard([&] {
    Place();
    // Read from the tree at each showing, since the selection may have been made before this
    // dialog existed.
    Button3->setEnabled(FCore.Templates().Tree.OneTemplateSelected());
    Memo1->setFocus();
  });
}

void Ttuika::changeEvent(QEvent *event) {
  QDialog::changeEvent(event);
  // Qt sends ActivationChange both on gaining and on losing activation; only the gain is reported
  // to the core.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    Guard([&] { FCore.TemplateDialogActivated(this); });
}

// The chooser is worked with the mouse: its keys are dropped.
bool Ttuika::eventFilter(QObject *watched, QEvent *event) {
  if (watched == ComboBox1 &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
    return true;
  return QDialog::eventFilter(watched, event);
}
