/*
 * Checks the status bar's panels at three levels: the width arithmetic alone, panels on a bare bar
 * with an engine that has no window, and panels in a shown window of a fake core. Modified mark
 * and caret text come from the document and its editor, while hints and input modes are told to
 * the panels. The caret label is brought up to date by the event loop, so tests that look at
 * labels or real widths have to wait for it.
 */
#include "docwin/StatusPanels.h"

#include "FakeCore.h"
#include "docwin/DocInfoPage.h"
#include "docwin/TMain.h"
#include "docwin/ToolBar.h"
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "tests/support/TempFiles.h"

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

// The window is shown and exposed before a test starts, since the tests measure laid out widths
// and move the keyboard focus.
class StatusTest : public ::testing::Test {
protected:
  void SetUp() override {
    Main = Core.NewWindow();
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  }
  // Finds a label by its object name, which ends in the panel's number; null if there is none.
  QLabel *Panel(int i) { return Main->findChild<QLabel *>(QString("Panel%1").arg(i)); }
  TempDir Dir;
  FakeCore Core;
  TMain *Main = nullptr;
};

// Three panels are fixed, 60 + 60 + 16 = 136, so a bar of 600 leaves 464 for the hint. A bar of
// 100 would leave -36, which is held at 0. The second argument is the caret panel's width: 600 -
// 136 - 200 = 264.
TEST(StatusPanelWidths, HintPanelTakesWhatTheOthersLeave) {
  EXPECT_EQ(TStatusPanels::Widths(600), (std::array<int, 6>{0, 464, 60, 0, 60, 16}));
  EXPECT_EQ(TStatusPanels::Widths(100), (std::array<int, 6>{0, 0, 60, 0, 60, 16}));
  EXPECT_EQ(TStatusPanels::Widths(600, 200), (std::array<int, 6>{0, 264, 60, 200, 60, 16}));
}

// The panels on a bar of their own, following a document on a bare engine:
// the modified mark is the document's state, the texts are said by name.
TEST(StatusPanelsAlone, FollowTheDocumentAndShowWhatTheyAreTold) {
  TNullEditHost host;
  ZIvoVodu edit(host);
  TTvlCnf settings = DefaultTvlCnf("");
  // Held by pointer so that the test can destroy the document while the engine and the panels live
  // on.
  auto document = std::make_unique<TDocument>(edit, settings, TDocumentSeam{});
  QStatusBar bar;
  TStatusPanels panels(&bar, *document);
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), "");
  edit.TypeText("x");
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), Q("変更あり"));
  edit.Undo();
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), "");
  // The mark can also be set without an edit, and emptying the document takes it away again.
  edit.SetModified(true);
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), Q("変更あり"));
  document->Empty();
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), "");

  panels.ShowHint("ヒント");
  EXPECT_EQ(panels.Text(TStatusPanels::Hint), Q("ヒント"));
  panels.ShowHint("");
  EXPECT_EQ(panels.Text(TStatusPanels::Hint), "");
  // The first display of the input mode has shorter words than the later ones for the same two
  // states.
  panels.ShowFirstInputMode(true);
  EXPECT_EQ(panels.Text(TStatusPanels::InputMode), Q("挿入"));
  panels.ShowFirstInputMode(false);
  EXPECT_EQ(panels.Text(TStatusPanels::InputMode), Q("上書"));
  panels.ShowInputMode(true);
  EXPECT_EQ(panels.Text(TStatusPanels::InputMode), Q("通常入力"));
  panels.ShowInputMode(false);
  EXPECT_EQ(panels.Text(TStatusPanels::InputMode), Q("上書入力"));
  panels.ShowCaretPanel(true);
  EXPECT_EQ(panels.Text(TStatusPanels::Caret), Q("1行 1列　Shift-JIS　CR LF　EOF"));
  // The document may go first: the panels then follow nothing.
  document.reset();
  edit.TypeText("y");
  EXPECT_EQ(panels.Text(TStatusPanels::Modified), "");
  EXPECT_EQ(panels.Text(TStatusPanels::Caret), Q("1行 1列　Shift-JIS　CR LF　EOF"));
}

TEST_F(StatusTest, PanelOneFollowsEveryResize) {
  TStatusPanels &panels = Main->StatusPanels();
  panels.ShowCaretPanel(false);
  // Grows first and then shrinks below the starting width, so that a panel which only ever widens
  // would fail.
  for (int width : {674, 900, 400}) {
    Main->resize(width, 467);
    const int strip = Panel(1)->parentWidget()->width();
    // The layout follows the resize through events, hence the wait. With the caret panel off, the
    // fixed panels take 136 of the strip.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Panel(1)->width() == strip - 136; }))
        << Panel(1)->width();
    EXPECT_EQ(panels.Width(1), strip - 136);
    EXPECT_GT(strip, width - 40) << "the panels span the bar beside the about button";
    EXPECT_EQ(Panel(2)->width(), 60);
    EXPECT_EQ(Panel(4)->width(), 60);
    EXPECT_EQ(Panel(5)->width(), 16);
    // QRect::right() is the last column inside the rectangle, so one is added to get the edge.
    EXPECT_EQ(Panel(5)->geometry().right() + 1, strip);
  }
  // The panels ask for no width of their own: they never keep the window
  // from shrinking.
  EXPECT_LT(Main->statusBar()->minimumSizeHint().width(), 100);
}

