// The status bar's panel of the caret: where the caret is, what the
// document is saved as, and the character there,
// "12行 34列　Shift-JIS　CR LF　U+3042 82A0 4区2点".
#pragma once

#include "model/CaretChar.h"

#include <string>

class TDocument;

// What saving writes: "Shift-JIS" (also for the default item), "EUC-JP",
// "UTF-8", "UTF-8 (BOM)", "JIS"; "未変換" for a text shown as it was read.
std::string SaveCodeName(int jcode, bool unconverted);
// "CR LF" (also for the default item), "LF" or "CR".
std::string LineBreakName(int rcode);
// The character at the document's caret, its Unicode code point the one the
// document writes back where it is saved in UTF-8.
TCaretChar DocumentCaretChar(const TDocument &document);
// The panel's text: the caret as logical line and byte column (each from 1).
std::string CaretPanelText(const TDocument &document);
