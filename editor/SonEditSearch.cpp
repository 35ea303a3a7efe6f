// The editor engine's search and replace loop (see SonEditSearch.h and the
// events and operations in SonEdit.h).
//
// A forward step walks the logical lines from a text offset: each window is
// the rest of a line with the lines after it (TSonFindWindow), and OnFind
// answers the first match from the window's search position; a match that
// does not start in the window's first line is left for the window of its
// own line. So every position is tried once as the start of a hit. A hit of
// length 0 (a pattern such as ^ or a*) moves the next search on by one
// character, so Find Next always moves and a replace run always ends.
#include "editor/SonEdit.h"

#include "plat/CodePage.h"

#include <algorithm>
#include <optional>

namespace {

// Sets a flag for a scope and puts the old value back.
struct SearchFlag {
  explicit SearchFlag(bool &f) : flag(f), saved(f) { flag = true; }
  ~SearchFlag() { flag = saved; }
  bool &flag;
  bool saved;
};

} // namespace

// ---- asking the host -----------------------------------------------------------------------

bool ZIvoVodu::AskHost(const TSonFindWindow &w, int from, int limit, int &pos, int &len) {
  if (!OnFind) return false;
  int x = 0;
  len = static_cast<int>(FSearch.FindText.size());
  OnFind(*this, w.Text(), FSearch.FindText, w.FirstRow(), from, limit, x, len);
  pos = x - 1;
  len = std::max(len, 0);
  return x > 0 && pos >= from && pos < limit;
}

// The bytes of the character at window offset `pos`: a line end and a
// double-byte character count as one; 0 at the end-of-text marker.
static int CharWidthIn(std::string_view text, int pos, bool singleByte) {
  const auto at = static_cast<std::size_t>(pos);
  if (at >= text.size()) return 0;
  if (text[at] == '\0' && at + 2 == text.size() && text[at + 1] == '\0') return 0;
  if (at + 1 >= text.size()) return 1;
  const auto b = static_cast<unsigned char>(text[at]);
  if (b == '\r' && text[at + 1] == '\n') return 2;
  return !singleByte && plat::IsSjisLeadByte(b) ? 2 : 1;
}

bool ZIvoVodu::SearchForward(std::int64_t from, TSonFindHit &hit) {
  TSonFindWindow &w = FSearch.Window;
  SetWindowRange(w);
  int col = 0, row = 0;
  PosAtOffset(from, col, row);
  const std::size_t need = FSearch.FindText.size();
  for (bool more = w.Start(FLines, col, row, need, from); more; more = w.NextLine(FLines, need)) {
    int pos = 0, len = 0;
    if (!AskHost(w, w.From(), w.Limit(), pos, len)) continue;
    HitFromWindow(w, pos, len, hit);
    return true;
  }
  return false;
}

// The last hit that starts before `end`: the lines are searched from the
// one holding `end` upwards; within a line the hits are taken from its start
// one after the other, and the last that starts before `end` wins.
bool ZIvoVodu::SearchBackward(std::int64_t end, TSonFindHit &hit) {
  TSonFindWindow &w = FSearch.Window;
  w.SetRange(-1, 0);
  w.SetSingleByte(SingleByteMode);
  int col = 0, row = 0;
  PosAtOffset(end, col, row);
  int line = FLineIndex.LineEndsBefore(row);
  const std::size_t need = FSearch.FindText.size();
  for (bool first = true; line >= 0; --line, first = false) {
    const int lineRow = FLineIndex.FirstRowOfLine(line);
    if (!w.Start(FLines, 0, lineRow, need, FLineIndex.OffsetOfRow(lineRow))) continue;
    int limit = w.Limit();
    if (first) {
      const std::int64_t into = end - FLineIndex.OffsetOfRow(lineRow);
      limit = static_cast<int>(std::min<std::int64_t>(limit, w.From() + into));
    }
    bool found = false;
    for (int from = w.From(), pos = 0, len = 0;
         from < limit && AskHost(w, from, limit, pos, len);) {
      HitFromWindow(w, pos, len, hit);
      found = true;
      const int step = len > 0 ? len : CharWidthIn(w.Text(), pos, SingleByteMode);
      if (step == 0) break;
      from = pos + step;
    }
    if (found) return true;
  }
  return false;
}

void ZIvoVodu::HitFromWindow(const TSonFindWindow &w, int pos, int len, TSonFindHit &hit) const {
  w.PosAt(pos, hit.StartCol, hit.StartRow);
  w.PosAt(pos + len, hit.EndCol, hit.EndRow);
  hit.Start = w.OffsetAt(pos);
  hit.Len = len;
  // Where a search after this hit goes on: after it, or one character on
  // after a hit of length 0 (none when that is the end of the text).
  hit.Step = len > 0 ? len : CharWidthIn(w.Text(), pos, SingleByteMode);
}

