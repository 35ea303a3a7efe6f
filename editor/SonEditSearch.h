// TSonEditSearch: the state of the editor engine's own search loop, owned by
// ZIvoVodu (the loop itself is in SonEditSearch.cpp). The engine does not
// match text: it hands its host windows of the text (TSonFindWindow) through
// OnFind and moves, counts, highlights and replaces by the answers.
//
// Places are kept as text offsets (a hard line end counts 2 bytes, a soft
// row boundary 0), so that a re-wrap between two searches moves nothing.
#pragma once

#include "editor/SonEditFindWindow.h"

#include <cstdint>
#include <string>

// A hit: its text offset and length, and how far a search after it moves on
// (its length, or one character after a hit of length 0; 0 when that hit
// stands at the end of the text).
struct TSonFindHit {
  std::int64_t Start = 0;
  int Len = 0;
  int Step = 0;
  int StartCol = 0, StartRow = 0, EndCol = 0, EndRow = 0; // in the rows it was found in
};

struct TSonEditSearch {
  std::string FindText;    // the text last passed to FindReset or ReplaceAll
  std::string ReplaceText; // the text passed to ReplaceAll
  // Changes whenever FindText is set, so that a host can keep what it made
  // of the text (a compiled pattern) until then.
  std::uint64_t Generation = 0;

  std::int64_t NextStart = 0; // where the next forward search starts
  std::int64_t PrevEnd = 0;   // hits of the next backward search start before this
  std::int64_t RangeEnd = -1; // a replace run limited to a selection ends here; -1: the text's end
  bool Forward = false;       // the last search went forward
  bool Restart = true;        // the caret moved or the text changed: start at the caret
  bool NoHit = false;         // the last search found nothing: start over at the top or bottom
  bool Exhausted = false;     // an empty hit stood at the end of the text: nothing follows
  bool Kakunin = false;       // replace run: ask before each replacement
  bool Abort = false;         // replace run: the host stopped it
  bool Moving = false;        // the search itself moves the caret: no ClearHit

  std::int64_t HitStart = 0; // the last hit
  int HitLen = 0;            // its length; 0 when no hit is highlighted
  bool HitShown = false;     // a hit is recorded (also one of length 0)
  int Count = 0;             // hits, or replacements, since the last reset

  TSonFindWindow Window; // reused between steps

  // A new text has no search in progress; the search and replacement texts
  // stay, so that Find Next after opening another file searches for the same.
  void Reset() {
    TSonEditSearch fresh;
    fresh.FindText = std::move(FindText);
    fresh.ReplaceText = std::move(ReplaceText);
    fresh.Generation = Generation;
    *this = std::move(fresh);
  }
};
