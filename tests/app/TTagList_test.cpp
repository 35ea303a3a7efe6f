/*
 * Runs the tag list over a real editor with a null host and checks previewing, accepting, closing,
 * learning, size and position. The list runs a modal loop, so a test's actions are queued first
 * and act from inside that loop, while the checks on the result follow once Run returns. The
 * fixture's pairs are shared with the list: a test changes them to set up the next run, and
 * accepting with learning on reorders them.
 */
#include "app/TTagList.h"

#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "plat/qt/QtStrings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kKagi = "\x81\x75 \x81\x76"; // 「 」
const std::string kNiju = "\x81\x77 \x81\x78"; // 『 』
const std::string kMaru = "\x81\x69 \x81\x6A"; // （ ）
// The literal is split because a hex escape takes in every hex digit that follows: unsplit, the a,
// b and c would become part of \x75.
const std::string kKagiAbc = "\x81\x75"
                             "abc\x81\x76";
const std::string kNijuAbc = "\x81\x77"
                             "abc\x81\x78";

// Members are built in the order declared, so host precedes the editor and pairs the list that
// refer to them. Each test starts with abc selected, the text a chosen pair is put around.
class TTagListTest : public ::testing::Test {
protected:
  void SetUp() override {
    edit.SetText("abc");
    edit.SelectAll();
  }
  // Runs the list; `whileOpen` acts on it from its modal loop. Whatever that
  // leaves open is closed afterwards, so a failing check never hangs a test.
  bool RunWith(const std::function<void()> &whileOpen, bool learning = true) {
    // Queued before Run, so it fires once the modal loop is running. CloseList also runs after a
    // test has accepted a pair, and Run still returns true then.
    QTimer::singleShot(0, &list, [&] {
      whileOpen();
      list.CloseList();
    });
    // The callback stands between the list and its modal loop, so shown counts how often a dialog
    // was really opened.
    return list.Run(edit, kBelow, 18, learning, [this](QDialog *d) {
      ++shown;
      return d->exec();
    });
  }
  int CaretOffset() const {
    return static_cast<int>(edit.TextOffset(edit.CaretCol(), edit.CaretRow()));
  }
  void Key(int key) { QTest::keyClick(list.List, static_cast<Qt::Key>(key)); }

  const QPoint kBelow{200, 150};
  std::vector<std::string> pairs{kKagi, kNiju, kMaru};
  TNullEditHost host;
  ZIvoVodu edit{host};
  TTagList list{pairs};
  int shown = 0;
};

} // namespace

TEST_F(TTagListTest, OpensAtThePointWithTheFirstPairHighlightedAndPreviewed) {
  std::string seen;
  const bool accepted = RunWith([&] {
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.frameGeometry().topLeft(), kBelow);
    EXPECT_EQ(list.List->currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), list.List);
    // Taken before any key is pressed, so it shows that opening alone previews the first pair.
    seen = edit.GetText();
    Key(Qt::Key_Down);
    EXPECT_EQ(edit.GetText(), kNijuAbc) << "a new highlight previews again";
    Key(Qt::Key_Return);
  });
  EXPECT_EQ(seen, kKagiAbc);
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(list.isVisible());
  EXPECT_EQ(edit.GetText(), kNijuAbc);
  // The caret stands between abc and the closing bracket: two bytes of opening bracket plus three
  // of text make 5.
  EXPECT_EQ(CaretOffset(), 5);
  // The accepted pair moves to the front and the others keep their order.
  EXPECT_EQ(pairs, (std::vector<std::string>{kNiju, kKagi, kMaru})) << "learning";
}

