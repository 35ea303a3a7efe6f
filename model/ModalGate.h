// Files a later launch hands over while a modal dialog is up (the settings
// dialog, the print dialog, the go-to-line dialog, ...): no window may open
// under the dialog, so they wait until the last such dialog has closed and
// then open in the order they came.
#pragma once

#include <string>
#include <vector>

class TModalGate {
public:
  // A modal dialog is shown; dialogs shown from a dialog count too.
  void Shown();
  // A modal dialog has closed: when it was the last one, what waited for it,
  // in order (and nothing waits any more); otherwise nothing.
  std::vector<std::string> Closed();
  // Whether a window may open now.
  bool Clear() const { return FDialogs == 0; }
  // True when `text` may open now; otherwise it waits for the dialogs.
  bool Admit(const std::string &text);
  const std::vector<std::string> &Waiting() const { return FWaiting; }

private:
  int FDialogs = 0;
  std::vector<std::string> FWaiting;
};
