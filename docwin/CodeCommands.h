// The document window's commands about character codes: reopening the file
// in a code the user names (文字コードを指定して開き直す) and the report of
// the character at the caret (文字コードの情報: its Unicode code point,
// Shift-JIS code and JIS row and cell, and whether it is machine-dependent).
#pragma once

#include "model/DocLoad.h"

#include <functional>

class TMain;

// Reopens the window's file in the code `as` names.
std::function<void(TMain &)> ReopenCommand(TReadAs as);
// Tells what the character at the caret is.
void CmdShowCaretChar(TMain &main);
