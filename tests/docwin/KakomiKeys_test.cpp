#include "docwin/KakomiKeys.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace {

// An editor stand-in that counts the key events reaching it.
class KeyCounter : public QWidget {
public:
  int Presses = 0, Releases = 0;

protected:
  void keyPressEvent(QKeyEvent *) override { ++Presses; }
  void keyReleaseEvent(QKeyEvent *) override { ++Releases; }
};

class KakomiKeysTest : public ::testing::Test {
protected:
  void Press(Qt::Key key, bool repeat = false) { Send(QEvent::KeyPress, key, repeat); }
  void Release(Qt::Key key, bool repeat = false) { Send(QEvent::KeyRelease, key, repeat); }
  void Send(QEvent::Type type, Qt::Key key, bool repeat) {
    QKeyEvent event(type, key, key == Qt::Key_Shift ? Qt::ShiftModifier : Qt::NoModifier, QString(),
                    repeat);
    QCoreApplication::sendEvent(&editor, &event);
  }
  // Runs what the filter queued.
  void Settle() { QCoreApplication::processEvents(); }
  // KTimer running out, without waiting for it.
  void TimeOut() { ASSERT_TRUE(QMetaObject::invokeMethod(&keys->KTimer, "timeout")); }

  KeyCounter editor;
  int interval = 400;
  int opened = 0;
  bool composing = false;
  TKakomiKeys *keys = new TKakomiKeys(
      &editor, [this] { return interval; }, [this] { return composing; }, [this] { ++opened; });
};

} // namespace

TEST_F(KakomiKeysTest, ShiftReleaseShiftOpensTheListAndTheKeysStillReachTheEditor) {
  EXPECT_EQ(keys->KTimer.interval(), 400);
  EXPECT_TRUE(keys->KTimer.isSingleShot());
  interval = 700;
  Press(Qt::Key_Shift);
  EXPECT_TRUE(keys->KTimer.isActive());
  EXPECT_EQ(keys->KTimer.interval(), 700);
  Release(Qt::Key_Shift);
  Press(Qt::Key_A);
  Release(Qt::Key_A);
  Press(Qt::Key_Shift);
  EXPECT_FALSE(keys->KTimer.isActive()) << "the detector is idle again";
  Settle();
  EXPECT_EQ(opened, 0) << "the list waits for the second Shift's release";
  Release(Qt::Key_Shift);
  EXPECT_EQ(opened, 0) << "and opens from the queue, after the release was handled";
  Settle();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(editor.Presses, 3);
  EXPECT_EQ(editor.Releases, 3);
}

TEST_F(KakomiKeysTest, AKeyPressedBeforeTheSecondShiftIsReleasedKeepsTheListClosed) {
  Press(Qt::Key_Shift);
  Release(Qt::Key_Shift);
  Press(Qt::Key_Shift);
  Press(Qt::Key_A); // Shift held for a capital letter
  Release(Qt::Key_A);
  Release(Qt::Key_Shift);
  Settle();
  EXPECT_EQ(opened, 0);
}

TEST_F(KakomiKeysTest, AutoRepeatAndTheTimerRunningOutKeepTheListClosed) {
  Press(Qt::Key_Shift);
  Release(Qt::Key_Shift, true); // how X11 repeats a held key
  Press(Qt::Key_Shift, true);
  EXPECT_EQ(opened, 0);
  Release(Qt::Key_Shift);
  TimeOut();
  EXPECT_FALSE(keys->Detector().ShiftOnce);
  Press(Qt::Key_Shift);
  EXPECT_EQ(opened, 0);
}

TEST_F(KakomiKeysTest, IntervalZeroSwitchesTheDetectorOff) {
  interval = 0;
  for (int i = 0; i < 3; ++i) {
    Press(Qt::Key_Shift);
    Release(Qt::Key_Shift);
  }
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(keys->KTimer.isActive());
}

// An input method may end its composition when Shift is pressed (a mode
// switch): the press made while composing and the input method's events
// between the presses never count towards a double Shift.
TEST_F(KakomiKeysTest, AShiftPressedDuringACompositionStartsNothing) {
  composing = true;
  Press(Qt::Key_Shift);
  composing = false; // the input method ended the composition
  QInputMethodEvent ended;
  QCoreApplication::sendEvent(&editor, &ended);
  Release(Qt::Key_Shift);
  Press(Qt::Key_Shift);
  Release(Qt::Key_Shift);
  Settle();
  EXPECT_EQ(opened, 0);

  // Outside compositions, any input method event between the presses resets.
  Release(Qt::Key_Shift);
  QInputMethodEvent commit;
  commit.setCommitString("x");
  QCoreApplication::sendEvent(&editor, &commit);
  Press(Qt::Key_Shift);
  Release(Qt::Key_Shift);
  Settle();
  EXPECT_EQ(opened, 0);
  Press(Qt::Key_Shift);
  Release(Qt::Key_Shift);
  Settle();
  EXPECT_EQ(opened, 1) << "without input method events between, it opens";
}

// A key that a shortcut of the window takes (Ctrl++ is Ctrl+Shift+; on a
// Japanese keyboard, Ctrl+Shift+I the character at the caret) reaches the
// editor only as the shortcut's override question, never as a key press:
// such a chord pressed twice is no double Shift.
TEST_F(KakomiKeysTest, AShortcutWithShiftPressedTwiceKeepsTheListClosed) {
  for (int i = 0; i < 2; ++i) {
    Press(Qt::Key_Control);
    Press(Qt::Key_Shift);
    QKeyEvent taken(QEvent::ShortcutOverride, Qt::Key_Semicolon,
                    Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::sendEvent(&editor, &taken);
    Release(Qt::Key_Semicolon);
    Release(Qt::Key_Shift);
    Release(Qt::Key_Control);
  }
  Settle();
  EXPECT_EQ(opened, 0);
  // Shift itself asks the same question before its press: no key of its own.
  QKeyEvent shift(QEvent::ShortcutOverride, Qt::Key_Shift, Qt::ShiftModifier);
  for (int i = 0; i < 2; ++i) {
    QCoreApplication::sendEvent(&editor, &shift);
    Press(Qt::Key_Shift);
    Release(Qt::Key_Shift);
  }
  Settle();
  EXPECT_EQ(opened, 1);
}
