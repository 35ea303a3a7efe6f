// What the editor engine's window messages (ZIvoVodu::Perform) share with
// their senders: how a position travels in one 32-bit value, and which
// messages must never come from another process.
#pragma once

#include "plat/Messages.h"

// A position packed into 32 bits: column low, row high (rows above 32767
// as 32767, columns above 65535 as 65535).
LPARAM PackCaretPos(int col, int row);
// Messages whose parameters point into the caller's memory: never to be
// accepted from another process.
bool MessageTakesPointer(UINT msg);
