#include "model/KakomiPreview.h"

#include "conf/KakomiPairs.h"
#include "editor/SonEdit.h"

namespace {

int Length(const std::string &s) {
  return static_cast<int>(s.size());
}

std::string Enclosed(const std::string &entry, const std::string &text) {
  return TKakomiPairs::LeftPart(entry) + text + TKakomiPairs::RightPart(entry);
}

} // namespace

plat::TPoint KakomiListPoint(const ZIvoVodu &edit) {
  return {edit.CaretX(), edit.CaretY() + edit.LinePitch()};
}

bool TKakomiPreview::Open(ZIvoVodu &edit) {
  FOriginal.clear();
  FPreview.clear();
  if (edit.Composing()) return false;
  std::string selected = edit.SelText();
  if (!selected.empty()) {
    // The selection may have been made either way: from here on it ends at
    // the caret, so replacing it and selecting backwards covers the same text.
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    edit.SelectionRange(c1, r1, c2, r2);
    edit.MoveCaretTo(c2, r2, 0);
    edit.SelectChars(-Length(selected));
  }
  // Previews are shown, never recorded; the engine checks that the text is
  // back to what it was before it keeps the history.
  edit.History().BeginUnrecorded();
  FOriginal = std::move(selected);
  FEdit = &edit;
  return true;
}

// Replaces the selection (inserts at the caret without one) and, with
// `select`, selects the new text backwards from the caret after it.
void TKakomiPreview::ReplaceSelection(const std::string &text, bool select) {
  FEdit->SetSelText(text);
  if (select && !text.empty())
    FEdit->SelectChars(-Length(text));
  else
    FEdit->ClearSelection();
}

void TKakomiPreview::Preview(const std::string &entry) {
  if (!Active()) return;
  FPreview = Enclosed(entry, FOriginal);
  ReplaceSelection(FPreview, true);
}

void TKakomiPreview::Accept(const std::string &entry) {
  if (!Active()) return;
  FPreview = Enclosed(entry, FOriginal);
  // Back to the text as it was, so that the one recorded edit goes from the
  // original text to the enclosed one.
  ReplaceSelection(FOriginal, true);
  FEdit->History().EndUnrecorded();
  FEdit->SetSelText(FPreview);
  // The engine never places the caret inside a double-byte character: with
  // a malformed pair the caret stops before the character instead.
  const int right = Length(TKakomiPairs::RightPart(entry));
  if (right > 0) FEdit->SelectChars(-right);
  FEdit->ClearSelection();
  Finish();
}

void TKakomiPreview::Cancel() {
  if (!Active()) return;
  ReplaceSelection(FOriginal, false);
  Finish();
}

void TKakomiPreview::Finish() {
  FEdit->History().EndUnrecorded(); // nothing more when Accept has ended the span
  FEdit = nullptr;
}
