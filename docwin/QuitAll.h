// すべて閉じて終了: every document window closes, each one with unsaved
// changes asked about them once, over its own window (model/CloseAll); a
// キャンセル leaves every window open. The last window gone ends the program.
#pragma once

class TMain;

// The command, chosen in `from`.
void CmdQuitAll(TMain &from);
