// The frame of the document window: the command table's states and where
// its commands act, the character transforms, the side bar, the shared
// memo, activation and the next window.
#include "FakeCore.h"
#include "docwin/CharTransformCommands.h"
#include "docwin/EditCommands.h"
#include "docwin/EditorLooks.h"
#include "docwin/MainMenus.h"
#include "docwin/MemoPage.h"
#include "docwin/MenuBarPaint.h"
#include "docwin/SideBar.h"
#include "docwin/TMain.h"
#include "docwin/ToolBar.h"
#include "jtext/CharTransforms.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtTextMetrics.h"
#include "tests/support/TempFiles.h"
#include "ui/DrawMenus.h"
#include "ui/SonEditWidget.h"
#include "ui/wfInfoCore.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// Captions and labels are compared as QString from UTF-8 literals, whereas the editors hold
// Shift-JIS bytes. That is why expected editor text is written with \x escapes and doesn't pass
// through here.
QString Q(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// Compares the whole caption, mnemonic included, so "コピー(&C)" matches and "コピー" does not. The
// first match wins, and a caption that is not there gives nullptr, which callers test before use.
QAction *Find(const std::vector<QAction *> &actions, const char *caption) {
  for (QAction *a : actions)
    if (a->text() == Q(caption)) return a;
  return nullptr;
}

class FrameTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come before NewWindow, so the window never sees another folder. The memo tests read and
    // write "part4" in this folder.
    Core.SettingsFolder = Dir.Path;
    Main = Core.NewWindow();
  }
  TMainMenus &Menus() { return Main->Menus(); }
  QAction *Menu(const char *caption) { return Menus().Action(Q(caption)); }
  QAction *Popup(const char *caption) { return Find(Menus().ActionsOf(kEditPopup), caption); }
  // Tool bar actions are looked up by object name rather than caption, and the result is nullptr
  // when none has that name.
  QAction *Tool(const char *name) {
    for (QAction *a : Menus().ActionsOf(kToolBar))
      if (a->objectName() == name) return a;
    return nullptr;
  }
  // Shows the window and waits until it is the active one.
  void Activate(TMain *main) {
    // The assertion sits in a helper, so a window that never becomes active fails the test but
    // returns only from here: the caller goes on with its next line.
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  }

  // Declared before Core, hence destroyed after it: the folder outlives the core that was given
  // its path.
  TempDir Dir;
  FakeCore Core;
  TMain *Main = nullptr;
};

// ---- enabling ---------------------------------------------------------------

TEST_F(FrameTest, CutAndCopyFollowMainEditsSelectionInMenuToolBarAndPopup) {
  // The six actions are fetched once and the same pointers are checked after each change of the
  // selection, so their states have to follow without the menus being asked again.
  const std::vector<QAction *> cutCopy = {Menu("切り取り(&X)"),  Menu("コピー(&C)"),
                                          Tool("CutB"),          Tool("CopyB"),
                                          Popup("切り取り(&X)"), Popup("コピー(&C)")};
  for (QAction *a : cutCopy) {
    // Stops at a caption or name that was not found; the later loops use the pointers unchecked.
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
  }
  Main->Edit().TypeText("abc");
  Main->Edit().SelectAll();
  for (QAction *a : cutCopy)
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
  Main->Edit().ClearSelection();
  for (QAction *a : cutCopy)
    EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
}

TEST_F(FrameTest, UndoFollowsTheModifiedFlagAndRedoItsAvailability) {
  QAction *undo = Menu("元に戻す(&U)"), *undoB = Tool("UndoB");
  QAction *redo = Menu("やり直し(&R)"), *redoB = Tool("RedoB");
  for (QAction *a : {undo, undoB, redo, redoB})
    EXPECT_FALSE(a->isEnabled());
  Main->Edit().TypeText("x");
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_TRUE(undoB->isEnabled());
  // With one typed "x" a single undo brings the document back to unmodified, which turns undo off
  // and redo on; the redo below uses up the only step and turns redo off.
  undoB->trigger();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());
  EXPECT_TRUE(redoB->isEnabled());
  redoB->trigger();
  EXPECT_EQ(Main->Edit().GetText(), "x");
  EXPECT_FALSE(redoB->isEnabled());
}

