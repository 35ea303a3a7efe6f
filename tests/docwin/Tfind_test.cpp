// The find dialog on a document window: pages, the button's enabling, Enter
// and Esc, the selection taken as the search text, hits marked in navy, the
// not-found notice, the direction after a press, the replacement question
// and its reports, multi-line mode with the put-aside lines, pattern errors
// and the find commands.
#include "docwin/Tfind.h"

#include "FakeCore.h"
#include "conf/FindHistory.h"
#include "docwin/MainFind.h"
#include "docwin/MainMenus.h"
#include "model/ColorTheme.h"
#include "plat/CodePage.h"
#include "plat/qt/QtStrings.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempFiles.h"
#include "ui/DialogSeam.h"
#include "ui/wfInfoCore.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cstdlib>

namespace {

QString Q(const std::string &utf8) {
  return plat::Utf8ToQString(utf8);
}

// A document window with `text`, active, and a fresh dialog.
struct FindFixture : ::testing::Test {
  TempDir settings;
  FakeCore core;
  TMain *main = nullptr;
  Tfind *dlg = nullptr;

  void Open(const std::string &text) {
    Tfind::Discard();
    core.SettingsFolder = settings.Path;
    main = core.NewWindow();
    core.Active = main;
    main->Edit().SetText(text);
    dlg = &Tfind::Instance(core);
  }
  void TearDown() override { Tfind::Discard(); }

  ZIvoVodu &Ed() { return main->Edit(); }
  void Type(const std::string &utf8) { dlg->FindText->setPlainText(Q(utf8)); }
  void Enter(QWidget *field) { QTest::keyClick(field, Qt::Key_Return); }
  std::vector<std::string> Notices() {
    std::vector<std::string> out;
    for (PMesDt m : main->Parts().wfInfoCore1->Messages())
      out.push_back(m->Label->text().toStdString());
    return out;
  }
};

TEST_F(FindFixture, PagesAndTheButton) {
  Open("abc");
  dlg->ShowPage(Tfind::FindPage);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(dlg->AfterText->isVisibleTo(dlg));
  EXPECT_TRUE(dlg->Panel1->isVisibleTo(dlg));
  EXPECT_EQ(dlg->FindB->text(), Q("検索(&S)"));
  EXPECT_EQ(dlg->FindLabel->text(), Q("文字列"));
  EXPECT_FALSE(dlg->FindB->isEnabled());
  EXPECT_TRUE(dlg->RadioButton2->isChecked());
  Type("b");
  EXPECT_TRUE(dlg->FindB->isEnabled());
  EXPECT_EQ(Ed().Search().FindText(), "b");
  dlg->ShowPage(Tfind::ReplacePage);
  EXPECT_TRUE(dlg->AfterText->isVisibleTo(dlg));
  EXPECT_FALSE(dlg->Panel1->isVisibleTo(dlg));
  EXPECT_EQ(dlg->FindB->text(), Q("置換(&S)"));
  EXPECT_EQ(dlg->FindLabel->text(), Q("置換前"));
  QTest::keyClick(dlg->FindText, Qt::Key_Escape);
  EXPECT_FALSE(dlg->isVisible());
}

TEST_F(FindFixture, EnterFindsAndMarksInNavy) {
  Open("one two two");
  dlg->ShowPage(Tfind::FindPage);
  Type("two");
  Enter(dlg->FindText);
  EXPECT_EQ(Ed().CaretCol(), 4);
  EXPECT_TRUE(Ed().Painter().HitPainted());
  EXPECT_FALSE(main->MainFind().FNothingFound);
  Enter(dlg->FindText);
  EXPECT_EQ(Ed().CaretCol(), 8);
  // Nothing more: the notice, and the next press starts from the top.
  Enter(dlg->FindText);
  EXPECT_TRUE(main->MainFind().FNothingFound);
  EXPECT_TRUE(dlg->RadioButton3->isChecked());
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Notices()[0], "検索結果：「two」が見つかりませんでした");
  Enter(dlg->FindText); // from the top; then on downward
  EXPECT_EQ(Ed().CaretCol(), 4);
  EXPECT_TRUE(dlg->RadioButton2->isChecked());
}

