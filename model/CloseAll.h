// Closing every document window at once (すべて閉じて終了): each window that
// holds unsaved changes is asked about them once, in turn; the first one
// that is not to close (its question answered キャンセル) ends the run, and
// then no window closes at all. Only when every window agreed do they close,
// without being asked again.
#pragma once

#include <cstddef>
#include <functional>

struct TCloseAllSteps {
  // Whether window i is still open: a question lets events run, and a
  // window may go meanwhile (it is passed over).
  std::function<bool(std::size_t)> Open;
  // Whether window i holds unsaved changes.
  std::function<bool(std::size_t)> Modified;
  // Asks window i about its changes (save, discard, cancel); true when it
  // may close.
  std::function<bool(std::size_t)> Ask;
  // Closes window i, its question answered.
  std::function<void(std::size_t)> Close;
};

// Runs the steps over windows 0 to count - 1; true when they were closed.
bool CloseAll(std::size_t count, const TCloseAllSteps &steps);
