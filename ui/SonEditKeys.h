// Qt's keys, modifiers and buttons as the editor engine's virtual keys and
// shift state.
#pragma once

#include "plat/VirtualKeys.h"

#include <Qt>

// The virtual-key code of a Qt key; 0 for keys the engine has no code for.
WORD VirtualKeyFor(int qtKey);
TShiftState ShiftStateFor(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
