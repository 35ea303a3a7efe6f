// When the shared memo is written: not on every change (on a long memo that
// is a whole file per keystroke) but once the typing has paused for a
// moment, and at once when the window switches, closes or the program ends.
// A failed write is reported once, until a write succeeds again; the text
// stays pending, so the next flush tries again.
#pragma once

#include "plat/TimerOnce.h"

#include <functional>
#include <memory>
#include <string>

// The memo's write timer; tests give their own and fire it themselves.
using TDebounceTimer = plat::TTimerOnce;

class TMemoSaver {
public:
  static constexpr int DelayMs = 1000;
  // `text` gives the memo's current text; `write` stores it and throws
  // (std::exception) when it cannot; `report` tells the user of a failure.
  TMemoSaver(std::unique_ptr<TDebounceTimer> timer, std::function<std::string()> text,
             std::function<void(const std::string &)> write,
             std::function<void(const std::string &)> report);
  ~TMemoSaver();

  // The memo changed: it is written DelayMs after the last such call.
  void Changed();
  // Writes now when a change is pending.
  void Flush();
  // The text was replaced by one that is stored already (loaded from the
  // file or copied from another window): nothing is pending any more.
  void Discard();
  bool Pending() const { return FPending; }

private:
  void Write();

  std::unique_ptr<TDebounceTimer> FTimer;
  std::function<std::string()> FText;
  std::function<void(const std::string &)> FWrite;
  std::function<void(const std::string &)> FReport;
  bool FPending = false;
  bool FReported = false;
};
