// What the enclosure pick list does to the document: while it is open, the
// selection (or the empty spot at the caret) is shown wrapped in the
// highlighted pair; accepting keeps the result as one undoable edit,
// cancelling puts the original text back. The pick list window drives one
// TKakomiPreview per opening; it never touches the editor itself.
#pragma once

#include "plat/Geometry.h"

#include <string>

class ZIvoVodu;

// Where the pick list's top-left corner goes, in the editor's client
// coordinates: the caret's column pixel, just below the caret's row.
plat::TPoint KakomiListPoint(const ZIvoVodu &edit);

class TKakomiPreview {
public:
  // Starts a preview on `edit`; false (and nothing changed) while an input
  // method composition is in progress. The selection is made to end at the
  // caret, and edits stop being recorded until Accept or Cancel.
  bool Open(ZIvoVodu &edit);
  // Shows the selection wrapped in `entry` ("left right"), selected.
  void Preview(const std::string &entry);
  // Keeps the selection wrapped in `entry` as one recorded edit, from the
  // original text to the enclosed one, with the caret between the enclosed
  // text and the right part.
  void Accept(const std::string &entry);
  // Puts the original text back; the caret after it, nothing selected.
  void Cancel();

  bool Active() const { return FEdit != nullptr; }
  // The text selected when the list opened, and the last preview shown.
  const std::string &OriginalText() const { return FOriginal; }
  const std::string &PreviewText() const { return FPreview; }

private:
  void ReplaceSelection(const std::string &text, bool select);
  void Finish();

  ZIvoVodu *FEdit = nullptr;
  std::string FOriginal;
  std::string FPreview;
};
