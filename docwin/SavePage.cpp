/*
 * Ties two drop-down lists to the document's save codes by row number: a picked row goes to the
 * document, and Show turns the document's own values back into rows.
 */
#include "docwin/SavePage.h"

#include "docwin/WebPage.h"

#include "plat/qt/QtStrings.h"

#include <QComboBox>
#include <QFormLayout>

namespace {

// The order of `items` matters, because a row's index is the number handed to ChooseJCode or
// ChooseRCode: "UTF-8" is sent as 3, "LF" as 2.
QComboBox *CodeList(const char *name, std::initializer_list<const char *> items, QWidget *page) {
  auto *list = new QComboBox(page);
  list->setObjectName(name);
  for (const char *item : items)
    list->addItem(plat::Utf8ToQString(item));
  return list;
}

} // namespace

TSavePage::TSavePage(TDocument &document, std::function<void(const std::string &)> tell,
                     QWidget *parent)
    : QWidget(parent), FDocument(document) {
  auto *form = new QFormLayout(this);
  FJCode =
      CodeList("JCode", {"デフォルト", "Shift-JIS", "EUC-JP", "UTF-8", "UTF-8 (BOM)", "JIS"}, this);
  FRCode = CodeList("RCode", {"デフォルト", "CR+LF", "LF", "CR"}, this);
  form->addRow(plat::Utf8ToQString("文字コード"), FJCode);
  form->addRow(plat::Utf8ToQString("改行コード"), FRCode);
  FPicture = new TWebPagePicture(std::move(tell), this);
  form->addRow(FPicture);
  // Only a choice by the user reaches the document (activated is not emitted
  // when the lists are set from code); the lists then show what it kept.
  connect(FJCode, &QComboBox::activated, this, [this](int index) {
    FDocument.ChooseJCode(index);
    Show();
  });
  connect(FRCode, &QComboBox::activated, this, [this](int index) {
    FDocument.ChooseRCode(index);
    Show();
  });
  // Changes of other kinds, such as caret moves, leave the lists alone.
  FListening = document.Listen([this](TDocChange change) {
    if (change == TDocChange::Codes) Show();
  });
  // Sets the first rows now, without waiting for a change to be announced.
  Show();
}

void TSavePage::Show() {
  FJCode->setCurrentIndex(FDocument.JCode());
  FRCode->setCurrentIndex(FDocument.RCode());
}
