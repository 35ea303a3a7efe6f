#include "docwin/CodeCommands.h"

#include "docwin/CoreServices.h"
#include "docwin/TMain.h"
#include "model/CaretPanel.h"

std::function<void(TMain &)> ReopenCommand(TReadAs as) {
  return [as](TMain &main) { main.Document().ReopenAs(as); };
}

void CmdShowCaretChar(TMain &main) {
  main.Core().Tell(CaretCharReport(DocumentCaretChar(main.Document())));
}