TEST_F(FindFixture, CaseAndRegularExpressions) {
  Open("xx ABC");
  dlg->ShowPage(Tfind::FindPage);
  Type("abc");
  Enter(dlg->FindText);
  EXPECT_EQ(Ed().CaretCol(), 3); // the case folded by default
  // With DSK on, case counts, so "abc" no longer matches "ABC".
  dlg->DSK->setChecked(true);
  // The caret already stands on the hit, so the search has to restart from the top. Otherwise a
  // miss could merely mean that there is no second hit further down.
  dlg->SetDirection(TFindDirection::FromTop);
  Enter(dlg->FindText);
  EXPECT_TRUE(main->MainFind().FNothingFound);
  // SHK makes the field a pattern. With case folded again, "a.c$" matches "ABC" at the end of the
  // line, which starts at column 3.
  dlg->SHK->setChecked(true);
  dlg->DSK->setChecked(false);
  Type("a.c$");
  dlg->SetDirection(TFindDirection::FromTop);
  Enter(dlg->FindText);
  EXPECT_EQ(Ed().CaretCol(), 3);
}

TEST_F(FindFixture, APatternErrorShowsTheEnginesMessage) {
  Open("abc");
  Ed().SetSelection(0, 0, 2, 0);
  TScriptedAnswers answers;
  TScopedAnswerer scope(answers);
  dlg->SHK->setChecked(true);
  dlg->ShowPage(Tfind::FindPage);
  Type("(ab");
  Ed().SetSelection(0, 0, 2, 0);
  Enter(dlg->FindText);
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_EQ(answers.Asked()[0].Text, "need right parenthesis");
  EXPECT_TRUE(Ed().Caret().Selected); // nothing changed
  dlg->ShowPage(Tfind::ReplacePage);
  dlg->AfterText->setPlainText("x");
  Enter(dlg->FindText);
  EXPECT_EQ(answers.Asked().size(), 2u);
  EXPECT_EQ(Ed().GetText(), "abc");
}

// The pattern error's box, raised while the dialog stays on top, stands
// above the dialog and holds the keyboard; Enter closes it and the keyboard
// is back in the search field.
TEST_F(FindFixture, APatternErrorsBoxStandsAboveTheDialogAndGivesTheKeyboardBack) {
  Open("abc");
  dlg->ShowPage(Tfind::FindPage);
  QTRY_VERIFY_WITH_TIMEOUT(dlg->isActiveWindow(), 5000);
  dlg->SHK->setChecked(true);
  Type("(abc");
  dlg->FindText->setFocus();
  QPointer<QWidget> box;
  bool active = false, onTop = false;
  QWidget *owner = nullptr;
  QTimer poll;
  QDeadlineTimer deadline(5000);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    box = QApplication::activeModalWidget();
    if (!box || (!box->isActiveWindow() && !deadline.hasExpired())) return;
    poll.stop();
    active = box->isActiveWindow();
    onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    owner = box->parentWidget();
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box.data(), Qt::Key_Return);
  });
  poll.start(10);
  Enter(dlg->FindText);
  EXPECT_TRUE(active);
  EXPECT_TRUE(onTop);
  EXPECT_EQ(owner, dlg);
  QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), static_cast<QWidget *>(dlg->FindText),
                            5000);
  EXPECT_EQ(Ed().GetText(), "abc");
}

TEST_F(FindFixture, TheSelectionBecomesTheSearchText) {
  Open("one two");
  // The arguments are column and row of the start, then column and row of the end, with the end
  // not included: columns 4 to 7 hold "two".
  Ed().SetSelection(4, 0, 7, 0);
  dlg->ShowPage(Tfind::FindPage);
  EXPECT_EQ(dlg->FindText->toPlainText(), "two");
  // The text taken over is itself selected in the field, so typing replaces it.
  EXPECT_TRUE(dlg->FindText->textCursor().hasSelection());
}

// One replacement run: the answers are given to the questions in order, result is the document
// afterwards and report is the single message expected at the end.
struct ReplaceCase {
  std::vector<int> answers;
  std::string text, find, after, result, report;
};