TEST_F(FrameTest, EveryCommandOfTheTableIsWired) {
  // A row without an action would be a menu item or button that does nothing.
  for (const TCommandRow &row : DocumentCommands())
    if (row.caption) {
      // Rows without a caption are passed over, and the caption names the row that fails.
      EXPECT_TRUE(static_cast<bool>(row.action)) << row.caption;
    }
}

// ---- where the commands act -------------------------------------------------

TEST_F(FrameTest, MenuCommandsActOnTheFocusedControlToolButtonsOnMainEdit) {
  // Qt gives the keyboard focus only within the active window, and the memo's editor can take it
  // only once its page is shown. So the order is activate, show the page, set the focus, then wait
  // until the window reports it.
  Activate(Main);
  Main->Edit().SetText("main text");
  Main->SideBar().ShowPage(TSideBar::MemoPage);
  Main->Parts().Memo->SetText("memo text");
  Main->Parts().Memo->MemoEdit->setFocus();
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return Main->FocusedControl() == Main->Parts().Memo->MemoEdit; }));
  // Ctrl+A from the menu selects the memo's text ...
  Menu("全て選択(&A）")->trigger();
  EXPECT_EQ(Main->Parts().Memo->MemoEdit->Edit().SelText(), "memo text");
  // Without this check a command acting on both editors would pass as well.
  EXPECT_FALSE(Main->Edit().SelAvail());
  // ... and the tool bar's copy still copies from MainEdit.
  Main->Edit().SelectAll();
  // The focus is still in the memo, whose own text is selected too, so "main text" on the
  // clipboard can come only from the main editor.
  Tool("CopyB")->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "main text");
  Menu("選択解除(&D)")->trigger();
  EXPECT_FALSE(Main->Parts().Memo->MemoEdit->Edit().SelAvail());
  EXPECT_TRUE(Main->Edit().SelAvail());
}

// RunEditOp returns whether it handled the control: true for the line edit, false for a plain
// widget. No document window is needed.
TEST(EditOps, ASingleLineFieldUsesItsOwnOperations) {
  QLineEdit field;
  field.setText("abc");
  EXPECT_TRUE(RunEditOp(&field, TEditOp::SelectAll));
  EXPECT_EQ(field.selectedText(), "abc");
  RunEditOp(&field, TEditOp::Copy);
  EXPECT_EQ(QApplication::clipboard()->text(), "abc");
  RunEditOp(&field, TEditOp::Deselect);
  EXPECT_FALSE(field.hasSelectedText());
  // The selection is gone by now, so the paste inserts after "abc" and gives "abcabc". Over a
  // selection that was still there it would replace it and leave "abc".
  RunEditOp(&field, TEditOp::Paste);
  EXPECT_EQ(field.text(), "abcabc");
  RunEditOp(&field, TEditOp::Undo);
  EXPECT_EQ(field.text(), "abc");
  QWidget other;
  EXPECT_FALSE(RunEditOp(&other, TEditOp::SelectAll)); // any other control: nothing
}

TEST_F(FrameTest, PopupSelectTogglesBetweenAllAndNone) {
  Main->Edit().SetText("abc");
  QAction *select = Popup("選択(&A)");
  ASSERT_NE(select, nullptr);
  select->trigger();
  EXPECT_EQ(Main->Edit().SelText(), "abc");
  select->trigger();
  EXPECT_FALSE(Main->Edit().SelAvail());
}

// ---- character transforms ---------------------------------------------------

struct TransformCase {
  // The caption is UTF-8 and finds the menu item, while before and after are the editor's
  // Shift-JIS bytes.
  const char *caption;
  std::string before, after;
};