void ZIvoVodu::SetWindowRange(TSonFindWindow &w) const {
  w.SetSingleByte(SingleByteMode);
  if (FSearch.RangeEnd < 0) {
    w.SetRange(-1, 0);
    return;
  }
  int col = 0, row = 0;
  PosAtOffset(FSearch.RangeEnd, col, row);
  w.SetRange(row, static_cast<int>(FLines.Row(row).size()) - col);
}

// ---- showing hits ------------------------------------------------------------------------

void ZIvoVodu::MoveToHit(const TSonFindHit &hit) {
  SearchFlag moving(FSearch.Moving);
  int col = 0, row = 0;
  PosAtOffset(hit.Start, col, row);
  MoveCaretTo(col, row, 2);
  FSearch.HitStart = hit.Start;
  FSearch.HitLen = hit.Len;
  FSearch.HitShown = true;
}

void ZIvoVodu::ReportHit(const TSonFindHit &hit) {
  MoveToHit(hit);
  ++FSearch.Count;
  FSearch.PrevEnd = hit.Start;
  FSearch.NextStart = hit.Start + hit.Step;
  FSearch.Exhausted = hit.Step == 0;
  if (OnFindHit) {
    int col = 0, row = 0;
    PosAtOffset(hit.Start, col, row);
    OnFindHit(*this, FSearch.FindText, col, row, hit.Len, FSearch.Count);
  }
}

void ZIvoVodu::ReportNoHit() {
  FSearch.NoHit = true;
  if (OnFindNoHit) OnFindNoHit(*this, FSearch.FindText);
}

void ZIvoVodu::HighlightHit(TColor color) {
  if (!FSearch.HitShown || FSearch.HitLen == 0) return;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  PosAtOffset(FSearch.HitStart, c1, r1);
  PosAtOffset(FSearch.HitStart + FSearch.HitLen, c2, r2);
  SetHitPaint(c1, r1, c2, r2, color);
}

void ZIvoVodu::ClearHit() {
  FSearch.Restart = true;
  if (!SelAvail()) ClearHitPaint();
  FSearch.HitLen = 0;
  FSearch.HitShown = false;
}

// ---- the operations ------------------------------------------------------------------------

void ZIvoVodu::SetFindText(std::string_view text) {
  if (FSearch.FindText != text) {
    FSearch.FindText.assign(text);
    ++FSearch.Generation;
  }
}

void ZIvoVodu::FindReset(std::string_view text) {
  SetFindText(text);
  FSearch.RangeEnd = -1;
  FSearch.Restart = true;
  FSearch.Forward = false;
  FSearch.NoHit = false;
  FSearch.Exhausted = false;
  FSearch.Count = 0;
  ClearHitPaint();
  FSearch.HitLen = 0;
  FSearch.HitShown = false;
}

void ZIvoVodu::FinishStep(bool found, const TSonFindHit &hit, bool forward) {
  FSearch.Restart = false;
  ClearHitPaint();
  RemoveSelectionState();
  FSearch.Forward = forward;
  FSearch.NoHit = false;
  if (found)
    ReportHit(hit);
  else
    ReportNoHit();
}

// Forward from the caret after a move, from the top after a forward search
// that found nothing (the count starts again), else just after the last hit.
// The search runs before anything changes, so a pattern error raised by the
// host leaves caret, selection and search state as they were.
void ZIvoVodu::FindNext() {
  FSearch.RangeEnd = -1;
  std::int64_t from = FSearch.NextStart;
  bool over = false, exhausted = false;
  if (FSearch.Restart)
    from = TextOffset(FCaret.Col, FCaret.Row);
  else if (FSearch.NoHit && FSearch.Forward)
    from = 0, over = true;
  else
    exhausted = FSearch.Exhausted;
  TSonFindHit hit;
  const bool found = !exhausted && SearchForward(from, hit);
  if (over) FSearch.Count = 0;
  FinishStep(found, hit, true);
}

void ZIvoVodu::FindFirst() {
  FSearch.RangeEnd = -1;
  TSonFindHit hit;
  const bool found = SearchForward(0, hit);
  FSearch.Count = 0;
  FinishStep(found, hit, true);
}

void ZIvoVodu::FindPrev() {
  FSearch.RangeEnd = -1;
  std::int64_t end = FSearch.PrevEnd;
  bool over = false;
  if (FSearch.Restart)
    end = TextOffset(FCaret.Col, FCaret.Row);
  else if (FSearch.NoHit && !FSearch.Forward)
    end = FLineIndex.TotalBytes(), over = true;
  TSonFindHit hit;
  const bool found = SearchBackward(end, hit);
  if (over) FSearch.Count = 0;
  FinishStep(found, hit, false);
}

// ---- replacing -----------------------------------------------------------------------------

