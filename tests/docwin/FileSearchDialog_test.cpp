// The search-in-files window on a document window: the command shows it
// with the selection and the document's folder, a search over a folder of
// Shift-JIS, EUC-JP, UTF-8 and binary files lists the hits in the walk's
// order with the hit marked, Enter and a double click open the file at the
// hit selected (in the window that shows it already, else a new one),
// mistakes are told, and hiding the window stops the search.
#include "docwin/FileSearchDialog.h"

#include "FakeCore.h"
#include "docwin/MainMenus.h"
#include "jtext/jconvert.h"
#include "model/Document.h"
#include "plat/CodePage.h"
#include "plat/qt/QtStrings.h"
#include "ui/DialogSeam.h"

#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <filesystem>

namespace {

QString Q(const std::string &utf8) {
  return plat::Utf8ToQString(utf8);
}

std::string Sjis(const std::string &utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

const std::string kWord = Sjis("時計台");

struct FileSearchFixture : ::testing::Test {
  TempDir dir;
  FakeCore core;
  TMain *main = nullptr;
  TFileSearchDialog *dlg = nullptr;

  void SetUp() override {
    TFileSearchDialog::Discard();
    std::filesystem::create_directories(dir.File("sub"));
    WriteBytes(dir.File("a-sjis.txt"), Sjis("一行目\r\n二行目の時計台です\r\n"));
    WriteBytes(dir.File("b-euc.txt"), SjisToEuc(Sjis("ｶﾅ\n時計台\n")));
    WriteBytes(dir.File("c.bin"), "\x01\x02\x03" + kWord);
    WriteBytes(dir.File("sub/d-utf8.txt"), "x\nyの時計台\n");
    main = core.NewWindow();
    core.Active = main;
    dlg = &TFileSearchDialog::Instance(core);
  }
  void TearDown() override { TFileSearchDialog::Discard(); }

  void Search(const std::string &utf8) {
    dlg->PatternEdit->setText(Q(utf8));
    dlg->FolderEdit->setText(Q(dir.Path));
    dlg->StartSearch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->Searching(); }, 20000));
  }
  QString Cell(int row, int column, int role = Qt::DisplayRole) {
    QAbstractItemModel *m = dlg->Results->model();
    return m->data(m->index(row, column), role).toString();
  }
};

TEST_F(FileSearchFixture, TheCommandShowsTheWindowWithTheSelectionAndTheFolder) {
  QAction *command = main->Menus().Action(Q("ファイルから検索(&G).."));
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->shortcut(), QKeySequence(Q("Ctrl+Shift+F")));
  main->Document().ChangeFileName(dir.File("a-sjis.txt"));
  main->Edit().SetText(Sjis("探す語\r\n次"));
  main->Edit().SetSelection(0, 0, 6, 0);
  command->trigger();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->PatternEdit->text(), Q("探す語"));
  EXPECT_EQ(dlg->FolderEdit->text(), Q(dir.Path));
  main->Edit().SetSelection(0, 0, 1, 1); // two lines: not a search text
  command->trigger();
  EXPECT_EQ(dlg->PatternEdit->text(), Q("探す語"));
}

TEST_F(FileSearchFixture, ListsTheHitsOfEveryCodeInTheWalksOrder) {
  Search("時計台");
  ASSERT_EQ(dlg->ResultRows(), 3);
  const char *files[] = {"a-sjis.txt", "b-euc.txt", "sub/d-utf8.txt"};
  const char *lines[] = {"2", "2", "2"};
  const char *texts[] = {"二行目の時計台です", "時計台", "yの時計台"};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Cell(row, 0), Q(files[row]));
    EXPECT_EQ(Cell(row, 0, Qt::ToolTipRole), Q(dir.File(files[row])));
    EXPECT_EQ(Cell(row, 1), Q(lines[row]));
    EXPECT_EQ(Cell(row, 2), Q(texts[row]));
  }
  // The marked part of the line, and what stands before and after it.
  EXPECT_EQ(Cell(0, 2, Qt::UserRole + 1), Q("二行目の"));
  EXPECT_EQ(Cell(0, 2, Qt::UserRole + 2), Q("時計台"));
  EXPECT_EQ(Cell(0, 2, Qt::UserRole + 3), Q("です"));
  EXPECT_EQ(dlg->StatusLabel->text(),
            Q("3件見つかりました（4ファイルを検索、バイナリ1ファイルは除外）"));
  EXPECT_FALSE(dlg->StopB->isEnabled());
  dlg->Results->grab(); // the marked line paints
}