// Panel 3 follows the caret, the code and the line break; it is as wide as
// the widest text it showed, and the setting StatusPos hides it.
TEST_F(StatusTest, TheCaretPanelFollowsTheCaretTheCodeAndTheLineBreak) {
  const std::string file = Dir.File("euc.txt");
  WriteBytes(file, "\xC6\xFC\xCB\xDC\nab\n"); // 日本 in EUC-JP, LF
  Main->EditLoad(file);
  Main->DoUpdate();
  TStatusPanels &panels = Main->StatusPanels();
  // The character is given in Unicode, in Shift-JIS and as row and cell, whatever code the file
  // has. The EUC-JP bytes C6 FC give the last pair: C6 - A0 = 38 and FC - A0 = 92.
  EXPECT_EQ(panels.Text(TStatusPanels::Caret), Q("1行 1列　EUC-JP　LF　U+65E5 93FA 38区92点"));
  const int wide = Panel(3)->width();
  EXPECT_GT(wide, 0);
  EXPECT_EQ(panels.Width(1), Panel(1)->parentWidget()->width() - 136 - wide);

  Main->Edit().MoveCaretTo(1, 1, 0);
  EXPECT_EQ(panels.Text(TStatusPanels::Caret), Q("2行 2列　EUC-JP　LF　U+0062 62"));
  EXPECT_EQ(Panel(3)->width(), wide) << "the panels beside it stay where they were";
  Main->Document().ChooseRCode(rciCrLf);
  Main->Document().ChooseJCode(jciUtf8);
  EXPECT_EQ(panels.Text(TStatusPanels::Caret), Q("2行 2列　UTF-8　CR LF　U+0062 62"));
  // Behind the last character of a line there is no code to show, so the line end is named
  // instead; EOF is for the end of the whole text.
  Main->Edit().MoveCaretTo(2, 1, 0);
  EXPECT_EQ(panels.Text(TStatusPanels::Caret), Q("2行 3列　UTF-8　CR LF　行末"));

  Core.Settings.StatusPos = false;
  Main->DoUpdate();
  EXPECT_EQ(panels.Width(TStatusPanels::Caret), 0);
  EXPECT_FALSE(Panel(3)->isVisible());
  EXPECT_EQ(panels.Width(1), Panel(1)->parentWidget()->width() - 136);
}

// A run of caret moves between two events (a Replace All's) is shown once,
// after it; reading the panel meanwhile gives the caret as it stands. A
// document gone before that leaves the panel as it was.
TEST(StatusPanelsAlone, TheCaretPanelFollowsARunOfMovesOnceAfterIt) {
  TNullEditHost host;
  ZIvoVodu edit(host);
  edit.SetText("abc\r\ndef");
  TTvlCnf settings = DefaultTvlCnf("");
  auto document = std::make_unique<TDocument>(edit, settings, TDocumentSeam{});
  QStatusBar bar;
  TStatusPanels panels(&bar, *document);
  panels.ShowCaretPanel(true);
  // The label is read directly here, because asking the panels for the text would bring it up to
  // date and hide the delay.
  auto *label = bar.findChild<QLabel *>("Panel3");
  ASSERT_NE(label, nullptr);
  const QString first = label->text();
  for (int col = 1; col <= 3; ++col)
    edit.MoveCaretTo(col, 1, 0);
  EXPECT_EQ(label->text(), first) << "not yet: the run goes on";
  EXPECT_TRUE(QTest::qWaitFor([&] { return label->text() != first; }));
  EXPECT_EQ(label->text(), Q("2行 4列　Shift-JIS　CR LF　EOF"));

  edit.MoveCaretTo(0, 0, 0);
  EXPECT_EQ(panels.Text(TStatusPanels::Caret), Q("1行 1列　Shift-JIS　CR LF　U+0061 61"));
  // This move is still waiting to be shown when the document goes. Shown late, it would read
  // column 2.
  edit.MoveCaretTo(1, 0, 0);
  document.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(panels.Text(TStatusPanels::Caret), Q("1行 1列　Shift-JIS　CR LF　U+0061 61"));
}

TEST_F(StatusTest, AboutButtonSitsLeftOfThePanels) {
  QWidget *bar = Main->Parts().AboutBar;
  ASSERT_NE(bar, nullptr);
  // Both positions are mapped to the window, since x() of a widget counts from its own parent.
  EXPECT_LT(bar->mapTo(Main, QPoint(0, 0)).x(), Panel(1)->mapTo(Main, QPoint(0, 0)).x());
}

TEST_F(StatusTest, EditorFocusShowsTheEnclosureHintAndLeavingClearsIt) {
  Main->activateWindow();
  Main->MainEdit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Main->MainEdit->hasFocus(); }));
  // Another hint is put up first, so the check passes only if FocusIn itself writes the enclosure
  // hint.
  Main->StatusPanels().ShowHint("other");
  Main->Edit().Input().FocusIn();
  EXPECT_EQ(Main->StatusPanels().Text(TStatusPanels::Hint), Q(ShiftHintText));
  // To another control of the window: the hint goes.
  Main->Parts().DocInfo->IL->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Main->Parts().DocInfo->IL->hasFocus(); }));
  EXPECT_EQ(Main->StatusPanels().Text(TStatusPanels::Hint), "");
}

// With InsL on, a change to overwriting is turned back: the panel shows 通常入力 and the editor stays
// in insert mode. With it off, the requested mode stands.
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
