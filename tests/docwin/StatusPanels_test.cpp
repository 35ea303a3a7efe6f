#include "docwin/StatusPanels.h"

#include "FakeCore.h"
#include "docwin/DocInfoPage.h"
#include "docwin/TMain.h"
#include "docwin/ToolBar.h"
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>

namespace {

QString Q(const char *utf8) {
  return QString::fromUtf8(utf8);
}

class StatusTest : public ::testing::Test {
protected:
  void SetUp() override {
    Main = Core.NewWindow();
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  }
  QLabel *Panel(int i) { return Main->findChild<QLabel *>(QString("Panel%1").arg(i)); }
  FakeCore Core;
  TMain *Main = nullptr;
};

TEST(StatusPanelWidths, HintPanelTakesWhatTheOthersLeave) {
  EXPECT_EQ(TStatusPanels::Widths(600), (std::array<int, 6>{0, 464, 60, 0, 60, 16}));
  EXPECT_EQ(TStatusPanels::Widths(100), (std::array<int, 6>{0, 0, 60, 0, 60, 16}));
}

// The panels on a bar of their own, following a document on a bare engine:
// the modified mark is the document's state, the texts are said by name.
TEST(StatusPanelsAlone, FollowTheDocumentAndShowWhatTheyAreTold) {
  TNullEditHost host;
  ZIvoVodu edit(host);
  TTvlCnf settings = DefaultTvlCnf("");
  auto document = std::make_unique<TDocument>(edit, settings, TDocumentSeam{});
  QStatusBar bar;
  TStatusPanels panels(&bar, *document);
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), "");
  edit.TypeText("x");
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), Q("変更あり"));
  edit.Undo();
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), "");
  edit.SetModified(true);
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), Q("変更あり"));
  document->Empty();
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), "");

  panels.ShowHint("ヒント");
  EXPECT_EQ(panels.Text(TStatusPanels::Hint), Q("ヒント"));
  panels.ShowHint("");
  EXPECT_EQ(panels.Text(TStatusPanels::Hint), "");
  panels.ShowFirstInputMode(true);
  EXPECT_EQ(panels.Text(TStatusPanels::InputMode), Q("挿入"));
  panels.ShowFirstInputMode(false);
  EXPECT_EQ(panels.Text(TStatusPanels::InputMode), Q("上書"));
  panels.ShowInputMode(true);
  EXPECT_EQ(panels.Text(TStatusPanels::InputMode), Q("通常入力"));
  panels.ShowInputMode(false);
  EXPECT_EQ(panels.Text(TStatusPanels::InputMode), Q("上書入力"));
  // The document may go first: the panels then follow nothing.
  document.reset();
  edit.TypeText("y");
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), "");
}

TEST_F(StatusTest, PanelOneFollowsEveryResize) {
  TStatusPanels &panels = Main->StatusPanels();
  for (int width : {674, 900, 400}) {
    Main->resize(width, 467);
    const int strip = Panel(1)->parentWidget()->width();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(1)->width() == strip - 136; }))
        << Panel(1)->width();
    EXPECT_EQ(panels.Width(1), strip - 136);
    EXPECT_GT(strip, width - 40) << "the panels span the bar beside the about button";
    EXPECT_EQ(Panel(2)->width(), 60);
    EXPECT_EQ(Panel(4)->width(), 60);
    EXPECT_EQ(Panel(5)->width(), 16);
    EXPECT_EQ(Panel(5)->geometry().right() + 1, strip);
  }
  // The panels ask for no width of their own: they never keep the window
  // from shrinking.
  EXPECT_LT(Main->statusBar()->minimumSizeHint().width(), 100);
}

TEST_F(StatusTest, AboutButtonSitsLeftOfThePanels) {
  QWidget *bar = Main->Parts().AboutBar;
  ASSERT_NE(bar, nullptr);
  EXPECT_LT(bar->mapTo(Main, QPoint(0, 0)).x(), Panel(1)->mapTo(Main, QPoint(0, 0)).x());
}

TEST_F(StatusTest, EditorFocusShowsTheEnclosureHintAndLeavingClearsIt) {
  Main->activateWindow();
  Main->MainEdit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Main->MainEdit->hasFocus(); }));
  Main->StatusPanels().ShowHint("other");
  Main->Edit().Input().FocusIn();
  EXPECT_EQ(Main->StatusPanels().Text(TStatusPanels::Hint), Q(ShiftHintText));
  // To another control of the window: the hint goes.
  Main->Parts().DocInfo->IL->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Main->Parts().DocInfo->IL->hasFocus(); }));
  EXPECT_EQ(Main->StatusPanels().Text(TStatusPanels::Hint), "");
}

TEST_F(StatusTest, InputModeWithAndWithoutTheLock) {
  struct {
    bool lock;
    bool insert;
    const char *shown;
    bool insertAfter;
  } cases[] = {{false, true, "通常入力", true},
               {false, false, "上書入力", false},
               {true, false, "通常入力", true},
               {true, true, "通常入力", true}};
  for (const auto &c : cases) {
    Core.Settings.InsL = c.lock;
    Main->Edit().OnChangeInsMode(Main->Edit(), c.insert);
    EXPECT_EQ(Main->StatusPanels().Text(TStatusPanels::InputMode), Q(c.shown))
        << c.lock << c.insert;
    EXPECT_EQ(Main->Edit().InsertMode(), c.insertAfter);
  }
}

} // namespace