// Each case runs through the menu command itself. The brackets around the text stay outside the
// selection and show that a transform touches nothing beyond it, also when the length changes, as
// from four bytes to two for カナ.
TEST_F(FrameTest, EveryTransformReplacesTheSelectionAsOneUndoStep) {
  const TransformCase cases[] = {
      {"全角カタカナ→ひらがな変換(&H)", "\x83\x4A\x83\x69", "\x82\xA9\x82\xC8"}, // カナ→かな
      {"ひらがな→全角カタカナ変換(&K)", "\x82\xA9\x82\xC8", "\x83\x4A\x83\x69"},
      {"全角カタカナ→半角カタカナ変換(&S)", "\x83\x4A\x83\x69", "\xB6\xC5"},
      {"半角カタカナ→全角カタカナ変換(&W)", "\xB6\xC5", "\x83\x4A\x83\x69"},
      {"全角英数→半角英数(&1)", "\x82\x60\x82\x50", "A1"},
      {"半角英数→全角英数(&2)", "A1", "\x82\x60\x82\x50"},
      {"HTML特殊文字のエンコード(&E)", "<a>", "&lt;a&gt;"},
      {"HTML特殊文字のデコード(&D)", "&lt;a&gt;", "<a>"},
      {"HTMLタグの削除(&T)", "x<b>y</b>", "xy"},
  };
  for (const TransformCase &c : cases) {
    SCOPED_TRACE(c.caption);
    ZIvoVodu &e = Main->Edit();
    e.SetText("[" + c.before + "]");
    // Empties the history, so that what it holds afterwards is the transform alone.
    e.ClearUndo();
    // Columns count bytes, not characters: カナ takes four bytes, so with the bracket at column 0
    // the selection runs from 1 to 5.
    e.SetSelection(1, 0, 1 + static_cast<int>(c.before.size()), 0);
    QAction *command = Menu(c.caption);
    ASSERT_NE(command, nullptr);
    command->trigger();
    EXPECT_EQ(e.GetText(), "[" + c.after + "]");
    EXPECT_EQ(e.SelText(), c.after); // the result stays selected
    e.Undo();
    EXPECT_EQ(e.GetText(), "[" + c.before + "]");
    // One Undo has to use up the history. A transform recorded as a deletion and an insertion
    // would leave a step here.
    EXPECT_FALSE(e.History().CanUndo());
  }
}

// Runs TransformSelection directly in its two idle cases: no selection, and a selection the
// transform gives back unchanged. Neither may set the modified flag or leave an empty undo step.
TEST_F(FrameTest, ATransformWithoutSelectionOrChangeLeavesTheDocumentAlone) {
  ZIvoVodu &e = Main->Edit();
  e.SetText("abc");
  e.ClearUndo();
  TransformSelection(e, &HtmlEncode); // nothing selected
  e.SelectAll();
  TransformSelection(e, &HtmlEncode); // nothing to encode
  EXPECT_EQ(e.GetText(), "abc");
  EXPECT_FALSE(e.Modified());
  EXPECT_FALSE(e.History().CanUndo());
}

// ---- side bar ---------------------------------------------------------------

TEST_F(FrameTest, SideBarToggleRereadsTemplatesOnShowAndKeepsMenuAndButtonInStep) {
  QAction *menu = Menu("サイドバーを表示(&S)"), *svb = Tool("SVB");
  EXPECT_TRUE(menu->isChecked());
  EXPECT_TRUE(svb->isChecked());
  svb->trigger(); // hide
  EXPECT_FALSE(Main->SideBarVisible());
  EXPECT_FALSE(menu->isChecked());
  EXPECT_FALSE(svb->isChecked());
  // Hiding reads nothing; the single "ReadT" in the log at the end therefore belongs to the
  // showing.
  EXPECT_TRUE(Core.Log.empty());
  menu->trigger(); // show again: the template file is read first
  EXPECT_TRUE(Main->SideBarVisible());
  EXPECT_TRUE(menu->isChecked());
  EXPECT_TRUE(svb->isChecked());
  EXPECT_EQ(Core.Log, std::vector<std::string>{"ReadT"});
}

