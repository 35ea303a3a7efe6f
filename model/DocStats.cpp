#include "model/DocStats.h"

#include "editor/SonEdit.h"
#include "editor/TvlSonEditUtils.h"

std::string CaretPosText(std::int64_t line, std::int64_t column) {
  return std::to_string(line + 1) + "行 " + std::to_string(column + 1) + "列";
}

std::string LinesLabel(const TDocInfo &info) {
  return info.Lines < 0 ? std::string("-") : std::to_string(info.Lines);
}

TDocInfo AnalyseDocument(const ZIvoVodu &edit, bool whole) {
  TDocInfo info;
  int col = edit.CaretCol(), row = edit.CaretRow();
  edit.ToLogicalPos(col, row);
  info.Caret = CaretPosText(row, col);
  // Returning early leaves Lines at -1, which LinesLabel shows as "-".
  if (!whole) {
    const TRangeCounts selected = SelectionCounts(edit);
    info.Bytes = selected.Bytes;
    info.Chars = selected.Chars;
    return info;
  }
  info.Bytes = TextBytes(edit);
  info.Chars = TextChars(edit);
  info.Lines = LogicalLineCount(edit);
  return info;
}

std::string DisplayPosText(const ZIvoVodu &edit) {
  // Beyond the last line of a wrapped text the row is no line of the file:
  // the label says which it counts.
  return CaretPosText(edit.CaretRow(), edit.CaretCol()) + "（表示行）";
}
