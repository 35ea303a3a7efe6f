#include "docwin/CharTransformCommands.h"

#include "docwin/TMain.h"
#include "editor/SonEdit.h"

void TransformSelection(ZIvoVodu &edit, TCharTransform transform) {
  if (!edit.SelAvail()) return;
  const std::string before = edit.SelText();
  const std::string after = transform(before);
  if (after == before) return;
  // The replacement deletes and inserts at one place: undo takes it back as
  // one step.
  edit.SetSelText(after);
  edit.SelectChars(-static_cast<int>(after.size()));
}

std::function<void(TMain &)> Transforming(TCharTransform transform) {
  return [transform](TMain &main) { TransformSelection(main.Edit(), transform); };
}