TEST_F(FileSearchFixture, OptionsNarrowTheSearch) {
  dlg->SubfoldersCheck->setChecked(false);
  dlg->NamesEdit->setText("*.bin; b-*");
  Search("時計台");
  ASSERT_EQ(dlg->ResultRows(), 1);
  EXPECT_EQ(Cell(0, 0), Q("b-euc.txt"));
  dlg->RegExpCheck->setChecked(true);
  dlg->NamesEdit->clear();
  Search("^時計台$");
  ASSERT_EQ(dlg->ResultRows(), 1);
  EXPECT_EQ(Cell(0, 0), Q("b-euc.txt"));
}

TEST_F(FileSearchFixture, EnterAndADoubleClickOpenTheFileAtTheHit) {
  Search("時計台");
  ASSERT_EQ(dlg->ResultRows(), 3);
  dlg->show();
  dlg->Results->setFocus();
  dlg->Results->setCurrentIndex(dlg->Results->model()->index(1, 2));
  QTest::keyClick(dlg->Results, Qt::Key_Return);
  ASSERT_EQ(core.Created, std::vector<std::string>{dir.File("b-euc.txt")});
  EXPECT_FALSE(dlg->Searching()); // Enter did not start a search again
  TMain *opened = core.Mains.back();
  ASSERT_TRUE(QTest::qWaitFor([&] { return opened->Edit().SelText() == kWord; }, 5000));
  EXPECT_EQ(opened->Edit().CaretRow(), 1);

  // The same file again: its window, not a new one.
  opened->Edit().SetSelection(0, 0, 0, 0);
  const QRect cell = dlg->Results->visualRect(dlg->Results->model()->index(1, 2));
  QTest::mouseClick(dlg->Results->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(dlg->Results->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(core.Created.size(), 1u);
  EXPECT_TRUE(QTest::qWaitFor([&] { return opened->Edit().SelText() == kWord; }, 5000));
}

TEST_F(FileSearchFixture, MistakesAreToldAndNothingStarts) {
  dlg->FolderEdit->setText(Q(dir.Path));
  dlg->StartSearch();
  dlg->PatternEdit->setText(Q("時計台"));
  dlg->FolderEdit->setText(Q(dir.File("missing")));
  dlg->StartSearch();
  dlg->PatternEdit->setText(Q("\xF0\x9F\x98\x80")); // no Shift-JIS code
  dlg->FolderEdit->setText(Q(dir.Path));
  dlg->StartSearch();
  EXPECT_EQ(core.Told,
            (std::vector<std::string>{"検索する文字列を入力して下さい",
                                      "フォルダが見つかりません：" + dir.File("missing"),
                                      "検索する文字列にShift-JISで表せない文字があります"}));
  TScriptedAnswers answers;
  TScopedAnswerer scope(answers);
  dlg->RegExpCheck->setChecked(true);
  dlg->PatternEdit->setText("(ab");
  dlg->StartSearch();
  ASSERT_EQ(answers.Asked().size(), 1u);
  EXPECT_EQ(answers.Asked()[0].Text, "need right parenthesis");
  EXPECT_FALSE(dlg->Searching());
  EXPECT_EQ(dlg->ResultRows(), 0);
}

TEST_F(FileSearchFixture, HidingTheWindowStopsTheSearch) {
  for (int k = 0; k < 300; ++k)
    WriteBytes(dir.File("sub/many" + std::to_string(k) + ".txt"), kWord);
  dlg->show();
  dlg->PatternEdit->setText(Q("時計台"));
  dlg->FolderEdit->setText(Q(dir.Path));
  dlg->StartSearch();
  dlg->hide();
  EXPECT_FALSE(dlg->Searching());
  EXPECT_TRUE(dlg->StatusLabel->text().startsWith(Q("中止しました")));
  const int rows = dlg->ResultRows();
  // The stopped search ends on its own and adds nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg->Ending(); }, 20000));
  EXPECT_EQ(dlg->ResultRows(), rows);
  EXPECT_FALSE(dlg->StopB->isEnabled());
}

} // namespace
