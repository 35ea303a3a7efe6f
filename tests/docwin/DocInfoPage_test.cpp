/*
 * Checks the document information page of the side bar and the line-number pane of a document
 * window made by FakeCore. Tests put text into the editor and read the page's labels straight
 * afterwards; the figures follow edits while the page is shown and stay put while another page is.
 * The pane's test works on pixels instead, so it needs the window on screen and has to wait for
 * repaints.
 */
#include "docwin/DocInfoPage.h"

#include "FakeCore.h"
#include "docwin/LineNumberPane.h"
#include "docwin/SideBar.h"
#include "docwin/TMain.h"
#include "plat/VirtualKeys.h"
#include "ui/wfInfoCore.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace {

QString Q(const char *utf8) {
  return QString::fromUtf8(utf8);
}

class DocInfoTest : public ::testing::Test {
protected:
  // FakeCore deletes the window in its destructor, so Main is a plain pointer without ownership.
  void SetUp() override { Main = Core.NewWindow(); }
  TDocInfoPage &Page() { return *Main->Parts().DocInfo; }
  void ShowInfoPage() { Main->SideBar().ShowPage(TSideBar::InfoPage); }
  void ChooseScope(int scope) {
    Page().IL->setCurrentIndex(scope);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is sent by
    // hand.
    emit Page().IL->activated(scope);
  }
  FakeCore Core;
  TMain *Main = nullptr;
};

TEST_F(DocInfoTest, PageStartsAtZeroOnTheSelection) {
  EXPECT_EQ(Main->SideBar().Pages()->tabText(TSideBar::InfoPage), Q("文書情報"));
  EXPECT_EQ(Page().IL->currentIndex(), TDocInfoPage::Selection);
  EXPECT_EQ(Page().IL->itemText(1), Q("全体の文字列を解析"));
  for (QLabel *l : {Page().IL_XY, Page().IL_CC, Page().IL_BC, Page().IL_LC})
    EXPECT_EQ(l->text(), "0");
}

TEST_F(DocInfoTest, ShowingThePageAnalysesAndEditsKeepItCurrent) {
  Main->Edit().SetText("ab\r\ncd");
  ShowInfoPage();
  EXPECT_EQ(Page().IL_XY->text(), Q("1行 1列"));
  EXPECT_EQ(Page().IL_LC->text(), "-");
  Main->Edit().SelectAll();
  // ab, the break and cd are 6 bytes; the character count leaves the break out and gives 4.
  EXPECT_EQ(Page().IL_BC->text(), "6");
  EXPECT_EQ(Page().IL_CC->text(), "4");
  Main->Edit().ClearSelection();
  Main->Edit().TypeText("xyz");
  EXPECT_EQ(Page().IL_XY->text(), Q("1行 4列"));
  EXPECT_EQ(Page().IL_BC->text(), "0");
}

TEST_F(DocInfoTest, WholeTextAddsTheNoticeAndCountsEverything) {
  ShowInfoPage();
  ChooseScope(TDocInfoPage::WholeText);
  ASSERT_EQ(Main->Parts().wfInfoCore1->Messages().size(), 1u);
  EXPECT_EQ(Main->Parts().wfInfoCore1->Messages()[0]->Label->text(),
            Q("大きいファイルの編集中は多少動作が遅くなります。"));
  // Four bytes of half-width kana, 2 for the break and 2 for あ make 8. Each kana and its voicing
  // mark count as one character and the break as none, so 2 + 1 = 3. The caret ends in column 3
  // because あ takes up two columns.
  Main->Edit().TypeText("\xB6\xDE\xB7\xDE\r\n\x82\xA0"); // ｶﾞｷﾞ, a break, あ
  EXPECT_EQ(Page().IL_BC->text(), "8");
  EXPECT_EQ(Page().IL_CC->text(), "3");
  EXPECT_EQ(Page().IL_LC->text(), "2");
  EXPECT_EQ(Page().IL_XY->text(), Q("2行 3列"));
  // Back to the selection: no second notice.
  ChooseScope(TDocInfoPage::Selection);
  EXPECT_EQ(Main->Parts().wfInfoCore1->Messages().size(), 1u);
  EXPECT_EQ(Page().IL_LC->text(), "-");
}

TEST_F(DocInfoTest, OtherPageLeavesTheFiguresAlone) {
  Main->SideBar().ShowPage(TSideBar::SavePage);
  Main->Edit().TypeText("abc");
  EXPECT_EQ(Page().IL_XY->text(), "0");
}

TEST_F(DocInfoTest, FocusShowsTheDisplayRowUntilTheNextAnalysis) {
  Main->Edit().SetClientSize(800, 600); // not shown: the size that lets it wrap
  // Wrapping at 10 puts abcdef on the second row, so cell 3 there is offset 13 of the line: column
  // 14 counted from 1, but row 2, column 4 on display.
  Main->Edit().SetColumn(10);
  Main->Edit().SetText("0123456789abcdef");
  Main->Edit().MoveCaretTo(3, 1, 0); // the second row of the one line
  ShowInfoPage();
  EXPECT_EQ(Page().IL_XY->text(), Q("1行 14列"));
  Main->Edit().Input().FocusIn();
  EXPECT_EQ(Page().IL_XY->text(), Q("2行 4列（表示行）"));
}

// ---- the line-number pane ------------------------------------------------------

TEST_F(DocInfoTest, LineNumberPaneFollowsShowLN) {
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  Core.Settings.ShowLN = false;
  Main->DoUpdate();
  EXPECT_TRUE(Main->Parts().LNPaintBox->isHidden());
  Core.Settings.ShowLN = true;
  Main->DoUpdate();
  ASSERT_TRUE(Main->Parts().LNPaintBox->isVisible());
  EXPECT_EQ(Main->Parts().LNPaintBox->width(), 50);
  EXPECT_LT(Main->Parts().LNPaintBox->x(), Main->MainEdit->x());
  Main->Edit().SetText("a\r\nb\r\nc");
  QImage shot = Main->Parts().LNPaintBox->grab().toImage();
  // White with the grey edge line and grey digits.
  EXPECT_EQ(shot.pixelColor(0, shot.height() - 1), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(49, 5), QColor(128, 128, 128));
  int grey = 0;
  for (int y = 0; y < 3 * Main->Edit().LinePitch() + 4; ++y)
    for (int x = 0; x < 48; ++x)
      grey += shot.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_GT(grey, 10);

  // A new line: the window's pane shows its number once it has repainted
  // (read from what the screen has, not from a fresh rendering).
  const auto numberOnRow = [&](int row) {
    // The grab covers the whole window, so the pane's origin is needed to find its pixels.
    const QPoint at = Main->Parts().LNPaintBox->mapTo(Main, QPoint(0, 0));
    const QImage shown = Main->screen()->grabWindow(Main->winId()).toImage();
    const int pitch = Main->Edit().LinePitch();
    for (int y = row * pitch + 4; y < (row + 1) * pitch + 4; ++y)
      for (int x = 0; x < 48; ++x)
        if (shown.pixelColor(at.x() + x, at.y() + y) != QColor(Qt::white)) return true;
    return false;
  };
  // Rows count from 0. Row 2 must be drawn and row 3 still blank before the key is sent, or the
  // last wait could pass without the new line.
  ASSERT_TRUE(QTest::qWaitFor([&] { return numberOnRow(2); }));
  EXPECT_FALSE(numberOnRow(3));
  Main->Edit().Input().KeyDown(VK_RETURN, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return numberOnRow(3); }));
}

} // namespace
