// One user's way through the real windows of the program, offscreen: a JIS
// mail file reopened converted, edited with keys and the menus' shortcuts
// (the caption's mark of unsaved changes coming and going), saved back as
// JIS, left for the next start, and chosen again from 最近使ったファイル in
// that start, its caret where it was.
#include "app/TCoreForm.h"
#include "docwin/MainMenus.h"
#include "docwin/RecentFilesMenu.h"
#include "docwin/StatusPanels.h"
#include "docwin/TMain.h"
#include "model/CaretPlace.h"
#include "model/Document.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempFiles.h"
#include "ui/DialogSeam.h"
#include "ui/SonEditWidget.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace {

const char kJisMail[] = "\x1B$B\x30\x21\x1B(B\r\nabc\r\n"; // 亜 / abc

struct StartFixture : ::testing::Test {
  TempDir settings;
  TempDir files;
  TScriptedAnswers answers;
  TScopedAnswerer scoped{answers};
  std::unique_ptr<TCoreForm> core;

  // A start of the program as far as these windows need it: the core and
  // its list of recent files, read from the settings folder.
  void Start() {
    core.reset();
    core = std::make_unique<TCoreForm>(settings.Path, "/nonexistent-desktop");
    core->LoadRecentFiles();
  }
  void SetUp() override { Start(); }

  std::vector<std::string> Told() const {
    std::vector<std::string> told;
    for (const TSeamQuestion &q : answers.Asked())
      if (q.IsReport()) told.push_back(q.Text);
    return told;
  }
  static std::string Caption(TMain *m) { return m->windowTitle().toStdString(); }
  static void Activate(TMain *m) {
    m->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    m->MainEdit->setFocus();
  }
  static void Keys(TMain *m, const QString &text) { QTest::keyClicks(m->MainEdit, text); }
  static void Key(TMain *m, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(m->MainEdit, key, mods);
  }
  static QAction *Command(TMain *m, const char *caption) {
    return m->Menus().Action(QString::fromUtf8(caption));
  }
};

TEST_F(StartFixture, TheCaptionMarkAReopenedCodeAndARecentFileAcrossAStart) {
  const std::string mail = files.File("mail.txt");
  WriteBytes(mail, kJisMail);
  TMain *m = core->CreateTMain(mail);
  ASSERT_NE(m, nullptr);
  Activate(m);
  const std::string clean = mail + " on Torvel", marked = "* " + clean;
  EXPECT_EQ(Caption(m), clean);
  ASSERT_EQ(Told().size(), 1u);
  EXPECT_EQ(Told()[0].find("未対応文字コード又はバイナリファイルです"), 0u)
      << "JIS is shown as it was read";

  QAction *asJis = Command(m, "JIS（Shift-JISに変換）(&J)");
  ASSERT_NE(asJis, nullptr);
  asJis->trigger();
  ASSERT_TRUE(WaitUntil([&] { return m->Edit().GetText() == "\x88\x9F\r\nabc\r\n"; }))
      << m->Edit().GetText();
  EXPECT_EQ(m->StatusPanels().Text(3).toStdString(), "1行 1列　JIS　CR LF　U+4E9C 889F 16区1点");

  // A key marks the caption, undo back to the saved text clears it.
  Keys(m, "x");
  EXPECT_EQ(Caption(m), marked);
  Key(m, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Caption(m), clean);
  EXPECT_EQ(m->Edit().GetText(), "\x88\x9F\r\nabc\r\n");

  // Saved with Ctrl+S: JIS again, and the mark gone.
  Keys(m, "y");
  EXPECT_EQ(Caption(m), marked);
  Key(m, Qt::Key_S, Qt::ControlModifier);
  const std::string saved = "y" + std::string(kJisMail);
  ASSERT_TRUE(WaitUntil([&] { return ReadBytes(mail) == saved; })) << ReadBytes(mail);
  EXPECT_EQ(Caption(m), clean);

  // The caret at the end, and the window closed: the program ends.
  Key(m, Qt::Key_End, Qt::ControlModifier);
  QPointer<TMain> closing = m;
  m->close();
  ASSERT_TRUE(WaitUntil([&] { return closing.isNull(); }));
  EXPECT_EQ(ReadBytes(settings.File("part6")), "3\t1\tfile://" + mail + "\r\n");

  // The next start: the menu lists the file, and choosing it opens it (judged
  // again, so shown as it is) with the caret where it was.
  Start();
  m = core->CreateTMain("");
  ASSERT_NE(m, nullptr);
  Activate(m);
  QMenu *recent = m->RecentFiles().Menu();
  emit recent->aboutToShow();
  ASSERT_FALSE(recent->actions().isEmpty());
  QAction *first = recent->actions().front();
  EXPECT_EQ(first->text().toStdString(), mail);
  first->trigger();
  ASSERT_TRUE(WaitUntil([&] { return m->Document().FileName() == mail; }));
  EXPECT_EQ(Caption(m), clean);
  EXPECT_EQ(CaretPlaceOf(m->Edit()), (TCaretPlace{2, 0})) << "line 3, column 1";
  Keys(m, "z");
  Key(m, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(WaitUntil([&] { return ReadBytes(mail) == saved + "z"; })) << ReadBytes(mail);
}

} // namespace
