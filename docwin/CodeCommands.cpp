#include "docwin/CodeCommands.h"

#include "docwin/CoreServices.h"
#include "docwin/TMain.h"
#include "docwin/TMainLoad.h"
#include "model/CaretPanel.h"
#include "model/CaretPlace.h"

// The caret stays on its line and column: the text is the same file, read
// another way. A reopening the user called off leaves the changes, and the
// caret, as they were.
std::function<void(TMain &)> ReopenCommand(TReadAs as) {
  return [as](TMain &main) {
    const TCaretPlace place = CaretPlaceOf(main.Edit());
    main.Document().ReopenAs(as);
    main.Loader().AfterLoad([&main, place] {
      if (!main.Document().Modified()) PutCaretAt(main.Edit(), place);
    });
  };
}

void CmdShowCaretChar(TMain &main) {
  main.Core().Tell(CaretCharReport(DocumentCaretChar(main.Document())));
}
