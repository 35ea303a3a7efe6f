// TSonEditSearch: the editor engine's search and replace loop and its state.
// It does not match text: it hands the engine's host windows of the text
// (TSonFindWindow) through the engine's OnFind and moves, counts,
// highlights and replaces by the answers, each replacement through the
// engine's one delete and one insert.
//
// Places are kept as text offsets (a hard line end counts 2 bytes, a soft
// row boundary 0), so that a re-wrap between two searches moves nothing.
#pragma once

#include "editor/SonEditFindWindow.h"
#include "editor/SonEditRole.h"
#include "plat/Color.h"
#include "plat/Listeners.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A hit: its text offset and length, and how far a search after it moves on
// (its length, or one character after a hit of length 0; 0 when that hit
// stands at the end of the text).
struct TSonFindHit {
  std::int64_t Start = 0;
  int Len = 0;
  int Step = 0;
  int StartCol = 0, StartRow = 0, EndCol = 0, EndRow = 0; // in the rows it was found in
  // The logical line holding the hit's start and that line's text offset,
  // when the search knows them (-1: not known).
  int Line = -1;
  std::int64_t LineStart = 0;
};

class TSonEditSearch : public TSonEditRole {
public:
  explicit TSonEditSearch(ZIvoVodu &editor) : TSonEditRole(editor) {}

  // The operations the engine offers (ZIvoVodu::FindReset and the rest).
  void FindReset(std::string_view text);
  void FindFirst();
  void FindNext();
  void FindPrev();
  void ReplaceAll(std::string_view findText, std::string_view replaceText, bool wholeText,
                  bool confirm, bool fromTop);
  void HighlightHit(TColor color);
  void ClearHit();

  // Walks the hits of the search text forward from text offset `from`, one
  // after the other as Find Next goes from hit to hit, without moving the
  // caret or raising any event but OnFind: `visit` sees each hit and returns
  // false to stop. The walk also stops once it has gone `budget` bytes past
  // `from` (at the end of a line or a hit). Returns where a walk that stopped
  // would go on, or -1 when it reached the end of the text. The host's
  // answers decide the hits, as for a search; what it raises passes through.
  // `lastRow` >= 0 ends the text searched with that row (the rows a paint
  // pass shows): the walk costs those rows, not the rest of a long line.
  using THitVisit = std::function<bool(const TSonFindHit &)>;
  std::int64_t ForEachHit(std::int64_t from, std::int64_t budget, const THitVisit &visit,
                          int lastRow = -1);

  // Lets the walk skip what holds no hit. The engine hands the host a run
  // of the text's bytes (rows that lie one after another, line ends CR LF)
  // with `ahead` 0; a host that can tell sets it to an offset in the bytes
  // before which no hit lying wholly within them starts (the size of the
  // bytes when none does). The host's answers to OnFind still decide every
  // hit: skipping only spares asking about lines that hold none.
  using TAheadEvent =
      plat::TListeners<void(ZIvoVodu &sender, std::string_view bytes, std::size_t &ahead)>;
  TAheadEvent OnFindAhead;

  // A new text has no search in progress; the search and replacement texts
  // stay, so that Find Next after opening another file searches for the same.
  void Reset();

  const std::string &FindText() const { return FFindText; } // last given to FindReset or ReplaceAll
  const std::string &ReplaceText() const { return FReplaceText; } // last given to ReplaceAll
  // Changes whenever the search text is set, so that a host can keep what
  // it made of the text (a compiled pattern) until then.
  std::uint64_t Generation() const { return FGeneration; }
  // The search itself moves the caret: a caret move does not forget the hit.
  bool Moving() const { return FMoving; }

private:
  bool AskHost(const TSonFindWindow &w, int from, int limit, int &pos, int &len);
  bool SearchForward(std::int64_t from, TSonFindHit &hit);
  bool SearchForwardAt(std::int64_t from, int col, int row, TSonFindHit &hit);
  bool SkipAhead(std::int64_t &at, int &col, int &row);
  bool SearchOnHeld(std::int64_t from, TSonFindHit &hit);
  void PatchHeldContext(const TSonFindHit &hit);
  void PosAfter(std::int64_t base, int col, int row, std::int64_t offset, int &outCol,
                int &outRow) const;
  bool RowFits(int row) const;
  int LineOf(const TSonFindHit &hit) const;
  // Lines of this many bytes or more are long: a held run fits them at its
  // end, together.
  static constexpr std::int64_t kLongLineBytes = 4096;
  int LeaveLine(int line, bool longLine, std::vector<int> &longLines);
  std::int64_t LineBytes(int line) const;
  void FitLine(int line);
  bool SearchBackward(std::int64_t end, TSonFindHit &hit);
  void HitFromWindow(const TSonFindWindow &w, int pos, int len, TSonFindHit &hit) const;
  void SetWindowRange(TSonFindWindow &w) const;
  void SetFindText(std::string_view text);
  void MoveToHit(const TSonFindHit &hit);
  void ReportHit(const TSonFindHit &hit);
  void ReportNoHit();
  void FinishStep(bool found, const TSonFindHit &hit, bool forward);
  void ReplaceHit(const TSonFindHit &hit);
  bool AskReplace(const TSonFindHit &hit);
  bool StepOneCharacter(std::int64_t &at) const;
  void FinishReplace();

  std::string FFindText;
  std::string FReplaceText;
  std::uint64_t FGeneration = 0;

  std::int64_t FNextStart = 0; // where the next forward search starts
  std::int64_t FPrevEnd = 0;   // hits of the next backward search start before this
  std::int64_t FRangeEnd = -1; // a replace run limited to a selection ends here; -1: the text's end
  bool FForward = false;       // the last search went forward
  bool FRestart = true;        // the caret moved or the text changed: start at the caret
  bool FNoHit = false;         // the last search found nothing: start over at the top or bottom
  bool FExhausted = false;     // an empty hit stood at the end of the text: nothing follows
  bool FKakunin = false;       // replace run: ask before each replacement
  bool FAbort = false;         // replace run: the host stopped it
  bool FMoving = false;        // the search itself moves the caret: no ClearHit

  std::int64_t FHitStart = 0; // the last hit
  int FHitLen = 0;            // its length; 0 when no hit is highlighted
  bool FHitShown = false;     // a hit is recorded (also one of length 0)
  int FCount = 0;             // hits, or replacements, since the last reset

  TSonFindWindow FWindow;                 // reused between steps
  std::vector<std::int64_t> FAheadStarts; // SkipAhead's row starts, reused
  // A replace run that paints at its end goes on after each replacement in
  // the window of the hit, as its bytes were before the replacements since
  // (a text offset now is one of the window plus FHeldDelta), instead of
  // taking the rest of the line again for every hit.
  bool FHeldOn = false;
  std::int64_t FHeldDelta = 0;
  std::int64_t FHeldCaretAt = 0; // the text offset of the caret after the last replacement
  int FHeldLine = -1;            // the logical line of the window's hits (-1: not known)
  std::int64_t FHeldLineStart = 0;
  std::int64_t FHeldLineBytes = 0; // and the bytes of that line
};