// ---- activation, memo and the next window -------------------------------------

TEST_F(FrameTest, ActivationRunsItsStepsInOrder) {
  // Set after the window was made, so column 70 can reach the editor only through the activation.
  Core.Settings.Column = 70;
  Main->Activated();
  // The core's MainActivated makes the window ActiveMain and lends it the
  // template panel.
  EXPECT_EQ(Core.Log, (std::vector<std::string>{"CloseTagList", "GiveSearchText", "ActiveMain",
                                                "CurrentForm"}));
  EXPECT_EQ(Main->Edit().Column(), 70); // the pending settings came first
  // Emptied so that the second list shows what a repeated activation does by itself.
  Core.Log.clear();
  Main->Activated(); // already ActiveMain: only the pick list and CurrentForm
  EXPECT_EQ(Core.Log, (std::vector<std::string>{"CloseTagList", "CurrentForm"}));
}

TEST_F(FrameTest, TheMemoIsReadFromItsFileWhenNoOtherWindowWasActive) {
  // Written after SetUp made the window, so the text must be read on activation and not on
  // construction. Reading it is no edit, hence nothing is pending afterwards.
  WriteBytes(Dir.File("part4"), "from the file\r\nline 2");
  Main->Activated();
  EXPECT_EQ(Main->Parts().Memo->Text(), "from the file\r\nline 2");
  EXPECT_FALSE(Main->Parts().Memo->Pending());
}

TEST_F(FrameTest, TypingInOneMemoThenActivatingAnotherWindowSharesTheTextAndWritesIt) {
  Main->Activated();
  Main->Parts().Memo->MemoEdit->Edit().TypeText("shared");
  // Not written per keystroke: the write waits for a pause ...
  EXPECT_TRUE(Main->Parts().Memo->Pending());
  EXPECT_FALSE(std::filesystem::exists(Dir.File("part4")));
  TMain *second = Core.NewWindow();
  second->Activated();
  // ... or for the switch to another window.
  EXPECT_EQ(second->Parts().Memo->Text(), "shared");
  EXPECT_FALSE(Main->Parts().Memo->Pending());
  EXPECT_EQ(ReadBytes(Dir.File("part4")), "shared");
}

TEST_F(FrameTest, ClosingAWindowWritesItsPendingMemo) {
  Main->Activated();
  Main->Parts().Memo->MemoEdit->Edit().TypeText("last words");
  // Closes with no wait after the typing, so the text reaches the file through the close and not
  // through the pause.
  Main->close();
  EXPECT_EQ(ReadBytes(Dir.File("part4")), "last words");
}

TEST_F(FrameTest, TheToolBarFollowsItsSettingAtTheNextDoUpdate) {
  Core.Settings.VToolBar = false;
  Main->DoUpdate();
  // The window is never shown, so isVisible would be false in both cases; isHidden tells whether
  // the bar itself was hidden.
  EXPECT_TRUE(Main->Parts().ToolBar1->isHidden());
  Core.Settings.VToolBar = true;
  Main->DoUpdate();
  EXPECT_FALSE(Main->Parts().ToolBar1->isHidden());
}

TEST_F(FrameTest, MenuGraSwitchesTheOwnerDrawingOfTheMenuBarAndOfTheEditorsPopup) {
  // Off comes first and on second, so whatever the setting was at the start, at least one round
  // has to change both menus.
  for (bool on : {false, true}) {
    Core.Settings.menugra = on;
    Main->DoUpdate();
    EXPECT_EQ(Main->Menus().Bar()->MenuDrawParam()->OwnerDraw(), on);
    EXPECT_EQ(Main->Menus().Popup()->MenuDrawParam()->OwnerDraw(), on);
  }
}