TEST_F(FindFixture, ReplaceRunsAndTheirReports) {
  // Answer 1 replaces the hit, 2 skips it, 3 replaces it and all that follow, 4 stops the run.
  // With {2, 1} on "a a" the first hit is kept and the second replaced, giving "a b" and a count
  // of one. Stopping at the first question and finding no hit at all have different reports.
  const ReplaceCase cases[] = {
      {{3}, "a a a a a", "a", "b", "b b b b b", "5ヶ所置換しました"},
      {{4}, "a a a a a", "a", "b", "a a a a a", "置換は行われませんでした"},
      {{}, "a a", "z", "b", "a a", "置換文字列が見つかりませんでした"},
      {{2, 1}, "a a", "a", "b", "a b", "1ヶ所置換しました"},
  };
  for (const ReplaceCase &c : cases) {
    Open(c.text);
    core.Answers.assign(c.answers.begin(), c.answers.end());
    core.Told.clear();
    core.Questions.clear();
    dlg->ShowPage(Tfind::ReplacePage);
    Type(c.find);
    dlg->AfterText->setPlainText(Q(c.after));
    QTest::mouseClick(dlg->FindB, Qt::LeftButton);
    EXPECT_EQ(Ed().GetText(), c.result) << c.report;
    ASSERT_EQ(core.Told.size(), 1u) << c.report;
    EXPECT_EQ(core.Told[0], c.report);
    // The case without answers has no hit, so no question may be expected there.
    if (!c.answers.empty()) {
      ASSERT_FALSE(core.Questions.empty());
      EXPECT_EQ(core.Questions[0].text, "\"b\"に置換しますか？");
      EXPECT_EQ(core.Questions[0].choices.size(), 4u);
      EXPECT_EQ(core.Questions[0].defaultIndex, 1);
    }
    // Leaves no window active while the next Open discards the dialog and builds a new window.
    core.Active = nullptr;
  }
}

TEST_F(FindFixture, AReplacementWithALineBreakIsNotQuoted) {
  Open("a");
  core.Answers = {1};
  dlg->ShowPage(Tfind::ReplacePage);
  Type("a");
  dlg->AfterText->setPlainText("x\ny"); // pasted in single-line mode: multi-line goes on
  EXPECT_TRUE(dlg->CheckBox1->isChecked());
  EXPECT_EQ(dlg->AfterText->toPlainText(), "x\ny");
  QTest::mouseClick(dlg->FindB, Qt::LeftButton);
  ASSERT_EQ(core.Questions.size(), 1u);
  // A replacement that spans lines is left out of the question, which otherwise quotes it.
  EXPECT_EQ(core.Questions[0].text, "置換しますか？");
  // The field separates lines with LF alone, but the document receives CR LF.
  EXPECT_EQ(Ed().GetText(), "x\r\ny");
}

TEST_F(FindFixture, PastedLinesSwitchMultiLineModeOn) {
  Open("one\r\ntwo");
  dlg->ShowPage(Tfind::FindPage);
  Type("one\ntwo");
  EXPECT_TRUE(dlg->CheckBox1->isChecked());
  EXPECT_EQ(dlg->FindText->toPlainText(), "one\ntwo");
  EXPECT_EQ(Ed().Search().FindText(), "one\r\ntwo");
  dlg->CheckBox1->click();
  EXPECT_EQ(dlg->FindText->toPlainText(), "one");
  EXPECT_EQ(Ed().Search().FindText(), "one");
  dlg->CheckBox1->click();
  EXPECT_EQ(dlg->FindText->toPlainText(), "one\ntwo");
  // In multi-line mode Enter is a line break of the field.
  dlg->FindText->moveCursor(QTextCursor::End);
  Enter(dlg->FindText);
  EXPECT_EQ(dlg->FindText->toPlainText(), "one\ntwo\n");
  EXPECT_EQ(Ed().CaretCol(), 0);
  EXPECT_EQ(Ed().CaretRow(), 0);
}

