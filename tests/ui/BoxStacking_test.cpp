// A box raised while a window that stays on top is up (the find dialog)
// stands above that window and takes the keyboard; when it closes, the
// control that had the keyboard gets it back. Both kinds of box: the plain
// report of the seam and the message strip's question.
#include "ui/BoxStacking.h"

#include "ui/DialogSeam.h"
#include "ui/wfInfoCore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// What the box was like once it held the keyboard.
struct TSeenBox {
  bool shown = false;
  bool active = false;
  bool onTop = false;
  QWidget *owner = nullptr;
};

// Runs `raise` (which opens a modal box) and, from inside the box's loop,
// notes how the box stands once it is active, then presses Enter on it.
TSeenBox RaiseAndClose(const std::function<void()> &raise) {
  TSeenBox seen;
  QTimer poll;
  QDeadlineTimer deadline(5000);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget *box = QApplication::activeModalWidget();
    if (!box) return;
    seen.shown = true;
    if (!box->isActiveWindow() && !deadline.hasExpired()) return;
    seen.active = box->isActiveWindow();
    seen.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    seen.owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    poll.stop();
    QWidget *target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, Qt::Key_Return);
  });
  poll.start(10);
  raise();
  return seen;
}

struct BoxOverATopWindow : ::testing::Test {
  QDialog top{nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint};
  QLineEdit *field = nullptr;

  void SetUp() override {
    auto *layout = new QVBoxLayout(&top);
    field = new QLineEdit(&top);
    layout->addWidget(field);
    top.show();
    top.activateWindow();
    field->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(top.isActiveWindow(), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, 5000);
  }
};

TEST_F(BoxOverATopWindow, TheBoxStandsAboveTakesTheKeyboardAndGivesItBack) {
  TwfInfoCore strip; // the core window's strip: hidden, as the core window is
  const struct {
    const char *name;
    std::function<void()> raise;
  } boxes[] = {
      {"a report of the seam", [] { TDialogSeam::Tell("Error:OC001"); }},
      {"an error of a handler", [] { TDialogSeam::ReportException("need right parenthesis"); }},
      {"a question of the strip",
       [&] {
         strip.Ask("置換しますか？", {"置換する", "置換しない"}, 1);
       }},
  };
  for (const auto &b : boxes) {
    const TSeenBox seen = RaiseAndClose(b.raise);
    EXPECT_TRUE(seen.shown) << b.name;
    EXPECT_TRUE(seen.active) << b.name;
    EXPECT_TRUE(seen.onTop) << b.name;
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), field, 5000);
    EXPECT_TRUE(top.isActiveWindow()) << b.name;
  }
}

TEST_F(BoxOverATopWindow, APlainBoxBelongsToTheActiveWindow) {
  const TSeenBox seen = RaiseAndClose([] { TDialogSeam::Tell("Error:OC007"); });
  EXPECT_EQ(seen.owner, &top);
}

// Without a window on top the box is an ordinary window.
TEST(BoxStacking, NoWindowOnTopLeavesTheBoxOrdinary) {
  QDialog plain;
  plain.show();
  QTRY_VERIFY_WITH_TIMEOUT(plain.isVisible(), 5000);
  EXPECT_FALSE(AWindowStaysOnTop());
  const TSeenBox seen = RaiseAndClose([] { TDialogSeam::Tell("Error:OC001"); });
  EXPECT_TRUE(seen.shown);
  EXPECT_FALSE(seen.onTop);
}

} // namespace
