/*
 * Tests the settings dialog alone and then through the core. In the first group Fill puts a
 * configuration and the list of pairs into the widgets, the test changes widgets by object name,
 * and ReadBack turns them into values again, so both conversions are checked together. The core
 * tests open real windows on a temporary settings folder and check when a changed setting reaches
 * them, and that ending after an uninstall leaves nothing behind. Scripted answers take the place
 * of message boxes, so a test can also check that nothing was asked.
 */
#include "app/TCnfWin.h"
#include "tests/support/TempFiles.h"

#include "app/TCoreForm.h"
#include "conf/KakomiPairs.h"
#include "docwin/TMain.h"
#include "editor/SonEdit.h"
#include "model/ColorTheme.h"
#include "plat/qt/FontResolve.h"
#include "ui/DialogSeam.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Looks a widget up by its Qt object name and reports a missing one by that name. The names are
// therefore part of what these tests rely on: renaming a widget in the dialog breaks them.
template <class W> W *Find(TCnfWin &win, const char *name) {
  W *w = win.findChild<W *>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST(TCnfWin, DefaultsComeBackUnchanged) {
  TCnfWin win;
  TTvlCnf cnf = DefaultTvlCnf("/home/u/Desktop/");
  // The target below keeps its default theme, so the comparison also shows that the theme really
  // travels through the dialog.
  cnf.ColorTheme = kStandardTheme; // the start has chosen one before any dialog
  const std::vector<std::string> pairs = TKakomiPairs::DefaultPairs();
  win.Fill(cnf, pairs);
  TTvlCnf back = DefaultTvlCnf("/somewhere/else/");
  back.fdir = cnf.fdir; // not in the dialog
  std::vector<std::string> pairsBack;
  win.ReadBack(back, pairsBack);
  EXPECT_EQ(back, cnf);
  EXPECT_EQ(pairsBack, pairs);
  EXPECT_EQ(Find<QLineEdit>(win, "__FileExt")->text(), "txt htm html shtml cgi");
  EXPECT_EQ(win.Pages->currentIndex(), 0);
  const QStringList pages = {"全般", "エディタ", "ファイル", "囲み挿入機能", "表示"};
  for (int i = 0; i < pages.size(); ++i)
    EXPECT_EQ(win.Pages->tabText(i), pages[i]);
}

TEST(TCnfWin, ValuesFromTheFileOutsideTheRangesArePulledIn) {
  TCnfWin win;
  TTvlCnf cnf = DefaultTvlCnf("");
  cnf.Column = 20;
  cnf.KakomiInterval = 50;
  cnf.Width = 5000;
  cnf.Height = -4;
  cnf.TabCount = 255;
  cnf.DefJCT = 7;
  cnf.DefRCT = 0;
  cnf.PrintBanner = 9;
  cnf.FontSize = 200;
  cnf.ColorTheme = 7;
  // The same cnf is filled in and read back into, so a field that ReadBack left alone would keep
  // its bad value and fail below. Numbers go to the nearest end of their range, for example Width
  // 5000 to 960 and Height -4 to 240, while codes outside their list fall back to a default
  // choice.
  win.Fill(cnf, {});
  std::vector<std::string> pairs;
  win.ReadBack(cnf, pairs);
  EXPECT_EQ(cnf.Column, 60);
  EXPECT_EQ(cnf.KakomiInterval, 200);
  EXPECT_EQ(cnf.Width, 960);
  EXPECT_EQ(cnf.Height, 240);
  EXPECT_EQ(cnf.TabCount, 8);
  EXPECT_EQ(cnf.DefJCT, 0) << "a code outside its list reads back as 0";
  EXPECT_EQ(cnf.DefRCT, 0);
  EXPECT_EQ(cnf.PrintBanner, 0) << "an unknown place reads back as none";
  EXPECT_EQ(cnf.FontSize, 48);
  EXPECT_EQ(cnf.ColorTheme, kStandardTheme) << "an unknown theme reads back as the standard one";
}

// The page "表示": the font (the Japanese fixed fonts first), its size, the
// colour theme and the look of 0x5C.
TEST(TCnfWin, TheViewPageOffersTheFontsAndThemesAndReadsThemBack) {
  TCnfWin win;
  TTvlCnf cnf = DefaultTvlCnf("");
  cnf.ColorTheme = kStandardTheme;
  win.Fill(cnf, {});
  QComboBox *fonts = Find<QComboBox>(win, "__FontName");
  EXPECT_TRUE(fonts->itemText(0).startsWith(QString::fromUtf8("標準（")));
  // The first entry carries an empty name, so the standard font is stored as no name at all; real
  // families start at index 1.
  EXPECT_EQ(fonts->itemData(0).toString(), "");
  ASSERT_GE(fonts->count(), 2);
  // Both names are resolved to the family Qt really uses, so the check holds even where a name is
  // an alias or is substituted.
  EXPECT_EQ(QFontInfo(QFont(fonts->itemData(1).toString())).family(),
            QFontInfo(QFont(plat::HalfWidthJapaneseFamilies().first())).family());
  QComboBox *themes = Find<QComboBox>(win, "__ColorTheme");
  EXPECT_EQ(themes->count(), 2);
  EXPECT_EQ(themes->itemText(1), QString::fromUtf8("ダーク"));

  fonts->setCurrentIndex(1);
  Find<QSpinBox>(win, "__FontSize")->setValue(14);
  themes->setCurrentIndex(kDarkTheme);
  Find<QCheckBox>(win, "__ShowBackslash")->setChecked(true);
  std::vector<std::string> pairs;
  win.ReadBack(cnf, pairs);
  EXPECT_EQ(cnf.FontName, fonts->itemData(1).toString().toStdString());
  EXPECT_EQ(cnf.FontSize, 14);
  EXPECT_EQ(cnf.ColorTheme, kDarkTheme);
  EXPECT_TRUE(cnf.ShowBackslash);
  // The height fits 14 points at 96 dots per inch: 14 * 96 / 72 is 18.67, rounded to 19.
  EXPECT_EQ(win.SampleFont().height, 19);
  EXPECT_EQ(win.SampleFont().face, cnf.FontName);

  // A font that is gone from the desktop stays the setting.
  cnf.FontName = "Gone Mono";
  win.Fill(cnf, {});
  win.ReadBack(cnf, pairs);
  EXPECT_EQ(cnf.FontName, "Gone Mono");
}

// What is stored differs from what the widgets show. The extensions "txt log" become "*.txt;*.log"
// and an empty field becomes "*.". An interval of 150 rises to 200, yet 0 stays 0, so the lower
// limit holds only for values other than zero. Row 1 of __DefRCT gives 2, so the row number is not
// the stored code.
TEST(TCnfWin, FieldsReadBackThroughTheirRules) {
  TCnfWin win;
  TTvlCnf cnf = DefaultTvlCnf("");
  win.Fill(cnf, {});
  Find<QLineEdit>(win, "__FileExt")->setText("txt log");
  Find<QSpinBox>(win, "__KakomiInterval")->setValue(150);
  Find<QComboBox>(win, "__DefRCT")->setCurrentIndex(1);
  QComboBox *banner = Find<QComboBox>(win, "__PrintBanner");
  EXPECT_EQ(banner->itemText(2), QString::fromUtf8("ページの下（フッター）"));
  banner->setCurrentIndex(2);
  Find<QCheckBox>(win, "__StatusPos")->setChecked(false);
  Find<QCheckBox>(win, "__KeepUndo")->setChecked(true);
  std::vector<std::string> pairs;
  win.ReadBack(cnf, pairs);
  EXPECT_EQ(cnf.PrintBanner, 2);
  EXPECT_FALSE(cnf.StatusPos);
  EXPECT_TRUE(cnf.KeepUndo);
  EXPECT_EQ(cnf.FileExt, "*.txt;*.log");
  EXPECT_EQ(cnf.KakomiInterval, 200);
  EXPECT_EQ(cnf.DefRCT, 2);
  Find<QLineEdit>(win, "__FileExt")->setText("");
  Find<QSpinBox>(win, "__KakomiInterval")->setValue(0);
  win.ReadBack(cnf, pairs);
  EXPECT_EQ(cnf.FileExt, "*.");
  EXPECT_EQ(cnf.KakomiInterval, 0);
}

TEST(TCnfWin, TheWrapColumnShowsOnlyWithWordWrap) {
  TCnfWin win;
  TTvlCnf cnf = DefaultTvlCnf("");
  win.Fill(cnf, {});
  win.show();
  auto *column = Find<QSpinBox>(win, "__Column");
  auto *label = Find<QLabel>(win, "ColumnLabel");
  auto *wrap = Find<QCheckBox>(win, "__WordWrap");
  // A tab widget hides the pages that are not current, so the editor page must be in front before
  // isVisibleTo can tell anything about the column itself.
  win.Pages->setCurrentIndex(1);
  EXPECT_TRUE(column->isVisibleTo(&win));
  wrap->setChecked(false);
  EXPECT_FALSE(column->isVisibleTo(&win));
  EXPECT_FALSE(label->isVisibleTo(&win));
  column->setValue(120);
  std::vector<std::string> pairs;
  win.ReadBack(cnf, pairs);
  EXPECT_EQ(cnf.Column, 120) << "a hidden column is still saved";
  EXPECT_FALSE(cnf.WordWrap);
}

TEST(TCnfWin, PairButtonsEditTheList) {
  TScriptedAnswers answers;
  TScopedAnswerer scoped{answers};
  TCnfWin win;
  // The pairs go in and come out as Shift-JIS bytes, while the widgets hold Unicode text.
  win.Fill(DefaultTvlCnf(""), {"( )", "\x81\x75 \x81\x76"}); // 「 」
  auto *left = Find<QLineEdit>(win, "E_Left");
  auto *right = Find<QLineEdit>(win, "E_Right");
  auto *list = Find<QListWidget>(win, "__List");
  // Blanks alone count as no text: the pair is refused with one message and the list keeps its two
  // entries.
  left->setText("  ");
  right->setText("】");
  Find<QPushButton>(win, "Button2")->click(); // 追加
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_EQ(answers.Asked()[0].Text, "両側の文字列を入力して下さい");
  EXPECT_EQ(list->count(), 2);
  left->setText("【");
  Find<QPushButton>(win, "Button2")->click();
  EXPECT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text(), "【 】");
  // The new pair went to the top, giving 【 】, ( ), 「 」. Row 2 is therefore 「 」, and moving it up
  // gives the order read back at the end: 「 」, 【 】, ( ).
  list->setCurrentRow(2);
  Find<QPushButton>(win, "Button7")->click(); // 最上
  EXPECT_EQ(list->item(0)->text(), "「 」");
  TTvlCnf cnf = DefaultTvlCnf("");
  std::vector<std::string> pairs;
  win.ReadBack(cnf, pairs);
  EXPECT_EQ(pairs, (std::vector<std::string>{"\x81\x75 \x81\x76", "\x81\x79 \x81\x7A", "( )"}));
}