// Replaces the hit by the replacement text: the hit's bytes are deleted (a
// selection-deletion record) and the replacement inserted at the same place
// (an insertion record), so that Undo takes both back as one step.
void ZIvoVodu::ReplaceHit(const TSonFindHit &hit) {
  {
    // Within a run that does not confirm, this scope is nested in the
    // run's: the rows may stand longer or shorter than the column until
    // the run ends.
    const TEditScope scope(*this);
    // The hit was found in the rows as they are now (the edits come after).
    int c1 = hit.StartCol, r1 = hit.StartRow, c2 = hit.EndCol, r2 = hit.EndRow;
    ClampPos(c1, r1);
    ClampPos(c2, r2);
    FCaret.Selected = FCaret.AllSelected = false;
    EraseBytes(c1, r1, c2, r2, ukSelDelete, hit.Start);
    int endCol = c1, endRow = r1;
    InsertBytes(c1, r1, FSearch.ReplaceText, ukInsert, endCol, endRow, hit.Start);
    FCaret.Col = FCaret.AnchorCol = FCaret.SelEndCol = endCol;
    FCaret.Row = FCaret.AnchorRow = FCaret.SelEndRow = endRow;
  }
  FireChange();
}

// The replace loop. Without confirmation nothing is painted until the end,
// where the page is repainted once; the host switching confirmation off
// mid-run holds the painting from then on.
void ZIvoVodu::ReplaceAll(std::string_view findText, std::string_view replaceText, bool wholeText,
                          bool confirm, bool fromTop) {
  SetFindText(findText);
  FSearch.ReplaceText.assign(replaceText);
  FSearch.Kakunin = confirm;
  FSearch.Forward = true;
  FSearch.NoHit = FSearch.Abort = FSearch.Exhausted = false;
  FSearch.Count = 0;
  ClearHitPaint();
  FSearch.HitLen = 0;
  FSearch.HitShown = false;

  std::int64_t at = fromTop ? 0 : TextOffset(FCaret.Col, FCaret.Row);
  FSearch.RangeEnd = -1;
  if (!wholeText && FCaret.Selected && !FCaret.AllSelected) {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    SelectionRange(c1, r1, c2, r2);
    at = TextOffset(c1, r1);
    FSearch.RangeEnd = TextOffset(c2, r2);
  }
  TSonFindHit hit;
  bool found = SearchForward(at, hit); // a pattern error stops here, before any change
  RemoveSelectionState();
  // Without confirmation the replacements are shown together, at the end.
  std::optional<TEditScope> held;
  if (!FSearch.Kakunin) held.emplace(*this, TEditView::Page);
  {
    SearchFlag moving(FSearch.Moving);
    for (; found; found = SearchForward(at, hit)) {
      if (FSearch.Kakunin) {
        const bool change = AskReplace(hit);
        if (FSearch.Abort) break;
        if (!change) {
          if (hit.Step == 0) break;
          at = hit.Start + hit.Step;
          continue;
        }
        if (!FSearch.Kakunin && !held) held.emplace(*this, TEditView::Page);
      }
      ReplaceHit(hit);
      ++FSearch.Count;
      const auto inserted = static_cast<std::int64_t>(FSearch.ReplaceText.size());
      if (FSearch.RangeEnd >= 0) FSearch.RangeEnd += inserted - hit.Len;
      at = hit.Start + inserted;
      if (hit.Len == 0 && !StepOneCharacter(at)) break;
    }
  }
  held.reset(); // the held replacements re-wrapped and the page repainted once
  FinishReplace();
}

void ZIvoVodu::FinishReplace() {
  FSearch.HitLen = 0;
  FSearch.HitShown = false;
  FSearch.RangeEnd = -1;
  FSearch.Restart = true; // the next search starts at the caret
  ClearHitPaint();
  if (OnFindChangeEnd) OnFindChangeEnd(*this, FSearch.FindText, FSearch.ReplaceText, FSearch.Count);
}

// Asks the host about one replacement; true to replace. The hit is shown
// first (the caret at its start).
bool ZIvoVodu::AskReplace(const TSonFindHit &hit) {
  MoveToHit(hit);
  bool change = true;
  if (OnFindChange) {
    int col = 0, row = 0;
    PosAtOffset(hit.Start, col, row);
    OnFindChange(*this, FSearch.FindText, FSearch.ReplaceText, col, row, hit.Len, FSearch.Count,
                 change, FSearch.Kakunin, FSearch.Abort);
  }
  if (FSearch.Abort) {
    ClearHitPaint();
    return false;
  }
  return change;
}

// Moves `at` over one character of the text (after a replaced empty hit);
// false at the end of the text.
bool ZIvoVodu::StepOneCharacter(std::int64_t &at) const {
  int col = 0, row = 0;
  PosAtOffset(at, col, row);
  const std::string_view r = FLines.Row(row);
  const int width = CharWidthIn(r, col, SingleByteMode);
  if (width == 0) return false;
  at += width;
  return at <= FLineIndex.TotalBytes();
}