TEST_F(FindFixture, FindCommands) {
  Open("ab ab");
  // F3 with an empty field opens the find page instead of searching.
  CmdFindDown(*main);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->CurrentPage(), Tfind::FindPage);
  Type("ab");
  CmdFindFromTop(*main);
  // The caret was at 0 already, so the switch to the downward direction is what shows that the
  // search ran. The later commands move it to the second "ab" at 3 and back to 0.
  EXPECT_EQ(Ed().CaretCol(), 0);
  EXPECT_TRUE(dlg->RadioButton2->isChecked());
  CmdFindDown(*main);
  EXPECT_EQ(Ed().CaretCol(), 3);
  CmdFindUp(*main);
  EXPECT_EQ(Ed().CaretCol(), 0);
  EXPECT_TRUE(dlg->RadioButton1->isChecked());
  CmdShowReplace(*main);
  EXPECT_EQ(dlg->CurrentPage(), Tfind::ReplacePage);
}

TEST_F(FindFixture, TheFindMenuHoldsTheCommandsWithTheirKeys) {
  Open("ab");
  const std::pair<const char *, const char *> rows[] = {{"検索(&F)..", "Ctrl+F"},
                                                        {"置換(&R)..", "Ctrl+R"},
                                                        {"下へ検索(&D)", "F3"},
                                                        {"上へ検索(&U)", "Shift+F3"},
                                                        {"最初を検索(&S)", "Ctrl+F3"}};
  for (auto [caption, keys] : rows) {
    QAction *action = main->Menus().Action(Q(caption));
    ASSERT_NE(action, nullptr) << caption;
    // Both sides are compared as key sequences, so the strings in the table are parsed and not
    // matched letter by letter.
    EXPECT_EQ(action->shortcut(), QKeySequence(QString(keys))) << caption;
    EXPECT_TRUE(action->isEnabled()) << caption;
  }
  main->Menus().Action(Q("置換(&R).."))->trigger();
  // Existing() is used because Instance() would create a dialog and hide a menu command that did
  // nothing.
  ASSERT_NE(Tfind::Existing(), nullptr);
  EXPECT_TRUE(Tfind::Existing()->isVisible());
  EXPECT_EQ(Tfind::Existing()->CurrentPage(), Tfind::ReplacePage);
}

TEST_F(FindFixture, TheActivatedDialogIsTheCurrentForm) {
  Open("x");
  dlg->ShowPage(Tfind::FindPage);
  dlg->activateWindow();
  // The window system activates windows asynchronously, so the state is polled for up to five
  // seconds.
  QTRY_VERIFY_WITH_TIMEOUT(dlg->isActiveWindow(), 5000);
  EXPECT_EQ(core.Current, dlg);
}

TEST_F(FindFixture, AnActivatedWindowGetsTheSearchText) {
  Open("x");
  Type("needle");
  TMain *other = core.NewWindow();
  FindWindowActivated(*other);
  EXPECT_EQ(other->Edit().Search().FindText(), "needle");
}

// Both fields take the core window's shared edit menu as their context menu.
TEST_F(FindFixture, TheFieldsUseTheCoresSharedEditMenu) {
  QMenu shared;
  shared.addAction("x");
  core.SharedEditMenu = &shared;
  Open("abc");
  dlg->ShowPage(Tfind::ReplacePage);
  for (QPlainTextEdit *field : {dlg->FindText, dlg->AfterText}) {
    EXPECT_EQ(field->contextMenuPolicy(), Qt::CustomContextMenu)
        << field->objectName().toStdString();
    emit field->customContextMenuRequested(QPoint(2, 2));
    EXPECT_TRUE(shared.isVisible()) << field->objectName().toStdString();
    shared.hide();
  }
}

// The texts of each search and replace run go first in their lists; the
// drop-down offers them, most recent first, and a choice fills the field;
// the file keeps them for the next dialog.
TEST_F(FindFixture, SearchesAreRememberedOfferedAndKeptInTheFile) {
  Open("one two three");
  core.Answers = {3}; // replace all
  dlg->ShowPage(Tfind::FindPage);
  for (const char *text : {"one", "two", "one"}) {
    Type(text);
    Enter(dlg->FindText);
  }
  dlg->ShowPage(Tfind::ReplacePage);
  Type("three");
  dlg->AfterText->setPlainText(Q("３"));
  Enter(dlg->FindText);
  EXPECT_EQ(dlg->History().Find, (std::vector<std::string>{"three", "one", "two"}));
  EXPECT_EQ(dlg->History().Replace, std::vector<std::string>{plat::Utf8ToSjis("３").text});

  QMenu *menu = dlg->HistoryMenu(dlg->FindText);
  ASSERT_EQ(menu->actions().size(), 3);
  EXPECT_EQ(menu->actions()[1]->text(), "one");
  menu->actions()[2]->trigger();
  EXPECT_EQ(dlg->FindText->toPlainText(), "two");
  EXPECT_EQ(Ed().Search().FindText(), "two");
  delete menu;

  Tfind::Discard();
  dlg = &Tfind::Instance(core);
  EXPECT_EQ(dlg->History().Find, (std::vector<std::string>{"three", "one", "two"}));
  EXPECT_EQ(dlg->History().Replace, std::vector<std::string>{plat::Utf8ToSjis("３").text});
  EXPECT_TRUE(core.Told.size() == 1u) << "the report of the replace run only";
}

