// The menu 最近使ったファイル of a document window: what the window opens goes
// first, the caret is noted when the window leaves a file and put back when
// the file is chosen again; a file shown elsewhere, a file gone, unsaved
// changes, and a core that keeps no list.
#include "TMainFixture.h"

#include "conf/RecentFiles.h"
#include "docwin/RecentFilesMenu.h"
#include "model/CaretPlace.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <filesystem>

namespace {

class RecentTest : public TMainTest {
protected:
  void SetUp() override {
    std::filesystem::create_directory(Dir.File("settings"));
    Core.SettingsFolder = Dir.File("settings/");
    Core.LoadRecentFiles();
    TMainTest::SetUp();
  }
  std::string TextFile(const std::string &name) {
    const std::string file = Dir.File(name);
    WriteBytes(file, "one\r\ntwo\r\nthree four\r\n");
    return file;
  }
  QStringList Captions() {
    QMenu *menu = Main->RecentFiles().Menu();
    emit menu->aboutToShow();
    QStringList captions;
    for (QAction *a : menu->actions())
      captions << (a->isSeparator() ? QString("-") : a->text());
    return captions;
  }
  QAction *Entry(int i) {
    QMenu *menu = Main->RecentFiles().Menu();
    emit menu->aboutToShow();
    return menu->actions().at(i);
  }
};

TEST_F(RecentTest, OpenedFilesComeFirstAndTheCaretComesBack) {
  const std::string a = TextFile("a.txt"), b = TextFile("b&c.txt");
  Main->EditLoad(a);
  PutCaretAt(Main->Edit(), {2, 6});
  Main->EditLoad(b);
  EXPECT_EQ(Captions(),
            (QStringList{QString::fromStdString(Dir.File("b&&c.txt")), QString::fromStdString(a),
                         "-", QString::fromUtf8("一覧を消去(&C)")}));
  EXPECT_EQ(ReadBytes(Dir.File("settings/part6")).substr(0, 5), "1\t1\tf");

  Entry(1)->trigger();
  EXPECT_EQ(Main->Document().FileName(), a);
  EXPECT_EQ(CaretPlaceOf(Main->Edit()), (TCaretPlace{2, 6}));
  EXPECT_EQ(Core.RecentFiles()->Entries().front().path, a);
  EXPECT_EQ(Core.RecentFiles()->Find(b)->line, 1);
}

// The drawn menu numbers the paths "1). " on; the digit of a number picks
// its entry and closes the menu, a digit past the list does nothing.
TEST_F(RecentTest, ADigitKeyChoosesTheEntryOfItsNumber) {
  const std::string a = TextFile("a.txt"), b = TextFile("b.txt");
  Main->EditLoad(a);
  Main->EditLoad(b);
  QMenu *menu = Main->RecentFiles().Menu();
  menu->popup(Main->mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  QTest::keyClick(menu, Qt::Key_3);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(Main->Document().FileName(), b);
  QTest::keyClick(menu, Qt::Key_2);
  EXPECT_EQ(Main->Document().FileName(), a);
  EXPECT_FALSE(menu->isVisible());
}

TEST_F(RecentTest, AFileShownElsewhereBringsThatWindowAndAGoneOneLeavesTheList) {
  const std::string a = TextFile("a.txt"), gone = TextFile("gone.txt");
  Main->EditLoad(gone);
  TMain *other = Core.NewWindow(a);
  Main->Document().Empty();
  std::filesystem::remove(gone);

  Main->RecentFiles().OpenRecent(a);
  EXPECT_EQ(Core.Mains.size(), 2u) << "no window of its own";
  EXPECT_EQ(Main->Document().FileName(), "");
  EXPECT_EQ(other->Document().FileName(), a);

  Main->RecentFiles().OpenRecent(gone);
  ASSERT_EQ(Core.Told.size(), 1u);
  EXPECT_EQ(Core.Told[0], "\"" + gone + "\"が見つかりません\r\n一覧から外します");
  EXPECT_EQ(Core.RecentFiles()->Find(gone), nullptr);
  EXPECT_EQ(ReadBytes(Dir.File("settings/part6")).find("gone"), std::string::npos);
}

// Unsaved changes are asked about as 開く asks; the third answer keeps them
// and opens the file in a window of its own, its caret put back.
TEST_F(RecentTest, UnsavedChangesAreAskedAboutFirst) {
  const std::string a = TextFile("a.txt");
  Main->EditLoad(a);
  PutCaretAt(Main->Edit(), {1, 2});
  Main->close();
  ASSERT_EQ(Core.RecentFiles()->Find(a)->line, 2) << "noted when the window closed";
  delete Main;

  Main = Core.NewWindow();
  Type("keep");
  Core.Answers = {3};
  Main->RecentFiles().OpenRecent(a);
  ASSERT_EQ(Core.Questions.size(), 1u);
  EXPECT_EQ(Main->Edit().GetText(), "keep");
  ASSERT_EQ(Core.Mains.size(), 2u);
  ASSERT_EQ(Core.Mains.back()->Document().FileName(), a);
  EXPECT_EQ(CaretPlaceOf(Core.Mains.back()->Edit()), (TCaretPlace{1, 2}));
}

TEST(RecentFilesWithoutAList, TheMenuSaysThereIsNone) {
  FakeCore core;
  TMain *main = core.NewWindow();
  QMenu *menu = main->RecentFiles().Menu();
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), QString::fromUtf8("（なし）"));
  EXPECT_FALSE(menu->actions()[0]->isEnabled());
}

} // namespace
