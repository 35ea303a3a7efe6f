/*
 * Counts the hits of the editor's search in slices and finds one hit's place among them. Start
 * resets the state, Step walks on from FResume until the text is through, and PlaceOf then walks
 * from a nearby mark. An edit drops the marks, as their offsets belong to the old text.
 */
#include "model/FindCount.h"

#include "editor/SonEdit.h"

#include <algorithm>
#include <limits>

TFindCount::TFindCount(ZIvoVodu &editor) : FEd(editor) {
  FEdits = editor.OnTextChanged.Add([this](ZIvoVodu &, const TTextEdit &) {
    // Read before Stop, which clears both flags.
    const bool counted = FRunning || FComplete;
    Stop();
    if (counted && OnStopped) OnStopped();
  });
}

void TFindCount::Start(const std::string &key) {
  FKey = key;
  FMarks.assign(1, TMark{0, 0});
  FResume = 0;
  FLastMarkOffset = 0;
  FTotal = 0;
  FRunning = true;
  FComplete = false;
}

void TFindCount::Stop() {
  FRunning = false;
  FComplete = false;
  FMarks.clear();
}

bool TFindCount::Step(std::int64_t budget) {
  if (!FRunning) return FComplete;
  const std::int64_t next = FEd.Search().ForEachHit(FResume, budget, [&](const TSonFindHit &hit) {
    ++FTotal;
    // The mark lies past the hit it counts: a 256th hit at 1000 with Step 4 gives the mark {1004,
    // 256}.
    const std::int64_t after = hit.Start + hit.Step;
    const int sinceMark = FTotal - FMarks.back().Before;
    if (sinceMark >= kMarkHits || after - FLastMarkOffset >= kMarkBytes) {
      FMarks.push_back(TMark{after, FTotal});
      FLastMarkOffset = after;
    }
    return true;
  });
  // A negative result means the walk reached the end of the text.
  if (next >= 0) {
    FResume = next;
    // Marks between sparse hits too: a place is never far to walk.
    if (next - FLastMarkOffset >= kMarkBytes) {
      FMarks.push_back(TMark{next, FTotal});
      FLastMarkOffset = next;
    }
    return false;
  }
  FRunning = false;
  FComplete = true;
  return true;
}

int TFindCount::PlaceOf(std::int64_t start) {
  if (!FComplete || FMarks.empty()) return 0;
  // Picks the last mark at or before start: with marks at 0, 1004 and 5000, start 3000 walks from
  // 1004.
  auto mark = std::upper_bound(FMarks.begin(), FMarks.end(), start,
                               [](std::int64_t at, const TMark &m) { return at < m.Offset; });
  if (mark != FMarks.begin()) --mark;
  int place = 0, before = mark->Before;
  FEd.Search().ForEachHit(mark->Offset, std::numeric_limits<std::int64_t>::max(),
                          [&](const TSonFindHit &hit) {
                            // Already past start without a hit on it, so place stays 0.
                            if (hit.Start > start) return false;
                            ++before;
                            if (hit.Start == start) place = before;
                            return hit.Start < start;
                          });
  return place;
}