// The core's side: the dialog closes however it likes, the values are taken,
// every window is marked and the active one applies them at once.
TEST(TCnfWinCore, ClosingTheBoxAppliesToTheActiveWindowAndMarksTheOthers) {
  TempDir settings;
  TScriptedAnswers answers;
  TScopedAnswerer scoped{answers};
  TCoreForm core(settings.Path, "/nonexistent-desktop");
  core.OnLastMainGone = [] {};
  TMain *a = core.CreateTMain("");
  TMain *b = core.CreateTMain("");
  core.MainActivated(a);
  a->DoUpdate();
  b->DoUpdate();
  ASSERT_TRUE(a->Edit().WordWrap());
  // ShowSettingsDialog does not return until the dialog is closed, so the steps inside it are
  // queued beforehand and run from the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    TCnfWin *win = core.CnfWin();
    ASSERT_NE(win, nullptr);
    win->findChild<QCheckBox *>("__WordWrap")->setChecked(false);
    win->close(); // the close box, not 閉じる
  });
  core.ShowSettingsDialog(a);
  EXPECT_FALSE(core.Cnf().WordWrap);
  // Which window the desktop activated meanwhile is its business; the active
  // one applies at once, the other when it is activated.
  TMain *active = core.ActiveMain();
  ASSERT_TRUE(active == a || active == b);
  TMain *other = active == a ? b : a;
  EXPECT_FALSE(active->Edit().WordWrap());
  EXPECT_FALSE(active->SettingsPending);
  EXPECT_TRUE(other->SettingsPending);
  // The other window still wraps although the core's setting is already off: the change waits
  // there, marked by SettingsPending.
  EXPECT_TRUE(other->Edit().WordWrap());
  EXPECT_TRUE(answers.Asked().empty());
  // The windows were never closed, so they are deleted here while the core they belong to still
  // exists.
  delete a;
  delete b;
}

TEST(TCnfWinCore, EndingAfterUninstallClosesEverythingWithoutAQuestionOrAWrite) {
  TempDir settings;
  TScriptedAnswers answers;
  TScopedAnswerer scoped{answers};
  TCoreForm core(settings.Path, "/nonexistent-desktop");
  int gone = 0;
  core.OnLastMainGone = [&] { ++gone; };
  TMain *a = core.CreateTMain("");
  core.CreateTMain("");
  a->Edit().TypeText("unsaved");
  // Without a modified text there would be nothing to ask about, and the check for no questions
  // would prove nothing.
  ASSERT_TRUE(a->Edit().Modified());
  core.EndUninstalled();
  // The windows go away through the event loop, not necessarily within the call. The limit of 100
  // rounds lets a window that stays open fail the checks below instead of hanging the test.
  for (int i = 0; i < 100 && (gone == 0 || !core.MainList().empty()); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(core.MainList().empty());
  EXPECT_GE(gone, 1);
  EXPECT_TRUE(answers.Asked().empty()) << "no question about the unsaved text";
  EXPECT_EQ(settings.Entries(), 0) << "no settings written";
}

} // namespace
