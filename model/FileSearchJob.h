// A search in files running on a thread of its own for a window that shows
// its results: the window is woken when something new has come and takes
// it on its own thread; the search never touches the window.
#pragma once

#include "model/FileSearch.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TFileSearchJob {
public:
  // What has come since the last Take.
  struct TTaken {
    std::vector<TFileResult> results; // in the walk's order
    TFileSearchCounts counts;
    bool finished = false;
    TFileSearchEnd end = TFileSearchEnd::Done; // once finished
    std::string error; // once finished: what stopped the search early (memory ran out)
  };

  // Compiles the pattern on the calling thread (EbmREToken for an error)
  // and starts the search. `wake` is called on the search's thread when
  // something new has come, at most once until the next Take.
  TFileSearchJob(TFileSearchQuery query, std::function<void()> wake);
  // Cancels the search and waits for its thread.
  ~TFileSearchJob();
  TFileSearchJob(const TFileSearchJob &) = delete;
  TFileSearchJob &operator=(const TFileSearchJob &) = delete;

  void Cancel() { FSearch.Cancel(); }
  TTaken Take();
  // Waits until the search has ended (for tests and the destructor).
  void Wait();
  const TFileSearchQuery &Query() const { return FSearch.Query(); }

private:
  void Run();
  void Changed(); // under FLock

  TFileSearch FSearch;
  std::function<void()> FWake;
  std::mutex FLock;
  TTaken FNew;
  bool FWoken = false;
  std::thread FThread;
};

// The line the search window shows under its buttons: while searching, the
// lines found and the files searched of those listed; at the end, what was
// found, how many files were searched, skipped as binary and unreadable, and
// whether the search was stopped or cut at the hit limit.
std::string FileSearchStatusText(const TFileSearchCounts &counts, bool finished,
                                 TFileSearchEnd end);
