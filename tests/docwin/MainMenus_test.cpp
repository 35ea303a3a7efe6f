/*
 * Checks the table of document commands and the menu bar that TMainMenus builds from such rows.
 * Most tests hand it a few rows of their own and look up the resulting menus and actions by
 * caption, then trigger or hover them without a mouse. What a command tells or hints is read back
 * from the FakeCore, which records it. The last test uses a shown window and real key events
 * instead, since it is about where the keyboard focus goes.
 */
#include "docwin/MainMenus.h"

#include "docwin/FileCommands.h"

#include "FakeCore.h"
#include "docwin/TMain.h"
#include "tests/support/QtWait.h"
#include "ui/DrawMenus.h"
#include "ui/SonEditWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTest>

#include <map>
#include <set>
#include <stdexcept>
#include <string>

namespace {

// Titles in the order of the bar, with their ampersands, so expected values must spell those out.
QStringList MenuTitles(TMainMenus &menus) {
  QStringList titles;
  for (QAction *a : menus.Bar()->actions())
    titles << a->text();
  return titles;
}

TEST(CommandTable, NoShortcutIsTakenTwiceAndNoCaptionTwiceInAMenu) {
  std::map<std::string, std::string> shortcuts; // shortcut -> caption
  std::set<std::string> captions;
  for (const TCommandRow &row : DocumentCommands()) {
    // A row may have a null caption, which must not reach the string operations below.
    if (!row.caption) continue;
    // The same caption may stand in two menus, so the menu and submenu are part of what must be
    // unique.
    std::string where = std::string(row.menu) + "/" + (row.submenu ? row.submenu : "");
    EXPECT_TRUE(captions.insert(where + row.caption).second) << row.caption;
    // Going through QKeySequence gives one spelling per key, so "ctrl+f" and "Ctrl+F" would
    // collide. A row without a shortcut gives an empty key and is passed over.
    std::string key = QKeySequence(QString::fromUtf8(row.shortcut)).toString().toStdString();
    if (key.empty()) continue;
    // On a clash emplace keeps the earlier entry and points to it, so the message can name both
    // commands.
    auto [at, fresh] = shortcuts.emplace(key, row.caption);
    EXPECT_TRUE(fresh) << key << " is on " << at->second << " and " << row.caption;
  }
}

class MainMenusTest : public ::testing::Test {
protected:
  FakeCore Core;
  // Built from Core, so it must stay declared after it: members are initialised in that order.
  TMain *Main = Core.NewWindow();
};

TEST_F(MainMenusTest, MenusAppearInTheirFixedOrderWhateverTheRowOrder) {
  int found = 0;
  // Given as view, other, find, file; the bar must show file, find, view, and the menu outside the
  // fixed order last.
  std::vector<TCommandRow> rows = {
      {.menu = kViewMenu, .caption = "表示1", .action = [&](TMain &) { ++found; }},
      {.menu = "その他", .caption = "他1", .action = nullptr},
      {.menu = kFindMenu, .caption = "検索(&F)..", .shortcut = "Ctrl+F", .action = nullptr},
      {.menu = kFileMenu,
       .caption = "新規(&N)",
       .action = [](TMain &main) { main.FileCommands().NewWindow(); }},
  };
  TMainMenus menus(*Main, Core, rows);
  EXPECT_EQ(MenuTitles(menus), (QStringList{"ファイル(&F)", "検索(&S)", "表示(&V)", "その他"}));
  // A command still to come is shown, but cannot be chosen.
  QAction *find = menus.Action("検索(&F)..");
  ASSERT_NE(find, nullptr);
  EXPECT_FALSE(find->isEnabled());
  EXPECT_EQ(find->shortcut(), QKeySequence("Ctrl+F"));
  menus.Action("表示1")->trigger();
  EXPECT_EQ(found, 1);
  menus.Action("新規(&N)")->trigger(); // a member of the window
  EXPECT_EQ(Core.Created, std::vector<std::string>{""});
}

TEST_F(MainMenusTest, SubmenusSeparatorsChecksAndStartStates) {
  std::vector<TCommandRow> rows = {
      {.menu = kEditMenu, .caption = "元に戻す(&U)", .enabled = false, .action = [](TMain &) {}},
      SeparatorIn(kEditMenu),
      {.menu = kEditMenu, .submenu = "変換(&S)", .caption = "かな(&H)", .action = [](TMain &) {}},
      {.menu = kViewMenu,
       .caption = "サイドバー(&S)",
       .checkable = true,
       .checked = true,
       .action = [](TMain &main) { main.ChangeSBV(); }},
  };
  TMainMenus menus(*Main, Core, rows);
  QMenu *edit = menus.Menu(kEditMenu);
  ASSERT_NE(edit, nullptr);
  // The disabled command, the separator and the item that opens the submenu; the command inside
  // the submenu is not counted here.
  ASSERT_EQ(edit->actions().size(), 3);
  EXPECT_FALSE(edit->actions()[0]->isEnabled());
  EXPECT_TRUE(edit->actions()[1]->isSeparator());
  QMenu *sub = menus.Menu("変換(&S)");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(edit->actions()[2]->menu(), sub);
  EXPECT_EQ(sub->actions().value(0), menus.Action("かな(&H)"));
  QAction *side = menus.Action("サイドバー(&S)");
  EXPECT_TRUE(side->isCheckable());
  EXPECT_TRUE(side->isChecked());
  // Qt flips a checkable action before its handler runs, so one trigger takes it from checked to
  // unchecked.
  side->trigger();
  EXPECT_FALSE(side->isChecked());
}

TEST_F(MainMenusTest, AFailingCommandIsToldAndHoveringShowsItsHint) {
  std::vector<TCommandRow> rows = {
      {.menu = kFileMenu,
       .caption = "壊れた",
       .hint = "短|長い説明",
       .action = [](TMain &) { throw std::runtime_error("失敗しました"); }},
  };
  TMainMenus menus(*Main, Core, rows);
  // The exception has to be caught in the handler, as it must not pass through Qt's signal code;
  // its text is what gets told.
  EXPECT_NO_THROW(menus.Action("壊れた")->trigger());
  EXPECT_EQ(Core.Told, std::vector<std::string>{"失敗しました"});
  menus.Action("壊れた")->hover();
  // Calling back() on an empty list is undefined, so the test stops here if no hint came.
  ASSERT_FALSE(Core.Hints.empty());
  EXPECT_EQ(Core.Hints.back(), "短|長い説明");
}

// A submenu's own item is hovered like a command: it shows its hint, and
// one without a hint leaves no earlier hint behind.
TEST_F(MainMenusTest, HoveringASubmenusItemShowsItsHintOrClearsThePanel) {
  // No rows are passed, so the captions below are those of the default table.
  TMainMenus menus(*Main, Core);
  QMenu *edit = menus.Menu(kEditMenu);
  QMenu *view = menus.Menu(kViewMenu);
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(view, nullptr);
  // Puts a hint up first; otherwise the empty one after it would prove nothing.
  menus.Action("コピー(&C)")->hover();
  ASSERT_EQ(Core.Hints.back(), "選択した文字列$STをコピーします");
  // menuAction() is the item that stands for the submenu in its parent menu.
  menus.Menu("選択範囲の文字列変換(&S)")->menuAction()->hover();
  EXPECT_EQ(Core.Hints.back(), "");
  menus.Menu("普段使わないメニュー(&/)")->menuAction()->hover();
  EXPECT_EQ(Core.Hints.back(), "説明書等で指示があった場合以外は使う必要のないメニューです");
  // A plain command without a hint must clear the panel as well.
  menus.Action("イニファイルの表示(&D)")->hover();
  EXPECT_EQ(Core.Hints.back(), "");
}

} // namespace

namespace {

// A drop-down opened from the keyboard and left with Escape gives the
// keyboard back to the editor: typing and Ctrl+C reach it again.
TEST(MenuBarFocus, EscapeFromADropDownGivesTheKeyboardBackToTheEditor) {
  FakeCore core;
  TMain *main = core.NewWindow();
  main->show();
  main->activateWindow();
  // Only an active window can give a widget the keyboard focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  main->MainEdit->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return main->MainEdit->hasFocus(); }));
  // Alt+F is the mnemonic of the file menu, marked by the ampersand in its title.
  QTest::keyClick(main->MainEdit, Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  EXPECT_TRUE(main->Menus().Bar()->hasFocus());
  // Over to the next drop-down first: the bar keeps the keyboard meanwhile.
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
  ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
  // Lets focus changes still queued from the switch happen before the bar is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(main->Menus().Bar()->hasFocus());
  // Sent to the popup, since an open popup is what receives the keys.
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  EXPECT_TRUE(WaitUntil([&] { return main->MainEdit->hasFocus(); }));
  QTest::keyClicks(main->MainEdit, "x");
  EXPECT_EQ(main->Edit().GetText().substr(0, 1), "x");
}

} // namespace