// The memo's fixed font has a cell of 19 pixels, or the nearest the
// installed font has; the document's editor keeps its 9 points.
TEST_F(FrameTest, TheMemoHasItsOwnFontWithACellOfNineteenPixels) {
  const int points = FixedFontPointsForCell(19);
  ZIvoVodu &memo = Main->Parts().Memo->MemoEdit->Edit();
  EXPECT_EQ(memo.Font.Size, points);
  EXPECT_EQ(Main->Edit().Font.Size, 9);
  const int cell = Main->Parts().Memo->MemoEdit->Metrics().CharHeight();
  // Tries every size from 6 to 36 points and requires that none comes nearer to 19 pixels than the
  // chosen one. Ties pass: with cells of 18 and 20 both are one pixel off and either is accepted.
  for (int other = 6; other <= 36; ++other) {
    plat::FontSpec spec;
    spec.face = "FixedSys";
    spec.height = plat::PointsToPixels(other);
    const int otherCell = plat::QtTextMetrics(plat::MakeQFont(spec)).CharHeight();
    EXPECT_LE(std::abs(cell - 19), std::abs(otherCell - 19)) << other << " points";
  }
}

TEST_F(FrameTest, UninstallingClosesWithoutWritingTheMemoBack) {
  Main->Activated();
  Main->Parts().Memo->MemoEdit->Edit().TypeText("typed");
  // Set after the typing, when a write is already pending: the same close without this flag would
  // write the memo.
  Core.IsUninstalling = true;
  Main->close();
  EXPECT_FALSE(std::filesystem::exists(Dir.File("part4")));
  EXPECT_TRUE(Core.Told.empty());
}

TEST_F(FrameTest, AFailedMemoWriteIsReportedOnce) {
  // This folder is never created, so both flushes fail. The second failure must stay silent, and
  // the text remains pending.
  Core.SettingsFolder = Dir.File("missing/");
  Main->Activated();
  Main->Parts().Memo->MemoEdit->Edit().TypeText("a");
  Main->Parts().Memo->Flush();
  Main->Parts().Memo->MemoEdit->Edit().TypeText("b");
  Main->Parts().Memo->Flush();
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_NE(Core.Told[0].find("メモを保存できませんでした"), std::string::npos);
  EXPECT_TRUE(Main->Parts().Memo->Pending()); // kept for the next try
}

// With windows Main, second and third, the step from third wraps to Main and the next one goes to
// second. The first step goes through the menu, the second calls the command directly.
TEST_F(FrameTest, NextWindowWrapsFromTheLastToTheFirst) {
  TMain *second = Core.NewWindow();
  TMain *third = Core.NewWindow();
  for (TMain *m : {Main, second, third})
    m->show();
  Activate(third);
  third->Menus().Action(Q("次のウインドウを表示(&W)"))->trigger();
  EXPECT_TRUE(QTest::qWaitForWindowActive(Main));
  Main->CmdNextWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(second));
}

// ---- drawing rules ------------------------------------------------------------

TEST(MenuBarLook, ItemRectanglesAndColoursFollowTheState) {
  const QRect item(10, 0, 60, 20); // right edge 70, bottom 20
  TBarItemLook selected = BarItemLook(item, TBarItemLook::Selected, Q("ファイル(&F)"));
  // A QRect made from two points includes both corners. The fill is inset by 2 on the left, 1 at
  // the top, 3 from the right edge (70 to 67) and 1 from the bottom (20 to 19).
  EXPECT_EQ(selected.fill, QRect(QPoint(12, 1), QPoint(67, 19)));
  EXPECT_TRUE(selected.outline.isEmpty());
  EXPECT_EQ(selected.fillColor, RGB(102, 102, 102));
  EXPECT_EQ(selected.textColor, clWhite);
  EXPECT_EQ(selected.caption, Q("ファイル(F)"));
  EXPECT_EQ(selected.textAt, QPoint(17, 3));
  TBarItemLook hot = BarItemLook(item, TBarItemLook::Hot, Q("a&&b"));
  // The hot outline ends two pixels higher than the selected fill, at 17 instead of 19.
  EXPECT_EQ(hot.outline, QRect(QPoint(12, 1), QPoint(67, 17)));
  EXPECT_EQ(hot.fillColor, RGB(187, 187, 187));
  EXPECT_EQ(hot.caption, Q("a&b")); // only the first "&" goes
  EXPECT_EQ(BarItemLook(item, TBarItemLook::Normal, {}).fillColor, clBtnFace);
}

