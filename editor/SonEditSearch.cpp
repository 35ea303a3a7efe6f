// The editor engine's search and replace loop (see SonEditSearch.h and the
// events and operations in SonEdit.h).
//
// A forward step walks the logical lines from a text offset: each window is
// the rest of a line with the lines after it (TSonFindWindow), and FEd.OnFind
// answers the first match from the window's search position; a match that
// does not start in the window's first line is left for the window of its
// own line. So every position is tried once as the start of a hit. A hit of
// length 0 (a pattern such as ^ or a*) moves the next search on by one
// character, so Find Next always moves and a replace run always ends.
#include "editor/SonEditSearch.h"

#include "editor/SonEdit.h"

#include "plat/CodePage.h"

#include <algorithm>
#include <cassert>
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

bool TSonEditSearch::AskHost(const TSonFindWindow &w, int from, int limit, int &pos, int &len) {
  if (!FEd.OnFind) return false;
  int x = 0;
  len = static_cast<int>(FFindText.size());
  FEd.OnFind(FEd, w.Text(), FFindText, w.FirstRow(), from, limit, x, len);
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

bool TSonEditSearch::SearchForward(std::int64_t from, TSonFindHit &hit) {
  int col = 0, row = 0;
  FEd.PosAtOffset(from, col, row);
  return SearchForwardAt(from, col, row, hit);
}

// The same from (col, row), the place of text offset `from`. While the host
// tells where hits may be (OnFindAhead), the lines before that are not
// asked about: the window is taken afresh where the next hit may start.
bool TSonEditSearch::SearchForwardAt(std::int64_t from, int col, int row, TSonFindHit &hit) {
  TSonFindWindow &w = FWindow;
  SetWindowRange(w);
  const std::size_t need = FFindText.size();
  bool skipping = FRangeEnd < 0 && OnFindAhead && SkipAhead(from, col, row);
  for (bool more = w.Start(FEd.FLines, col, row, need, from); more;) {
    int pos = 0, len = 0;
    if (AskHost(w, w.From(), w.Limit(), pos, len)) {
      HitFromWindow(w, pos, len, hit);
      return true;
    }
    if (!skipping) {
      more = w.NextLine(FEd.FLines, need);
      continue;
    }
    from = w.OffsetAt(w.Limit());
    row = w.NextLineRow();
    col = 0;
    if (row >= FEd.FLines.Count()) return false;
    skipping = SkipAhead(from, col, row);
    more = w.Start(FEd.FLines, col, row, need, from);
  }
  return false;
}

// Moves the search place (at, col, row) on over rows where, by the host's
// OnFindAhead, no hit starts: to the start of the row holding the first
// place a hit may start (a row starts at a character). The rows looked at
// are those lying one after another in the arena from `row` on, more of
// them each time nothing is found. False when the host cannot tell.
bool TSonEditSearch::SkipAhead(std::int64_t &at, int &col, int &row) {
  const auto need = static_cast<std::int64_t>(FFindText.size());
  std::vector<std::int64_t> &starts = FAheadStarts;
  for (int rows = 16;; rows = std::min(2 * rows, 1 << 16)) {
    starts.clear();
    std::size_t offset = 0;
    const std::string_view run = FEd.FLines.SliceRun(row, row + rows, at - col, starts, offset);
    if (starts.empty() || run.size() <= static_cast<std::size_t>(col)) return true;
    const std::string_view bytes = run.substr(static_cast<std::size_t>(col));
    std::size_t ahead = 0;
    OnFindAhead(FEd, bytes, ahead);
    if (ahead == 0) return false;
    // A hit that starts later than all but its last `need` - 1 bytes may
    // reach past them.
    const auto size = static_cast<std::int64_t>(bytes.size());
    const std::int64_t wholly = std::max<std::int64_t>(0, size - need + 1);
    const std::int64_t target = at + std::min(static_cast<std::int64_t>(ahead), wholly);
    const auto holding = std::upper_bound(starts.begin(), starts.end(), target) - 1;
    const auto k = static_cast<int>(holding - starts.begin());
    if (k > 0) {
      row += k;
      col = 0;
      at = *holding;
    }
    if (static_cast<std::int64_t>(ahead) < wholly || k == 0) return true;
  }
}

// The last hit that starts before `end`: the lines are searched from the
// one holding `end` upwards; within a line the hits are taken from its start
// one after the other, and the last that starts before `end` wins.
bool TSonEditSearch::SearchBackward(std::int64_t end, TSonFindHit &hit) {
  TSonFindWindow &w = FWindow;
  w.SetRange(-1, 0);
  w.SetSingleByte(FEd.SingleByteMode);
  int col = 0, row = 0;
  FEd.PosAtOffset(end, col, row);
  int line = FEd.FLineIndex.LineEndsBefore(row);
  const std::size_t need = FFindText.size();
  for (bool first = true; line >= 0; --line, first = false) {
    const int lineRow = FEd.FLineIndex.FirstRowOfLine(line);
    if (!w.Start(FEd.FLines, 0, lineRow, need, FEd.FLineIndex.OffsetOfRow(lineRow))) continue;
    int limit = w.Limit();
    if (first) {
      const std::int64_t into = end - FEd.FLineIndex.OffsetOfRow(lineRow);
      limit = static_cast<int>(std::min<std::int64_t>(limit, w.From() + into));
    }
    bool found = false;
    for (int from = w.From(), pos = 0, len = 0;
         from < limit && AskHost(w, from, limit, pos, len);) {
      HitFromWindow(w, pos, len, hit);
      found = true;
      const int step = len > 0 ? len : CharWidthIn(w.Text(), pos, FEd.SingleByteMode);
      if (step == 0) break;
      from = pos + step;
    }
    if (found) return true;
  }
  return false;
}

std::int64_t TSonEditSearch::ForEachHit(std::int64_t from, std::int64_t budget,
                                        const THitVisit &visit, int lastRow) {
  if (FFindText.empty() || from > FEd.FLineIndex.TotalBytes()) return -1;
  TSonFindWindow w;
  w.SetRange(lastRow, 0);
  w.SetSingleByte(FEd.SingleByteMode);
  int col = 0, row = 0;
  FEd.PosAtOffset(from, col, row);
  const std::size_t need = FFindText.size();
  if (!w.Start(FEd.FLines, col, row, need, from)) return -1;
  std::int64_t resume = from;
  for (;;) {
    const std::int64_t lineEnd = w.OffsetAt(w.Limit());
    if (resume >= lineEnd) {
      if (resume - from >= budget) return resume;
      if (!w.NextLine(FEd.FLines, need)) return -1;
      continue;
    }
    const std::int64_t at = w.OffsetAt(w.From());
    if (resume > at) w.Advance(FEd.FLines, w.From() + static_cast<int>(resume - at), need);
    int pos = 0, len = 0;
    if (!AskHost(w, w.From(), w.Limit(), pos, len)) {
      resume = lineEnd;
      continue;
    }
    TSonFindHit hit;
    HitFromWindow(w, pos, len, hit);
    if (!visit(hit)) return hit.Start + hit.Step;
    if (hit.Step == 0) return -1; // an empty hit at the end of the text
    resume = hit.Start + hit.Step;
    if (resume - from >= budget) return resume;
  }
}

void TSonEditSearch::HitFromWindow(const TSonFindWindow &w, int pos, int len,
                                   TSonFindHit &hit) const {
  w.PosAt(pos, hit.StartCol, hit.StartRow);
  w.PosAt(pos + len, hit.EndCol, hit.EndRow);
  hit.Start = w.OffsetAt(pos);
  hit.Len = len;
  // Where a search after this hit goes on: after it, or one character on
  // after a hit of length 0 (none when that is the end of the text).
  hit.Step = len > 0 ? len : CharWidthIn(w.Text(), pos, FEd.SingleByteMode);
}

void TSonEditSearch::SetWindowRange(TSonFindWindow &w) const {
  w.SetSingleByte(FEd.SingleByteMode);
  if (FRangeEnd < 0) {
    w.SetRange(-1, 0);
    return;
  }
  int col = 0, row = 0;
  FEd.PosAtOffset(FRangeEnd, col, row);
  w.SetRange(row, static_cast<int>(FEd.FLines.Row(row).size()) - col);
}

// ---- showing hits ------------------------------------------------------------------------

void TSonEditSearch::MoveToHit(const TSonFindHit &hit) {
  SearchFlag moving(FMoving);
  int col = 0, row = 0;
  FEd.PosAtOffset(hit.Start, col, row);
  FEd.MoveCaretTo(col, row, 2);
  FHitStart = hit.Start;
  FHitLen = hit.Len;
  FHitShown = true;
}

void TSonEditSearch::ReportHit(const TSonFindHit &hit) {
  MoveToHit(hit);
  ++FCount;
  FPrevEnd = hit.Start;
  FNextStart = hit.Start + hit.Step;
  FExhausted = hit.Step == 0;
  if (FEd.OnFindHit) {
    int col = 0, row = 0;
    FEd.PosAtOffset(hit.Start, col, row);
    FEd.OnFindHit(FEd, FFindText, col, row, hit.Len, FCount);
  }
}

void TSonEditSearch::ReportNoHit() {
  FNoHit = true;
  if (FEd.OnFindNoHit) FEd.OnFindNoHit(FEd, FFindText);
}

// A hit of length 0 (a pattern such as ^ or x*) is marked by a thin bar
// where it stands, so that it is seen while its question is asked.
void TSonEditSearch::HighlightHit(TColor color) {
  if (!FHitShown) return;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  FEd.PosAtOffset(FHitStart, c1, r1);
  FEd.PosAtOffset(FHitStart + FHitLen, c2, r2);
  FEd.FPainter.SetHitPaint(c1, r1, c2, r2, color);
}

void TSonEditSearch::ClearHit() {
  FRestart = true;
  if (!FEd.SelAvail()) FEd.FPainter.ClearHitPaint();
  FHitLen = 0;
  FHitShown = false;
}

// ---- the operations ------------------------------------------------------------------------

void TSonEditSearch::SetFindText(std::string_view text) {
  if (FFindText != text) {
    FFindText.assign(text);
    ++FGeneration;
    FEd.FPainter.SearchTextChanged();
  }
}

void TSonEditSearch::FindReset(std::string_view text) {
  SetFindText(text);
  FRangeEnd = -1;
  FRestart = true;
  FForward = false;
  FNoHit = false;
  FExhausted = false;
  FCount = 0;
  FEd.FPainter.ClearHitPaint();
  FHitLen = 0;
  FHitShown = false;
}

void TSonEditSearch::FinishStep(bool found, const TSonFindHit &hit, bool forward) {
  FRestart = false;
  FEd.FPainter.ClearHitPaint();
  FEd.RemoveSelectionState();
  FForward = forward;
  FNoHit = false;
  if (found)
    ReportHit(hit);
  else
    ReportNoHit();
}

// Forward from the caret after a move, from the top after a forward search
// that found nothing (the count starts again), else just after the last hit.
// The search runs before anything changes, so a pattern error raised by the
// host leaves caret, selection and search state as they were.
void TSonEditSearch::FindNext() {
  FRangeEnd = -1;
  std::int64_t from = FNextStart;
  bool over = false, exhausted = false;
  if (FRestart)
    from = FEd.TextOffset(FEd.FCaret.Col, FEd.FCaret.Row);
  else if (FNoHit && FForward)
    from = 0, over = true;
  else
    exhausted = FExhausted;
  TSonFindHit hit;
  const bool found = !exhausted && SearchForward(from, hit);
  if (over) FCount = 0;
  FinishStep(found, hit, true);
}

void TSonEditSearch::FindFirst() {
  FRangeEnd = -1;
  TSonFindHit hit;
  const bool found = SearchForward(0, hit);
  FCount = 0;
  FinishStep(found, hit, true);
}

void TSonEditSearch::FindPrev() {
  FRangeEnd = -1;
  std::int64_t end = FPrevEnd;
  bool over = false;
  if (FRestart)
    end = FEd.TextOffset(FEd.FCaret.Col, FEd.FCaret.Row);
  else if (FNoHit && !FForward)
    end = FEd.FLineIndex.TotalBytes(), over = true;
  TSonFindHit hit;
  const bool found = SearchBackward(end, hit);
  if (over) FCount = 0;
  FinishStep(found, hit, false);
}

// ---- replacing -----------------------------------------------------------------------------

// Replaces the hit by the replacement text: the hit's bytes are deleted (a
// selection-deletion record) and the replacement inserted at the same place
// (an insertion record), so that Undo takes both back as one step.
void TSonEditSearch::ReplaceHit(const TSonFindHit &hit) {
  {
    // Within a run that does not confirm, this scope is nested in the
    // run's: the rows may stand longer or shorter than the column until
    // the run ends.
    const TEditScope scope(FEd);
    // The hit was found in the rows as they are now (the edits come after).
    int c1 = hit.StartCol, r1 = hit.StartRow, c2 = hit.EndCol, r2 = hit.EndRow;
    FEd.ClampPos(c1, r1);
    FEd.ClampPos(c2, r2);
    FEd.FCaret.Selected = FEd.FCaret.AllSelected = false;
    // Both records stand where the hit starts: its place in logical lines
    // is the same before and after the erase.
    struct Forget {
      TUndoHistory &history;
      ~Forget() { history.ForgetPlace(); }
    } forget{FEd.FHistory};
    if (hit.Line >= 0)
      FEd.FHistory.KnowPlace(c1, r1, static_cast<int>(hit.Start - hit.LineStart), hit.Line);
    FEd.EraseBytes(c1, r1, c2, r2, ukSelDelete, hit.Start);
    int endCol = c1, endRow = r1;
    FEd.InsertBytes(c1, r1, FReplaceText, ukInsert, endCol, endRow, hit.Start);
    FEd.FCaret.Col = FEd.FCaret.AnchorCol = FEd.FCaret.SelEndCol = endCol;
    FEd.FCaret.Row = FEd.FCaret.AnchorRow = FEd.FCaret.SelEndRow = endRow;
  }
  FEd.FireChange();
}

// The replace loop. Without confirmation nothing is painted until the end,
// where the page is repainted once; the host switching confirmation off
// mid-run holds the painting from then on.
void TSonEditSearch::ReplaceAll(std::string_view findText, std::string_view replaceText,
                                bool wholeText, bool confirm, bool fromTop) {
  SetFindText(findText);
  FReplaceText.assign(replaceText);
  FKakunin = confirm;
  FForward = true;
  FNoHit = FAbort = FExhausted = false;
  FCount = 0;
  FEd.FPainter.ClearHitPaint();
  FHitLen = 0;
  FHitShown = false;

  std::int64_t at = fromTop ? 0 : FEd.TextOffset(FEd.FCaret.Col, FEd.FCaret.Row);
  FRangeEnd = -1;
  if (!wholeText && FEd.FCaret.Selected && !FEd.FCaret.AllSelected) {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    FEd.SelectionRange(c1, r1, c2, r2);
    at = FEd.TextOffset(c1, r1);
    FRangeEnd = FEd.TextOffset(c2, r2);
  }
  TSonFindHit hit;
  bool found = SearchForward(at, hit); // a pattern error stops here, before any change
  FEd.RemoveSelectionState();
  // Without confirmation the replacements are shown together, at the end.
  std::optional<TEditScope> held;
  if (!FKakunin) held.emplace(FEd, TEditView::Page);
  {
    SearchFlag moving(FMoving);
    FHeldOn = false;
    // A held run fits each line it changed once it leaves it, so that its
    // end has nothing left to re-wrap (instead of every row from the first
    // replacement to the last); a replacement over a line end leaves that to
    // the end.
    int unfitLine = -1;         // a line the held run changed that may not fit
    bool unfitLong = false;     // and that line is long
    bool fitted = true;         // the lines it left are fitted
    std::vector<int> longLines; // lines of many rows it left, fitted together at its end
    for (; found; found = held && FRangeEnd < 0 ? SearchOnHeld(at, hit) : SearchForward(at, hit)) {
      if (FKakunin) {
        const bool change = AskReplace(hit);
        if (FAbort) break;
        if (!change) {
          if (hit.Step == 0) break;
          at = hit.Start + hit.Step;
          continue;
        }
        if (!FKakunin && !held) held.emplace(FEd, TEditView::Page);
      }
      const bool fitting = held && FRangeEnd < 0 && fitted;
      const bool overLines =
          hit.EndRow != hit.StartRow &&
          FEd.FLineIndex.LineEndsBefore(hit.EndRow) != FEd.FLineIndex.LineEndsBefore(hit.StartRow);
      if (fitting && (overLines || FReplaceText.find('\n') != std::string::npos)) {
        fitted = false;
      } else if (fitting && unfitLine >= 0 && LineOf(hit) != unfitLine) {
        // The hit lies in a later line: its rows move by the rows the
        // fitted line gained, its columns stay.
        const int moved = LeaveLine(unfitLine, unfitLong, longLines);
        hit.StartRow += moved;
        hit.EndRow += moved;
        assert(FEd.TextOffset(hit.StartCol, hit.StartRow) == hit.Start);
        unfitLine = -1;
      }
      const int row = hit.StartRow;
      ReplaceHit(hit);
      ++FCount;
      if (held && FRangeEnd < 0 && fitted && unfitLine < 0 && !RowFits(row)) {
        unfitLine = LineOf(hit);
        unfitLong = (hit.Line >= 0 ? FHeldLineBytes : LineBytes(unfitLine)) >= kLongLineBytes;
      }
      const auto inserted = static_cast<std::int64_t>(FReplaceText.size());
      FHeldCaretAt = hit.Start + inserted; // where ReplaceHit left the caret
      if (held && FRangeEnd < 0) PatchHeldContext(hit);
      if (FRangeEnd >= 0) FRangeEnd += inserted - hit.Len;
      at = hit.Start + inserted;
      if (hit.Len == 0 && !StepOneCharacter(at)) break;
    }
    if (held && FRangeEnd < 0 && fitted) {
      if (unfitLine >= 0) LeaveLine(unfitLine, unfitLong, longLines);
      FEd.FWrap.RewrapLines(longLines);
      FEd.FBatch.Change.Changed = false; // every changed line is fitted
    }
  }
  FHeldOn = false;
  held.reset(); // the held replacements re-wrapped and the page repainted once
  FinishReplace();
}

// The next hit of a held replace run: in the rest of the last hit's line as
// the window holds it, else from the next line on in a window taken afresh.
// The hit's rows and columns are those of the rows as they are now.
bool TSonEditSearch::SearchOnHeld(std::int64_t from, TSonFindHit &hit) {
  TSonFindWindow &w = FWindow;
  if (FHeldOn) {
    const std::int64_t old = from - FHeldDelta;
    const std::int64_t start = w.OffsetAt(w.From()), lineEnd = w.OffsetAt(w.Limit());
    const int at = w.WindowOffsetOf(old);
    const bool enough =
        static_cast<std::size_t>(std::max(0, at)) + FFindText.size() <= w.Text().size();
    if (old >= start && old < lineEnd && enough) {
      w.MoveFrom(at);
      int pos = 0, len = 0;
      if (AskHost(w, w.From(), w.Limit(), pos, len)) {
        hit.Start = w.OffsetAt(pos) + FHeldDelta;
        hit.Len = len;
        hit.Step = len > 0 ? len : CharWidthIn(w.Text(), pos, FEd.SingleByteMode);
        // The hit lies a few rows after the last replacement's end, where the
        // caret stands: the rows are walked from there.
        assert(FEd.TextOffset(FEd.FCaret.Col, FEd.FCaret.Row) == FHeldCaretAt);
        PosAfter(FHeldCaretAt, FEd.FCaret.Col, FEd.FCaret.Row, hit.Start, hit.StartCol,
                 hit.StartRow);
        PosAfter(hit.Start, hit.StartCol, hit.StartRow, hit.Start + len, hit.EndCol, hit.EndRow);
        hit.Line = FHeldLine;
        hit.LineStart = FHeldLineStart;
        return true;
      }
      from = lineEnd + FHeldDelta; // nothing more in this line
    }
  }
  if (FHeldOn) {
    // The next line starts a few rows after the caret, at the last
    // replacement's end.
    int col = 0, row = 0;
    assert(FEd.TextOffset(FEd.FCaret.Col, FEd.FCaret.Row) == FHeldCaretAt);
    PosAfter(FHeldCaretAt, FEd.FCaret.Col, FEd.FCaret.Row, from, col, row);
    FHeldOn = SearchForwardAt(from, col, row, hit);
  } else {
    FHeldOn = SearchForward(from, hit);
  }
  FHeldDelta = 0;
  if (!FHeldOn) return false;
  // The window's hits lie in this line while no replacement breaks it.
  const TSonLineIndex &index = FEd.FLineIndex;
  hit.Line = index.LineEndsBefore(hit.StartRow);
  hit.LineStart = index.OffsetOfRow(std::min(index.FirstRowOfLine(hit.Line), hit.StartRow));
  const bool breaks = FReplaceText.find('\n') != std::string::npos;
  FHeldLine = breaks ? -1 : hit.Line;
  FHeldLineStart = hit.LineStart;
  FHeldLineBytes = w.OffsetAt(w.Limit()) - hit.LineStart;
  return true;
}

// The place of text offset `offset`, as PosAtOffset gives it, found by
// walking the rows on from (col, row), the place of offset `base` <=
// `offset`; a walk over many rows leaves it to the index.
void TSonEditSearch::PosAfter(std::int64_t base, int col, int row, std::int64_t offset, int &outCol,
                              int &outRow) const {
  constexpr int kWalkRows = 64;
  const int last = FEd.FLines.Count() - 1;
  std::int64_t c = col + (offset - base);
  for (int walked = 0; offset >= base && row < last && c >= 0; ++row, ++walked) {
    const auto len = static_cast<std::int64_t>(FEd.FLines.Row(row).size());
    if (c < len) break;
    if (walked == kWalkRows) break;
    c -= len;
  }
  if (offset < base || c < 0 ||
      (row < last && c >= static_cast<std::int64_t>(FEd.FLines.Row(row).size()))) {
    FEd.PosAtOffset(offset, outCol, outRow);
    return;
  }
  outCol = static_cast<int>(c);
  outRow = row;
}

// After a held replacement the window still holds the hit's bytes: the two
// bytes before where the search goes on are made to say what the text says
// there now, a line head (CR LF) or not (two blanks), as the matcher reads
// the byte before its start ("^"). A hit too short for that ends the held
// window: the next search takes the text afresh.
void TSonEditSearch::PatchHeldContext(const TSonFindHit &hit) {
  if (!FHeldOn) return;
  TSonFindWindow &w = FWindow;
  const int pos = w.WindowOffsetOf(hit.Start - FHeldDelta);
  const std::string_view text = w.Text();
  bool head;
  if (!FReplaceText.empty())
    head = FReplaceText.back() == '\n';
  else
    head = pos == 0 || text[static_cast<std::size_t>(pos) - 1] == '\n';
  FHeldDelta += static_cast<std::int64_t>(FReplaceText.size()) - hit.Len;
  if (hit.Len >= 2) {
    w.Patch(pos + hit.Len - 2, head ? "\r\n" : "  ");
  } else if (hit.Len == 1 && pos >= 1 &&
             !plat::IsSjisLeadByte(static_cast<unsigned char>(text[pos - 1]))) {
    w.Patch(pos, head ? "\n" : " ");
  } else if (hit.Len == 1) {
    FHeldOn = false;
  }
}

// The logical line holding the hit's start.
int TSonEditSearch::LineOf(const TSonFindHit &hit) const {
  return hit.Line >= 0 ? hit.Line : FEd.FLineIndex.LineEndsBefore(hit.StartRow);
}

// Whether row `row` is a whole line that needs no re-wrap: a row of n bytes
// without a tab is n half-width cells wide, and its line end takes one more.
bool TSonEditSearch::RowFits(int row) const {
  if (!FEd.FWordWrap) return true;
  const TSonLineIndex &index = FEd.FLineIndex;
  if (!index.EndsLine(row) || (row > 0 && !index.EndsLine(row - 1))) return false;
  const std::string_view bytes = FEd.FLines.Row(row);
  const auto text = static_cast<int>(bytes.size()) - (bytes.size() >= 2 ? 2 : 0);
  int cells = FEd.FColumn;
  if (FEd.FAutoWrap) cells = std::min(cells, FEd.TextAreaWidth() / std::max(1, FEd.FCharWidth));
  return text < cells && bytes.find('\t') == std::string_view::npos;
}

// A held run leaves line `line`, which it changed: a long line is noted in
// `longLines`, to be fitted with the others at the run's end on several
// threads; a shorter one is fitted now. Returns the rows the fitted line
// gained (negative when it lost rows), by which the rows after it moved.
int TSonEditSearch::LeaveLine(int line, bool longLine, std::vector<int> &longLines) {
  if (!FEd.FWordWrap) return 0;
  if (longLine) {
    longLines.push_back(line);
    return 0;
  }
  const int before = FEd.RowCount();
  FitLine(line);
  return FEd.RowCount() - before;
}

// The bytes of logical line `line`, its terminator included.
std::int64_t TSonEditSearch::LineBytes(int line) const {
  const TSonLineIndex &index = FEd.FLineIndex;
  return index.OffsetOfRow(index.FirstRowOfLine(line + 1)) -
         index.OffsetOfRow(index.FirstRowOfLine(line));
}

// Re-wraps logical line `line`.
void TSonEditSearch::FitLine(int line) {
  if (!FEd.FWordWrap) return;
  const int count = FEd.RowCount();
  const int first = std::min(FEd.FLineIndex.FirstRowOfLine(line), count - 1);
  const int last = std::clamp(FEd.FLineIndex.FirstRowOfLine(line + 1) - 1, first, count - 1);
  FEd.FWrap.Rewrap(first, last, false, true);
}

void TSonEditSearch::FinishReplace() {
  FHitLen = 0;
  FHitShown = false;
  FRangeEnd = -1;
  FRestart = true; // the next search starts at the caret
  FEd.FPainter.ClearHitPaint();
  if (FEd.OnFindChangeEnd) FEd.OnFindChangeEnd(FEd, FFindText, FReplaceText, FCount);
}

// Asks the host about one replacement; true to replace. The hit is shown
// first (the caret at its start).
bool TSonEditSearch::AskReplace(const TSonFindHit &hit) {
  MoveToHit(hit);
  bool change = true;
  if (FEd.OnFindChange) {
    int col = 0, row = 0;
    FEd.PosAtOffset(hit.Start, col, row);
    FEd.OnFindChange(FEd, FFindText, FReplaceText, col, row, hit.Len, FCount, change, FKakunin,
                     FAbort);
  }
  // The host's mark of the hit (a hit of length 0 has no selection to show
  // it) goes once the question is answered.
  FEd.FPainter.ClearHitPaint();
  if (FAbort) return false;
  return change;
}

// Moves `at` over one character of the text (after a replaced empty hit);
// false at the end of the text.
bool TSonEditSearch::StepOneCharacter(std::int64_t &at) const {
  int col = 0, row = 0;
  FEd.PosAtOffset(at, col, row);
  const std::string_view r = FEd.FLines.Row(row);
  const int width = CharWidthIn(r, col, FEd.SingleByteMode);
  if (width == 0) return false;
  at += width;
  return at <= FEd.FLineIndex.TotalBytes();
}

void TSonEditSearch::Reset() {
  FNextStart = FPrevEnd = 0;
  FRangeEnd = -1;
  FForward = false;
  FRestart = true;
  FNoHit = FExhausted = FKakunin = FAbort = FMoving = false;
  FHitStart = 0;
  FHitLen = 0;
  FHitShown = false;
  FCount = 0;
}
