/*
 * Checks the tables that turn Qt keys, modifiers and mouse buttons into virtual key codes and
 * shift-state bits, and the cursors used while dragging text. The key tests are plain value
 * comparisons. The cursor test compares pixmaps, so it needs a running GUI application.
 */
#include "ui/SonEditCursors.h"
#include "ui/SonEditKeys.h"

#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

// Several Qt keys may share one code: Qt reports Shift+Tab as Backtab, and the keypad's Enter
// apart from Return. Letters and digits map to their ASCII codes, and a key without a mapping
// gives 0.
TEST(SonEditKeys, QtKeysBecomeVirtualKeys) {
  struct Case {
    int qt;
    WORD vk;
  } cases[] = {
      {Qt::Key_Left, VK_LEFT},
      {Qt::Key_Right, VK_RIGHT},
      {Qt::Key_Up, VK_UP},
      {Qt::Key_Down, VK_DOWN},
      {Qt::Key_Home, VK_HOME},
      {Qt::Key_End, VK_END},
      {Qt::Key_PageUp, VK_PRIOR},
      {Qt::Key_PageDown, VK_NEXT},
      {Qt::Key_Backspace, VK_BACK},
      {Qt::Key_Delete, VK_DELETE},
      {Qt::Key_Insert, VK_INSERT},
      {Qt::Key_Tab, VK_TAB},
      {Qt::Key_Backtab, VK_TAB},
      {Qt::Key_Return, VK_RETURN},
      {Qt::Key_Enter, VK_RETURN},
      {Qt::Key_Escape, VK_ESCAPE},
      {Qt::Key_Comma, VK_OEM_COMMA},
      {Qt::Key_Period, VK_OEM_PERIOD},
      {Qt::Key_Henkan, VK_CONVERT},
      {Qt::Key_Muhenkan, VK_NONCONVERT},
      {Qt::Key_Alt, VK_MENU},
      {Qt::Key_Control, VK_CONTROL},
      {Qt::Key_Shift, VK_SHIFT},
      {Qt::Key_A, 'A'},
      {Qt::Key_C, 'C'},
      {Qt::Key_Z, 'Z'},
      {Qt::Key_0, '0'},
      {Qt::Key_9, '9'},
      {Qt::Key_F1, VK_F1},
      {Qt::Key_F12, VK_F12},
      {Qt::Key_Space, VK_SPACE},
      {Qt::Key_Exclam, 0},
      {Qt::Key_unknown, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(VirtualKeyFor(c.qt), c.vk) << std::hex << c.qt;
}

TEST(SonEditKeys, ModifiersAndButtonsBecomeTheShiftState) {
  EXPECT_EQ(ShiftStateFor(Qt::NoModifier), 0u);
  EXPECT_EQ(ShiftStateFor(Qt::ShiftModifier | Qt::ControlModifier), ssShift | ssCtrl);
  EXPECT_EQ(ShiftStateFor(Qt::AltModifier, Qt::LeftButton | Qt::RightButton),
            ssAlt | ssLeft | ssRight);
  // The keypad modifier has no bit in the shift state, so the button alone remains.
  EXPECT_EQ(ShiftStateFor(Qt::KeypadModifier, Qt::MiddleButton), ssMiddle);
}

TEST(SonEditCursors, CopyCursorAddsThePlusBoxToTheMoveCursor) {
  const QImage move = sonedit::DragMoveCursor().pixmap().toImage();
  const QImage copy = sonedit::DragCopyCursor().pixmap().toImage();
  ASSERT_EQ(move.size(), copy.size());
  ASSERT_FALSE(move.isNull());
  // The arrow and the dotted box are the same; only the plus box differs.
  int differing = 0, outsideBox = 0;
  for (int y = 0; y < move.height(); ++y)
    for (int x = 0; x < move.width(); ++x)
      if (move.pixel(x, y) != copy.pixel(x, y)) {
        ++differing;
        // The plus box lies at x and y of 20 or more; a difference left of it or above it means
        // the shared part changed.
        if (x < 20 || y < 20) ++outsideBox;
      }
  // Without this lower bound two identical cursors would pass the check that follows.
  EXPECT_GT(differing, 20);
  EXPECT_EQ(outsideBox, 0);
  EXPECT_EQ(sonedit::CursorFor(0).shape(), Qt::IBeamCursor);
  // Numbers 0 and 7 both give the I-beam, while 2 has its own bitmap.
  EXPECT_EQ(sonedit::CursorFor(7).shape(), Qt::IBeamCursor);
  EXPECT_EQ(sonedit::CursorFor(2).shape(), Qt::BitmapCursor);
}