TEST_F(FindFixture, AltDownOpensTheDropDownAndAMultiLineEntrySwitchesTheModeOn) {
  Open("a\r\nb");
  TFindHistory history;
  history.Find = {"a\r\nb"};
  ASSERT_EQ(history.Save(settings.Path), "");
  Tfind::Discard();
  dlg = &Tfind::Instance(core);
  dlg->ShowPage(Tfind::FindPage);
  QTest::keyClick(dlg->FindText, Qt::Key_Down, Qt::AltModifier);
  auto *menu = dlg->findChild<QMenu *>("FindTextHistoryMenu");
  ASSERT_NE(menu, nullptr);
  QTRY_VERIFY_WITH_TIMEOUT(menu->isVisible(), 5000);
  menu->actions()[0]->trigger();
  menu->close();
  EXPECT_EQ(dlg->FindText->toPlainText(), "a\nb");
  EXPECT_TRUE(dlg->State().MultiLineMode);
  EXPECT_EQ(Ed().Search().FindText(), "a\r\nb");
}

// A history file that cannot be read is told when the dialog is made and
// is not written over unless the user agrees.
TEST_F(FindFixture, AnUnreadableHistoryIsToldAndKeptUntilTheUserAgrees) {
  const std::string broken("[find]\r\nx\0y\r\n", 13);
  WriteBytes(settings.File("part5"), broken);
  Open("x");
  ASSERT_EQ(core.Told.size(), 1u);
  EXPECT_NE(core.Told[0].find("検索履歴のファイル"), std::string::npos) << core.Told[0];
  core.Answers = {2}; // do not write over it
  Type("x");
  Enter(dlg->FindText);
  ASSERT_EQ(core.Questions.size(), 1u);
  EXPECT_EQ(ReadBytes(settings.File("part5")), broken);
  Type("y");
  Enter(dlg->FindText); // asked once only
  EXPECT_EQ(core.Questions.size(), 1u);
}

// With the option on, the caret follows the text as it is typed, from where
// the search began; a text not found leaves the caret there, shows in the
// field and leaves no notice; a caret moved meanwhile is a new beginning.
TEST_F(FindFixture, IncrementalSearchFollowsTheTypedTextFromWhereItBegan) {
  Open("alpha beta alphabet");
  dlg->ShowPage(Tfind::FindPage);
  dlg->IncK->setChecked(true);
  struct {
    const char *typed;
    int caret;
    bool noHit;
  } steps[] = {
      {"a", 0, false}, {"l", 0, false}, {"phab", 11, false}, {"x", 0, true}, {"\b", 11, false}};
  for (const auto &step : steps) {
    if (std::string(step.typed) == "\b")
      QTest::keyClick(dlg->FindText, Qt::Key_Backspace);
    else
      QTest::keyClicks(dlg->FindText, Q(step.typed));
    EXPECT_EQ(Ed().CaretCol(), step.caret) << dlg->FindText->toPlainText().toStdString();
    EXPECT_EQ(dlg->IncNoHit(), step.noHit) << dlg->FindText->toPlainText().toStdString();
  }
  EXPECT_TRUE(Notices().empty());
  Ed().MoveCaretTo(12, 0, 0);                        // the user moves on: a new beginning
  QTest::keyClick(dlg->FindText, Qt::Key_Backspace); // "alpha"
  EXPECT_EQ(Ed().CaretCol(), 12);
  EXPECT_TRUE(dlg->IncNoHit());
  dlg->IncK->setChecked(false);
  QTest::keyClicks(dlg->FindText, "b");
  EXPECT_EQ(Ed().CaretCol(), 12); // typing alone searches nothing any more
}

