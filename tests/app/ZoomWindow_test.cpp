// A user's zoom through the real document windows, offscreen: Ctrl+plus (or
// Ctrl+=), Ctrl+minus and Ctrl+0 on the keyboard and the wheel turned with
// Ctrl held over the text make the editor's text larger and smaller; the
// text is painted at that size, the line-number pane widens with it, the
// message strip says the factor, another window keeps its own, and a new
// size in the settings is zoomed by the same factor.
#include "app/TCoreForm.h"
#include "docwin/EditorView.h"
#include "docwin/LineNumberPane.h"
#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "model/Zoom.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempFiles.h"
#include "ui/DialogSeam.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <string>

namespace {

struct ZoomFixture : ::testing::Test {
  TempDir settings;
  TempDir files;
  TScriptedAnswers answers;
  TScopedAnswerer scoped{answers};
  std::unique_ptr<TCoreForm> core;
  TMain *m = nullptr;

  void SetUp() override {
    core = std::make_unique<TCoreForm>(settings.Path, "/nonexistent-desktop");
    core->Cnf().ShowLN = true;
    core->Cnf().ShowCR = false; // the first line's ink is its text alone
    std::string text = "WWWW\r\n";
    for (int i = 2; i <= 200; ++i)
      text += "line " + std::to_string(i) + "\r\n";
    WriteBytes(files.File("doc.txt"), text);
    m = core->CreateTMain(files.File("doc.txt"));
    ASSERT_NE(m, nullptr);
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    m->MainEdit->setFocus();
  }

  void Ctrl(Qt::Key key) { QTest::keyClick(m->MainEdit, key, Qt::ControlModifier); }
  // A notch of a mouse wheel is 120; away from the user is positive.
  void Wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QWidget *viewport = m->MainEdit->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(viewport, &event);
  }
  int Percent() const { return m->View().ZoomPercent(); }
  int Height() const { return m->Edit().CharHeight(); }
  std::string Notice() const {
    const auto messages = m->Parts().wfInfoCore1->Messages();
    return messages.empty() ? std::string() : messages.back()->Label->text().toStdString();
  }
  // The bounds of what the editor paints of the first line's text (left of
  // the caret, which stands at its end), in the viewport's pixels.
  QRect FirstLineInk() const {
    m->Edit().MoveCaretTo(4, 0, 0);
    QWidget *viewport = m->MainEdit->viewport();
    const QImage image = viewport->grab().toImage();
    const QRgb ground = image.pixel(image.width() - 1, image.height() - 1);
    const int top = m->Edit().CaretY(), bottom = top + m->Edit().LinePitch();
    QRect ink;
    for (int y = top; y < bottom && y < image.height(); ++y)
      for (int x = 0; x < m->Edit().CaretX() - 1; ++x)
        if (image.pixel(x, y) != ground) ink |= QRect(x, y, 1, 1);
    return ink;
  }
};

TEST_F(ZoomFixture, TheKeysAndTheCtrlWheelZoomTheWindowsTextAndCtrl0GoesBack) {
  const int base = Height();
  const QRect baseInk = FirstLineInk();
  const int basePane = m->Parts().LNPaintBox->width();
  ASSERT_FALSE(baseInk.isEmpty());

  Ctrl(Qt::Key_Plus);
  EXPECT_EQ(Percent(), 110);
  EXPECT_GT(Height(), base);
  EXPECT_EQ(Notice(), "表示倍率 110%");
  Ctrl(Qt::Key_Equal); // the same key without Shift
  EXPECT_EQ(Percent(), 125);
  Wheel(120);
  EXPECT_EQ(Percent(), 150);
  EXPECT_EQ(Notice(), "表示倍率 150%") << "one notice, the newest";
  EXPECT_EQ(m->Parts().wfInfoCore1->Messages().size(), 1u);
  const QRect zoomedInk = FirstLineInk();
  EXPECT_GE(zoomedInk.width() * 10, baseInk.width() * 13) << "painted at the larger size";
  EXPECT_GT(zoomedInk.height(), baseInk.height());
  EXPECT_GT(m->Parts().LNPaintBox->width(), basePane) << "the numbers are larger too";

  Ctrl(Qt::Key_Minus);
  EXPECT_EQ(Percent(), 125);
  Wheel(-240); // two notches towards the user
  EXPECT_EQ(Percent(), 100);
  EXPECT_EQ(Height(), base);
  Ctrl(Qt::Key_Minus);
  EXPECT_EQ(Percent(), 90);
  EXPECT_LT(Height(), base);
  Ctrl(Qt::Key_0);
  EXPECT_EQ(Percent(), 100);
  EXPECT_EQ(Height(), base);
  EXPECT_EQ(FirstLineInk(), baseInk);
  EXPECT_EQ(m->Parts().LNPaintBox->width(), basePane);
  EXPECT_EQ(Notice(), "表示倍率 100%");
}

TEST_F(ZoomFixture, AWheelWithoutCtrlScrollsAndZoomsNothing) {
  Wheel(-120, Qt::NoModifier);
  EXPECT_GT(m->Edit().TopRow(), 0);
  EXPECT_EQ(Percent(), 100);
  EXPECT_EQ(Notice(), "");
}

TEST_F(ZoomFixture, EachWindowHasItsOwnZoomAndANewSizeInTheSettingsKeepsIt) {
  TMain *first = m;
  TMain *other = core->CreateTMain("");
  ASSERT_NE(other, nullptr);
  const int otherBase = other->Edit().CharHeight();
  Ctrl(Qt::Key_Plus);
  Ctrl(Qt::Key_Plus);
  EXPECT_EQ(Percent(), 125);
  EXPECT_EQ(other->View().ZoomPercent(), 100);
  EXPECT_EQ(other->Edit().CharHeight(), otherBase);

  // 12 points are 16 pixels: at 125 % 20.
  core->Cnf().FontSize = 12;
  first->DoUpdate();
  EXPECT_EQ(Percent(), 125);
  TZoom zoom;
  zoom.In(16);
  zoom.In(16);
  ASSERT_EQ(zoom.Percent(), 125);
  EXPECT_EQ(first->Edit().Font.Height, zoom.Pixels(16));
  Ctrl(Qt::Key_0);
  EXPECT_EQ(first->Edit().Font.Height, 16);
}

} // namespace
