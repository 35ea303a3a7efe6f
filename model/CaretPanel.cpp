/*
 * Builds the status bar text for the caret: the logical position, the save code, the line break
 * and the character there, joined by full-width spaces. CaretPanelText calls the other three
 * functions, and nothing is kept between calls.
 */
#include "model/CaretPanel.h"

#include "editor/SonEdit.h"
#include "model/DocCodec.h"
#include "model/DocStats.h"
#include "model/Document.h"

namespace {

const char kGap[] = "\xE3\x80\x80"; // a full-width space between the parts

} // namespace

std::string SaveCodeName(int jcode, bool unconverted) {
  if (unconverted) return "未変換";
  switch (jcode) {
  case jciEuc:
    return "EUC-JP";
  case jciUtf8:
    return "UTF-8";
  case jciUtf8Bom:
    return "UTF-8 (BOM)";
  case jciJis:
    return "JIS";
  default:
    return "Shift-JIS";
  }
}

std::string LineBreakName(int rcode) {
  if (rcode == rciLf) return "LF";
  if (rcode == rciCr) return "CR";
  return "CR LF";
}

TCaretChar DocumentCaretChar(const TDocument &document) {
  const bool utf8 = IsUtf8JCode(document.JCode());
  // The pairs are passed only for a UTF-8 document; for any other code the null pointer leaves
  // them out.
  return CaretChar(document.Edit(), utf8 ? &document.Utf8().pairs : nullptr);
}

std::string CaretPanelText(const TDocument &document) {
  const ZIvoVodu &edit = document.Edit();
  int col = edit.CaretCol(), row = edit.CaretRow();
  // ToLogicalPos rewrites both variables in place, so it has to run before CaretPosText reads
  // them.
  edit.ToLogicalPos(col, row);
  return CaretPosText(row, col) + kGap + SaveCodeName(document.JCode(), document.Unconverted()) +
         kGap + LineBreakName(document.RCode()) + kGap +
         CaretCharShort(DocumentCaretChar(document));
}
