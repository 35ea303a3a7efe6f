// TFindCount: how many hits the current search has in the whole text, and
// the place of one hit among them ("n件中m件目"). Counting walks the text as
// Find Next does, on the window's thread (the matcher is compiled there and
// the rows are read where they are edited), in slices of bounded work that
// the window runs between its events, so that typing never waits for it.
// An edit of the text stops the count (it counted a text that is gone); a
// new count starts for the next hit.
//
// It remembers where every few hits begin (a mark every kMarkHits hits or
// kMarkBytes bytes of text), so that the place of any hit is found by
// walking from the mark before it, not from the top.
#pragma once

#include "plat/Listeners.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZIvoVodu;

class TFindCount {
public:
  static constexpr int kMarkHits = 256;
  static constexpr std::int64_t kMarkBytes = 1 << 20;

  explicit TFindCount(ZIvoVodu &editor);

  // Starts counting the hits of the editor's search text from the top;
  // `key` names what the count is for (the search text and its options),
  // so that Counts(key) tells whether it still holds.
  void Start(const std::string &key);
  // Counts on for about `budget` bytes of text; true once the count is
  // complete. A pattern error of the host passes through.
  bool Step(std::int64_t budget);
  void Stop();

  // Called when an edit of the text stopped the count (or made a complete
  // one stale): what it showed is of a text that is gone.
  std::function<void()> OnStopped;

  bool Running() const { return FRunning; }
  bool Complete() const { return FComplete; }
  // The complete count is for `key` and the text has not changed since.
  bool Counts(const std::string &key) const { return FComplete && key == FKey; }
  int Total() const { return FTotal; }
  // The 1-based place of the hit that starts at text offset `start`, once
  // the count is complete; 0 when no hit starts there.
  int PlaceOf(std::int64_t start);

private:
  struct TMark {
    std::int64_t Offset; // where the walk to the next mark starts
    int Before;          // hits before it
  };

  ZIvoVodu &FEd;
  std::string FKey;
  std::vector<TMark> FMarks;
  std::int64_t FResume = 0;
  std::int64_t FLastMarkOffset = 0;
  int FTotal = 0;
  bool FRunning = false;
  bool FComplete = false;
  plat::TSubscription FEdits;
};
