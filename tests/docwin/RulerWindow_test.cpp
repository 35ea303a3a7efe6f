// The ruler in a real window: drawn in the editor's top margin, its caret
// marker following the caret on the screen.
#include "FakeCore.h"
#include "docwin/TMain.h"
#include "model/Ruler.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace {

class RulerWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    Core.Settings.ShowCN = true;
    Main = Core.NewWindow();
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
    Main->DoUpdate();
    Main->Edit().SetText("abcdefghijklmnopqrstuvwxyz\r\nsecond");
  }
  // What the window shows: its backing store as the screen has it, not a
  // fresh rendering (which would repaint the ruler whole).
  QImage Strip() {
    QWidget *vp = Main->MainEdit->viewport();
    const QPoint at = vp->mapTo(Main, QPoint(0, 0));
    const QImage shown = Main->screen()->grabWindow(Main->winId()).toImage();
    return shown.copy(at.x(), at.y(), vp->width(), vp->height());
  }
  // The marker's band is XORed with the background XOR grey: grey on white.
  // Nothing else of the ruler reaches its top row.
  bool MarkerAt(const QImage &img, int x) { return img.pixelColor(x, 0) == QColor(128, 128, 128); }
  FakeCore Core;
  TMain *Main = nullptr;
};

TEST_F(RulerWindowTest, TopMarginHoldsTicksAndTheMarkerFollowsTheCaret) {
  ZIvoVodu &e = Main->Edit();
  EXPECT_EQ(e.TopMargin(), 14);
  e.MoveCaretTo(3, 0, 0);
  const int before = e.CaretX();
  ASSERT_TRUE(QTest::qWaitFor([&] { return MarkerAt(Strip(), before); }));
  // A tick of column 2 is grey in the strip.
  const int tick = e.TextLeft() + e.CharWidth();
  EXPECT_EQ(Strip().pixelColor(tick, 8), QColor(128, 128, 128));

  e.MoveCaretTo(12, 0, 0);
  const int after = e.CaretX();
  ASSERT_GT(after - before, 8);
  ASSERT_TRUE(QTest::qWaitFor([&] { return MarkerAt(Strip(), after); }));
  EXPECT_FALSE(MarkerAt(Strip(), before)) << "the old marker is gone";
  EXPECT_EQ(Main->Ruler().FRulerX, after);
}

TEST_F(RulerWindowTest, RulerOffLeavesTheStripEmpty) {
  Core.Settings.ShowCN = false;
  Main->DoUpdate();
  EXPECT_EQ(Main->Edit().TopMargin(), 4);
  Main->Edit().MoveCaretTo(3, 0, 0);
  // Once the window has repainted, nothing of the ruler is left on top.
  const auto blankTop = [&] {
    const QImage img = Strip();
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, 1) != QColor(Qt::white)) return false;
    return true;
  };
  EXPECT_TRUE(QTest::qWaitFor(blankTop));
}

} // namespace
