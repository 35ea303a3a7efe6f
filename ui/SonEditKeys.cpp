/*
 * Stateless translation for the widget's key and mouse handlers: a key code goes through range
 * arithmetic, then a table search, while modifiers and buttons are folded into one bit set.
 */
#include "ui/SonEditKeys.h"

#include <array>
#include <utility>

namespace {

// Several Qt keys may share one code: Backtab becomes VK_TAB, so only the shift state tells it
// from Tab.
constexpr std::array<std::pair<int, WORD>, 29> kKeys = {{
    {Qt::Key_Backspace, VK_BACK},    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},       {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},      {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},     {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Henkan, VK_CONVERT},    {Qt::Key_Muhenkan, VK_NONCONVERT},
    {Qt::Key_Kanji, VK_KANJI},
}};

} // namespace

WORD VirtualKeyFor(int qtKey) {
  // Qt's letter codes are contiguous and ignore case: Key_C gives 'A' + 2, which is 'C'.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<WORD>('A' + qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return static_cast<WORD>('0' + qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
    return static_cast<WORD>(VK_F1 + qtKey - Qt::Key_F1);
  for (const auto &[qt, vk] : kKeys)
    if (qt == qtKey) return vk;
  // Zero makes the key handlers skip KeyDown and KeyUp; a press can still enter its text.
  return 0;
}

TShiftState ShiftStateFor(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState state = 0;
  if (modifiers & Qt::ShiftModifier) state |= ssShift;
  if (modifiers & Qt::ControlModifier) state |= ssCtrl;
  if (modifiers & Qt::AltModifier) state |= ssAlt;
  // On a release Qt's buttons() no longer holds the released button, so its bit is absent here.
  if (buttons & Qt::LeftButton) state |= ssLeft;
  if (buttons & Qt::RightButton) state |= ssRight;
  if (buttons & Qt::MiddleButton) state |= ssMiddle;
  return state;
}