TEST_F(TTagListTest, EveryWayOfClosingOtherThanAcceptingPutsTheTextBack) {
  const std::vector<std::pair<const char *, std::function<void()>>> ways = {
      {"Backspace", [&] { Key(Qt::Key_Backspace); }},
      {"Esc", [&] { Key(Qt::Key_Escape); }},
      {"the popup menu's close entry", [&] { list.ActClose->trigger(); }},
      {"a click elsewhere",
       [&] { QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(-20, -20)); }},
      {"the application losing activation",
       [&] { emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive); }},
      {"another window becoming active (the core closes the list)", [&] { list.CloseList(); }},
  };
  for (const auto &[name, close] : ways) {
    // The same editor and list serve every round, so text and selection are set anew. The x on
    // either side shows that only the selected part is changed and put back.
    edit.SetText("xabcx");
    edit.SetSelection(1, 0, 4, 0);
    const bool accepted = RunWith([&] {
      Key(Qt::Key_Down);
      // A failing ASSERT leaves only this lambda; RunWith then closes the list and the loop goes
      // on.
      ASSERT_EQ(edit.GetText(), "x" + kNijuAbc + "x") << name;
      close();
      EXPECT_FALSE(list.isVisible()) << name;
    });
    EXPECT_FALSE(accepted) << name;
    EXPECT_EQ(edit.GetText(), "xabcx") << name;
    // Offset 4 is the end of the former selection, which itself is not restored.
    EXPECT_EQ(CaretOffset(), 4) << name;
    EXPECT_FALSE(edit.SelAvail()) << name;
    EXPECT_EQ(pairs[0], kKagi) << name;
  }
}

TEST_F(TTagListTest, ADoubleClickAcceptsTheClickedPair) {
  const bool accepted = RunWith([&] {
    QListWidget *l = list.List;
    const QPoint third = l->visualItemRect(l->item(2)).center();
    // Item views get their mouse events on the viewport. The first click only highlights and
    // previews the third pair; the double click accepts it.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, third);
    EXPECT_EQ(edit.GetText(), "\x81\x69"
                              "abc\x81\x6A");
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, third);
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(edit.GetText(), "\x81\x69"
                            "abc\x81\x6A");
  EXPECT_EQ(pairs.front(), kMaru);
}

TEST_F(TTagListTest, WithLearningOffTheOrderStays) {
  EXPECT_TRUE(RunWith(
      [&] {
        Key(Qt::Key_Down);
        // Enter on the keypad accepts just as Return does.
        Key(Qt::Key_Enter);
      },
      false));
  EXPECT_EQ(edit.GetText(), kNijuAbc);
  EXPECT_EQ(pairs, (std::vector<std::string>{kKagi, kNiju, kMaru}));
}

TEST_F(TTagListTest, NothingOpensForAnEmptyListOrDuringAComposition) {
  pairs.clear();
  EXPECT_FALSE(RunWith([] {}));
  // The list has an entry again, so the composition alone must keep it from opening.
  pairs = {kKagi};
  edit.Input().CompositionStart();
  EXPECT_FALSE(RunWith([] {}));
  // Zero means that the callback never ran in either case, so no dialog appeared even briefly.
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(edit.GetText(), "abc");
  EXPECT_TRUE(edit.UndoRec);
}

TEST_F(TTagListTest, LongEntriesWidenTheListUpToHalfTheScreen) {
  const std::string wide = std::string(30, '<') + " " + std::string(30, '>');
  pairs = {kKagi, wide};
  int width = 0;
  // The width is read while the list is open, since it is fitted to the entries of that run.
  RunWith([&] { width = list.width(); });
  const int text = list.List->fontMetrics().horizontalAdvance(plat::SjisToQString(wide));
  EXPECT_GT(width, text) << "the long entry fits";

  // Far wider than any share of the screen the list may take, so the upper limit decides the
  // width.
  pairs = {kKagi, std::string(2000, '<') + " >"};
  RunWith([&] { width = list.width(); });
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_LE(width, room.width() / 2) << "an endless entry is elided instead";
  EXPECT_GE(width, TTagList::ClientWidth);

  // The same list object was wide a moment ago; it must shrink back to its own size.
  pairs = {kKagi};
  RunWith([&] { width = list.width(); });
  EXPECT_EQ(width, TTagList::ClientWidth) << "short entries keep the list's own size";
  EXPECT_EQ(list.height(), TTagList::ClientHeight);
}

TEST_F(TTagListTest, AtTheBottomOfTheScreenTheListGoesAboveTheCaretsRow) {
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  QPoint at;
  QTimer::singleShot(0, &list, [&] {
    at = list.frameGeometry().topLeft();
    list.CloseList();
  });
  // The point lies 10 pixels above the bottom, too low for the list to open downwards. Its top is
  // then the point less the row height of 18 and the list's own height: with a bottom of 1000 the
  // point is at 990, and the list ends at 972, just above the caret's row.
  list.Run(edit, QPoint(100, room.bottom() - 10), 18, true, [](QDialog *d) { return d->exec(); });
  EXPECT_EQ(at, QPoint(100, room.bottom() - 10 - 18 - TTagList::ClientHeight));
}
