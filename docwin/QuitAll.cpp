/*
 * Closes the listed windows by handing CloseAll four callbacks that address them by index.
 */
#include "docwin/QuitAll.h"

#include "docwin/CoreServices.h"
#include "docwin/TMain.h"
#include "model/CloseAll.h"
#include "model/Document.h"

#include <QPointer>

#include <vector>

void CmdQuitAll(TMain &from) {
  TCoreServices &core = from.Core();
  // The windows open now: one that opens during a question stays open.
  std::vector<QPointer<TMain>> windows(core.MainList().begin(), core.MainList().end());
  TCloseAllSteps steps;
  // A QPointer turns null once its window is destroyed.
  steps.Open = [&](std::size_t i) { return !windows[i].isNull(); };
  steps.Modified = [&](std::size_t i) { return windows[i]->Document().Modified(); };
  steps.Ask = [&](std::size_t i) {
    TMain &window = *windows[i];
    TAskingWindow over(core, &window);
    window.raise();
    return window.TryClose(false);
  };
  steps.Close = [&](std::size_t i) {
    // Set first, because close() delivers the close event before it returns.
    windows[i]->CloseAgreed = true;
    windows[i]->close();
  };
  CloseAll(windows.size(), steps);
}
