/*
 * Lays a read-only editor holding the first page over the window's editor and resizes it with that
 * editor.
 */
#include "docwin/LoadPreview.h"

#include "ui/SonEditWidget.h"

#include <QEvent>

TLoadPreview::TLoadPreview(TSonEditWidget &editor, const std::string &page)
    : FEditor(&editor), FPage(new TSonEditWidget(&editor)) {
  ZIvoVodu &e = FPage->Edit();
  e.ApplySettings(editor.Edit().Settings());
  e.SetText(page);
  e.ReadOnly = true;
  FPage->setFocusPolicy(Qt::NoFocus); // keys stay with the window's editor
  FPage->setGeometry(editor.rect());
  FPage->show();
  FPage->raise();
  editor.installEventFilter(this);
}

TLoadPreview::~TLoadPreview() {
  if (FEditor) FEditor->removeEventFilter(this);
  // As a child of the window's editor the page may already be deleted with it; FPage is then null.
  delete FPage.data();
}

bool TLoadPreview::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FEditor && event->type() == QEvent::Resize && FPage)
    FPage->setGeometry(FEditor->rect());
  return false;
}