// The image rests at (4, 3). A checkable button that is down moves it by two pixels each way to
// (6, 5), and hot takes one back, giving (5, 4). Down alone changes nothing on a button that isn't
// checkable.
TEST(ToolButtons, ImageOffsetsFollowTheButtonState) {
  struct Case {
    bool checkable, down, hot;
    QPoint at;
  } cases[] = {
      {false, false, false, {4, 3}}, {false, true, false, {4, 3}}, {false, false, true, {3, 2}},
      {true, true, false, {6, 5}},   {true, true, true, {5, 4}},   {true, false, true, {3, 2}},
      {true, false, false, {4, 3}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ToolImageOffset(c.checkable, c.down, c.hot), c.at) << c.checkable << c.down << c.hot;
}

// Every button has the program's own picture, drawn for both sizes and in
// both colourings, with a sharp one for a screen scaled by two: nothing comes
// from the desktop's theme.
TEST(ToolButtons, EveryButtonHasItsOwnImageAtBothSizesAndScales) {
  for (const TCommandRow &row : DocumentCommands()) {
    // A negative image number marks a row without a picture.
    if (row.image < 0) continue;
    for (bool dark : {false, true}) {
      QIcon icon = ToolBarIcon(row.image, dark);
      ASSERT_FALSE(icon.isNull()) << row.caption;
      for (int size : {16, 24})
        for (qreal scale : {1.0, 2.0}) {
          // The size is in logical pixels: 24 at scale 2 must give a pixmap of 48 by 48 device
          // pixels that still measures 24 by 24 in layout.
          const QPixmap pixmap = icon.pixmap(QSize(size, size), scale);
          EXPECT_EQ(pixmap.size(), QSize(size, size) * scale) << row.caption << ' ' << size;
          EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(size, size)) << row.caption;
        }
    }
    // The two colourings differ: the dark one is not the light one.
    EXPECT_NE(ToolBarIcon(row.image, false).pixmap(16).toImage(),
              ToolBarIcon(row.image, true).pixmap(16).toImage())
        << row.caption;
  }
}

// Every button's image lies whole inside it at its offset, also in the
// small fixed bar of the about button beside the status bar.
TEST(ToolButtons, EveryImageFitsItsButton) {
  FakeCore core;
  TMain *main = core.NewWindow();
  main->show();
  // The buttons get their final sizes from the layout, so the window has to be up before they are
  // measured.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
  for (TCommandToolBar *bar : {main->Parts().ToolBar1, main->Parts().AboutBar})
    for (TFlatToolButton *button : bar->findChildren<TFlatToolButton *>()) {
      // Measures with the button down and not hot, the largest offset of the table above. For a
      // checkable button with 16 pixel icons that is (6, 5), which needs at least 22 by 21 pixels.
      const QRect image(ToolImageOffset(button->isCheckable(), true, false), bar->iconSize());
      EXPECT_TRUE(button->rect().contains(image)) << button->objectName().toStdString() << " "
                                                  << button->width() << "x" << button->height();
    }
}

