// Clipboard operations and input-method composition of the editor engine.

#include "editor/SonEdit.h"

#include "editor/SonEditViewRules.h"
#include "jtext/jconvert.h"

#include <exception>
#include <string>

// Select All sets a flag and leaves the caret alone, so the whole text is asked for in that case.
// The text is fetched before the try, so only a failing clipboard write ends in the error box.
void ZIvoVodu::CopyToClipboard() {
  if (CaretScrollFix) ScrollCaretIntoView(0);
  if (!SelAvail()) return;
  const std::string text = FCaret.AllSelected ? GetText() : SelText();
  try {
    FHost.WriteClipboardText(text);
  } catch (...) {
    FHost.ShowErrorBox("Error:OC002");
  }
}

void ZIvoVodu::CutToClipboard() {
  if (!SelAvail()) {
    if (CaretScrollFix) ScrollCaretIntoView(0);
    return;
  }
  // The copy reads the selection, so it has to run before DeleteSelection.
  CopyToClipboard();
  DeleteSelection();
  FireChange();
}

void ZIvoVodu::PasteFromClipboard() {
  std::string text;
  try {
    if (!FHost.HasClipboardText() || !FHost.ReadClipboardText(text)) return;
  } catch (...) {
    FHost.ShowErrorBox("Error:OC007");
    return;
  }
  // Text from other programs may break lines with LF or CR alone; the rows
  // hold CR LF only.
  text = ToCrLfLineBreaks(text);
  // Returning here keeps the selection from being replaced by nothing.
  if (text.empty()) return;
  SetSelText(text);
  ScrollCaretIntoView(0);
}
