/*
 * Builds a side-bar page of text figures and fills it from the editor handed in with each call;
 * the page keeps no editor of its own. A full refresh analyses either the selection or the whole
 * text, as the combo box stands, and rewrites the four value labels, while the lighter one
 * rewrites the caret label alone. A choice in the combo box analyses nothing here: it leaves as a
 * signal, and the figures stay as they are until the next refresh.
 */
#include "docwin/DocInfoPage.h"

#include "model/DocStats.h"
#include "plat/qt/QtStrings.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *ValueLabel(QWidget *parent, const char *name) {
  auto *label = new QLabel("0", parent);
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setIndent(12);
  return label;
}

} // namespace

TDocInfoPage::TDocInfoPage(QWidget *parent) : QWidget(parent) {
  setObjectName("DocInfoPage");
  auto *layout = new QVBoxLayout(this);
  IL_XY = ValueLabel(this, "IL_XY");
  IL = new QComboBox(this);
  IL->setObjectName("IL");
  // The items' order must stay that of TScope, since UIP compares the bare index with WholeText
  // and ScopeChosen sends it out.
  IL->addItem(plat::Utf8ToQString("選択範囲を解析"));
  IL->addItem(plat::Utf8ToQString("全体の文字列を解析"));
  IL_CC = ValueLabel(this, "IL_CC");
  IL_BC = ValueLabel(this, "IL_BC");
  IL_LC = ValueLabel(this, "IL_LC");
  layout->addWidget(new QLabel(plat::Utf8ToQString("カーソル位置"), this));
  layout->addWidget(IL_XY);
  layout->addWidget(IL);
  layout->addWidget(new QLabel(plat::Utf8ToQString("文字数"), this));
  layout->addWidget(IL_CC);
  layout->addWidget(new QLabel(plat::Utf8ToQString("バイト数"), this));
  layout->addWidget(IL_BC);
  layout->addWidget(new QLabel(plat::Utf8ToQString("行数"), this));
  layout->addWidget(IL_LC);
  layout->addWidget(new QLabel(plat::Utf8ToQString("あまりあてにしないで下さい"), this));
  layout->addStretch(1);
  // activated: only a choice by the user, never a change from code.
  connect(IL, &QComboBox::activated, this, &TDocInfoPage::ScopeChosen);
}

void TDocInfoPage::UIP(const ZIvoVodu &edit) {
  const TDocInfo info = AnalyseDocument(edit, IL->currentIndex() == WholeText);
  IL_XY->setText(plat::Utf8ToQString(info.Caret));
  IL_BC->setText(QString::number(info.Bytes));
  IL_LC->setText(plat::Utf8ToQString(LinesLabel(info)));
  IL_CC->setText(QString::number(info.Chars));
}

void TDocInfoPage::ShowDisplayPos(const ZIvoVodu &edit) {
  IL_XY->setText(plat::Utf8ToQString(DisplayPosText(edit)));
}
