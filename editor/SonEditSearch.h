// TSonEditSearch: the state of the editor engine's own search loop, owned by
// ZIvoVodu. Empty for now: the search and replace loop adds what it needs
// here (the pattern and options of the last search, where the next one
// starts, the hit being shown, and the progress of a replace-all run), so
// that the search keeps its state in one place instead of members spread over
// the engine.
#pragma once

struct TSonEditSearch {
  // Forgets everything: a new text has no search in progress.
  void Reset() {}
};