// A pattern being typed is no error: nothing is said until the button.
TEST_F(FindFixture, AnUnfinishedPatternIsNoErrorWhileTyped) {
  Open("(abc)");
  TScriptedAnswers answers;
  TScopedAnswerer scope(answers);
  dlg->ShowPage(Tfind::FindPage);
  dlg->SHK->setChecked(true);
  dlg->IncK->setChecked(true);
  QTest::keyClicks(dlg->FindText, "(ab");
  EXPECT_TRUE(answers.Asked().empty());
  EXPECT_TRUE(dlg->IncNoHit());
  QTest::keyClicks(dlg->FindText, ")");
  EXPECT_FALSE(dlg->IncNoHit());
  EXPECT_EQ(Ed().CaretCol(), 1);
}

TEST_F(FindFixture, AFindShowsThePlaceOfItsHitAmongAll) {
  Open("ab ab\r\nab");
  dlg->ShowPage(Tfind::FindPage);
  Type("ab");
  Enter(dlg->FindText);
  EXPECT_EQ(dlg->CountLabel->text(), Q("3件中1件目"));
  Enter(dlg->FindText);
  EXPECT_EQ(dlg->CountLabel->text(), Q("3件中2件目"));
  dlg->SetDirection(TFindDirection::Up);
  Enter(dlg->FindText);
  EXPECT_EQ(dlg->CountLabel->text(), Q("3件中1件目"));
  Ed().TypeText("x"); // an edit: the count shown is of a text that is gone
  EXPECT_TRUE(dlg->CountLabel->text().isEmpty());
  dlg->SetDirection(TFindDirection::Down);
  Enter(dlg->FindText); // from the caret, after the x: the first hit again
  EXPECT_EQ(dlg->CountLabel->text(), Q("3件中1件目"));
  Type("zz");
  EXPECT_TRUE(dlg->CountLabel->text().isEmpty());
  Enter(dlg->FindText);
  EXPECT_EQ(dlg->CountLabel->text(), Q("0件"));
}

// A long text is counted between the window's events: the count shows once
// done; an edit meanwhile stops it, and the next find counts the new text.
TEST_F(FindFixture, ALongTextIsCountedInTheBackgroundAndAnEditStopsIt) {
  std::string text;
  while (text.size() <= static_cast<std::size_t>(Tfind::kCountAtOnce) * 3)
    text += "needle and hay, hay, hay, hay and hay\r\n";
  Open(text);
  const int lines = static_cast<int>(text.size() / 39);
  dlg->ShowPage(Tfind::FindPage);
  Type("needle");
  Enter(dlg->FindText);
  EXPECT_EQ(dlg->CountLabel->text(), Q("数えています…"));
  Ed().MoveCaretTo(0, 0, 0);
  Ed().TypeText("x"); // the text changes: that count is over
  EXPECT_TRUE(WaitUntil([&] { return dlg->CountLabel->text().isEmpty(); }));
  Enter(dlg->FindText);
  Enter(dlg->FindText);
  const QString want = Q(std::to_string(lines) + "件中2件目");
  EXPECT_TRUE(WaitUntil([&] { return dlg->CountLabel->text() == want; }))
      << dlg->CountLabel->text().toStdString();
}

// The marks of every hit lie under the editor's text: in either theme they
// stay far from the text's colour, near the ground's.
TEST(AllHitsColor, TheMarksStayReadableInEitherTheme) {
  const auto grey = [](TColor c) {
    const TColor rgb = ColorToRGB(c);
    return (GetRValue(rgb) * 30 + GetGValue(rgb) * 59 + GetBValue(rgb) * 11) / 100;
  };
  for (const TColorTheme &theme : ColorThemes()) {
    SCOPED_TRACE(theme.Name);
    const int mark = grey(AllHitsColor(theme.Main.Back));
    const int text = grey(theme.Main.Text), back = grey(theme.Main.Back);
    EXPECT_GT(std::abs(mark - text), 100);
    EXPECT_LT(std::abs(mark - back), std::abs(mark - text));
  }
}

} // namespace
