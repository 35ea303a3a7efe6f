/*
 * Turns the caret's place into the dialog's range, the typed text into a line number, and that
 * number into a caret move.
 */
#include "model/GotoLine.h"

#include "editor/SonEdit.h"
#include "editor/TvlSonEditUtils.h"

#include <algorithm>
#include <cctype>

TGotoLineRange GotoLineRange(const ZIvoVodu &edit) {
  TGotoLineRange r;
  r.Max = edit.RowCount() + 1;
  r.Value = std::clamp(LogicalLineOfRow(edit, -1) + 1, r.Min, r.Max);
  return r;
}

std::optional<int> ParseGotoLine(std::string_view text, const TGotoLineRange &range) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // Capping at every digit keeps value within int range, so a long text cannot overflow: with
    // Max 120, "9999" goes 9, 99, 120, 120.
    value = std::min<long long>(value * 10 + (c - '0'), range.Max);
  }
  return std::clamp(static_cast<int>(value), range.Min, range.Max);
}

void GotoLogicalLine(ZIvoVodu &edit, int line) {
  if (line < 1) return;
  const int row = FirstRowOfLogicalLine(edit, line - 1);
  edit.MoveCaretTo(edit.CaretCol(), row, 0);
}
