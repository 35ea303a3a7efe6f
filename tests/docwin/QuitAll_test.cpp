#include "docwin/QuitAll.h"

#include "FakeCore.h"
#include "tests/support/QtWait.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>

namespace {

class QuitAllTest : public ::testing::Test {
protected:
  // A window of a file of its own, "typed" added when `modified`.
  TMain *Window(const std::string &name, bool modified) {
    const std::string file = Dir.File(name);
    WriteBytes(file, name);
    TMain *main = Core.NewWindow(file);
    if (modified) main->Edit().TypeText("typed ");
    return main;
  }
  void Choose() {
    Core.MainList().front()->Menus().Action(QString::fromUtf8("すべて閉じて終了(&X)"))->trigger();
  }

  TempDir Dir;
  FakeCore Core;
};

// Saved, left clean, discarded: each modified window is asked once, over
// itself, and then every window closes without a second question.
TEST_F(QuitAllTest, EachModifiedWindowIsAskedOnceOverItselfThenAllClose) {
  TMain *a = Window("a.txt", true);
  Window("b.txt", false);
  TMain *c = Window("c.txt", true);
  Core.Answers = {1, 2}; // 保存して閉じる, 保存せずに閉じる
  Choose();
  ASSERT_EQ(Core.Questions.size(), 2u);
  EXPECT_EQ(Core.Questions[0].text, "\"a.txt\"を閉じますか？又、保存しますか？");
  EXPECT_EQ(Core.Questions[0].over, a);
  EXPECT_EQ(Core.Questions[1].text, "\"c.txt\"を閉じますか？又、保存しますか？");
  EXPECT_EQ(Core.Questions[1].over, c);
  EXPECT_EQ(Core.Questions[1].choices.back(), "キャンセル");
  EXPECT_TRUE(WaitUntil([&] { return Core.MainList().empty(); }));
  EXPECT_EQ(ReadBytes(Dir.File("a.txt")), "typed a.txt");
  EXPECT_EQ(ReadBytes(Dir.File("c.txt")), "c.txt");
  EXPECT_EQ(Core.SettingsSaved, 3) << "every window closed the usual way";
  EXPECT_EQ(Core.Asking, nullptr);
}

TEST_F(QuitAllTest, ACancelLeavesEveryWindowOpenAndAsksNoFurther) {
  Window("a.txt", true);
  QPointer<TMain> b = Window("b.txt", true);
  Core.Answers = {3}; // キャンセル
  Choose();
  EXPECT_EQ(Core.Questions.size(), 1u);
  EXPECT_EQ(Core.MainList().size(), 2u);
  EXPECT_TRUE(Core.Closed.empty());
  // Closed later on its own, a window asks again as ever.
  Core.Answers = {2};
  b->close();
  EXPECT_EQ(Core.Questions.size(), 2u);
}

} // namespace
