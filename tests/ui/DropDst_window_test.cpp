// The interface components together in one small window, as a document
// window uses them: files dropped on the form become clickable notes in the
// strip, a click on a note reports its text, and the window's context menu
// is drawn with the gradients.

#include "ui/DrawMenus.h"
#include "ui/DropDst.h"
#include "ui/wfInfoCore.h"

#include <QApplication>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The form is declared first because the initialisers below take its address, and members are
// destroyed in reverse order, so the popup, held by value, goes before the form it was built on.
struct Window {
  QMainWindow form;
  TDrawMainMenu *bar = new TDrawMainMenu(&form);
  TwfInfoCore *strip = nullptr;
  TDropDst *drop = new TDropDst(&form);
  TDrawPopupMenu popup{&form};

  Window() {
    form.setMenuBar(bar);
    ApplyDocumentMenuLook(*bar->MenuDrawParam());
    bar->AddDrawMenu("ファイル(&F)")->addAction("閉じる(&W)");
    auto *central = new QWidget(&form);
    auto *layout = new QVBoxLayout(central);
    // The empty widget takes the spare height through its stretch of 1, which leaves the strip
    // along the bottom edge.
    layout->addWidget(new QWidget(central), 1);
    strip = new TwfInfoCore(central);
    layout->addWidget(strip);
    form.setCentralWidget(central);
    drop->SetTarget(htForm);
    // The lambda keeps a pointer to this Window, so a Window must stay where it was built while
    // drops can arrive.
    drop->OnFileDrop = [this](TDropDst *, const std::vector<std::string> &files, int, int) {
      for (const std::string &f : files)
        strip->Add(f, 3000, true, 0);
    };
    strip->OnClickLabel = [](TwfInfoCore *s, PMesDt m) { s->Tell(m->Label->text().toStdString()); };
    ApplyDocumentMenuLook(*popup.MenuDrawParam());
    popup.addAction("切り取り(&X)");
    popup.addAction("貼り付け(&V)");
    form.resize(400, 300);
    form.show();
  }
};

TEST(ComponentsWindow, DroppedFilesBecomeNotesThatReportTheirText) {
  TScriptedAnswers answers;
  TScopedAnswerer scoped(answers);
  Window w;
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/tmp/一.txt"), QUrl::fromLocalFile("/tmp/二.txt")});
  const QPointF at(120, 80);
  // sendEvent bypasses the desktop's drag handling, so the enter event is sent and checked by hand
  // before the drop.
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w.form, &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w.form, &dropEvent);

  const auto notes = w.strip->Messages();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1]->Label->text(), QString("/tmp/二.txt"));
  QTest::mouseClick(notes[1]->Label, Qt::LeftButton);
  // Pending events run before the answers are read, so a report that waits for the event loop is
  // counted too.
  QCoreApplication::processEvents();
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_EQ(answers.Asked()[0].Text, "/tmp/二.txt");
  EXPECT_EQ(answers.Asked()[0].Caption, "報告");

  w.popup.popup(w.form.mapToGlobal(QPoint(20, 20)));
  const QImage img = w.popup.grab().toImage();
  const QRect item = w.popup.actionGeometry(w.popup.actions().at(1));
  // The samples are the two ends of the gradient, a lighter grey near the left and a darker one at
  // QRect::right(), which is the item's last column. The item's top row is used to keep clear of
  // the caption.
  EXPECT_EQ(img.pixelColor(item.left() + 8, item.top()), QColor(221, 221, 221));
  EXPECT_EQ(img.pixelColor(item.right(), item.top()), QColor(204, 204, 204));
  w.popup.hide();
}

} // namespace