TEST(ToolButtons, TheBarTakesTheDarkColouringOnADarkPalette) {
  FakeCore core;
  TMain *main = core.NewWindow();
  TFlatToolButton *find = main->Parts().ToolBar1->Button("ToolButton3");
  ASSERT_NE(find, nullptr);
  const QImage light = find->icon().pixmap(16).toImage();
  // Holds only if the tests start with a light palette.
  EXPECT_EQ(light, ToolBarIcon(8, false).pixmap(16).toImage());
  QPalette dark = main->Parts().ToolBar1->palette();
  dark.setColor(QPalette::Window, QColor(40, 40, 40));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  main->Parts().ToolBar1->setPalette(dark);
  // No events are processed since setPalette, so the bar has to change its icons during that call.
  EXPECT_EQ(find->icon().pixmap(16).toImage(), ToolBarIcon(8, true).pixmap(16).toImage());
}

TEST_F(FrameTest, ToolBarHintsShowTheirShortPartAsToolTip) {
  EXPECT_EQ(Tool("CopyB")->toolTip(), Q("コピー"));
  // The tool tip is the part before the first "|", while hovering hands the core the whole hint
  // with its $ST marks still in place.
  Tool("CopyB")->hover();
  ASSERT_FALSE(Core.Hints.empty());
  EXPECT_EQ(Core.Hints.back(), "コピー|$STをコピーします|選択した文字列$STをコピーします");
}

} // namespace

namespace {

TEST_F(FrameTest, PastingCharactersShiftJisCannotHoldSaysHowManyOnTheStrip) {
  // Each of the two emoji is a surrogate pair, two UTF-16 units, yet becomes a single "?" and
  // counts once: the message says 2, not 4.
  QApplication::clipboard()->setText(QString::fromUtf16(u"a\U0001F600b\U0001F600"));
  Main->Edit().PasteFromClipboard();
  EXPECT_EQ(Main->Edit().GetText(), "a?b?");
  ASSERT_EQ(Main->Parts().wfInfoCore1->Messages().size(), 1u);
  EXPECT_EQ(Main->Parts().wfInfoCore1->Messages()[0]->Label->text(),
            Q("貼り付けた文字列のうちShift-JISで表せない2文字を「?」に置き換えました"));
}

} // namespace

namespace {

TEST_F(FrameTest, FileDialogsOpenOverTheirWindowAsQtsOwnTranslatedDialog) {
  int shown = 0;
  // Stands in for running the dialog. Answering Rejected ends both commands without a file, and
  // since the lambda returns a value it can use EXPECT but not ASSERT, hence the null check before
  // testOption.
  Core.OnModal = [&](QDialog *form, TMain *owner) {
    ++shown;
    auto *dialog = qobject_cast<QFileDialog *>(form);
    EXPECT_NE(dialog, nullptr);
    EXPECT_EQ(owner, Main);
    EXPECT_EQ(form->parentWidget(), Main);
    if (dialog) {
      EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    }
    return int(QDialog::Rejected);
  };
  Main->FileCommands().OpenNewWindow();
  Main->Document().NewSave();
  // Without the count the test would pass if neither command opened a dialog.
  EXPECT_EQ(shown, 2);
}

} // namespace

namespace {

TEST_F(FrameTest, ShortcutsWorkWhicheverControlOfTheWindowHasTheFocus) {
  Activate(Main);
  // The combo box can take the focus only while its page is shown.
  Main->SideBar().ShowPage(TSideBar::SavePage);
  auto *rcode = Main->findChild<QComboBox *>("RCode");
  ASSERT_NE(rcode, nullptr);
  rcode->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Main->FocusedControl() == rcode; }));
  QTest::keyClick(rcode, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Core.Created, std::vector<std::string>{""}); // 新しい窓に新規
  Main->Edit().SetText("abc");
  Main->Edit().SelectAll();
  // The key goes to the combo box but the main editor's selection is converted, each one-byte
  // letter becoming a two-byte one.
  QTest::keyClick(rcode, Qt::Key_F9, Qt::ControlModifier);
  EXPECT_EQ(Main->Edit().GetText(), "\x82\x81\x82\x82\x82\x83"); // ａｂｃ
}

} // namespace
