/*
 * Stateless rules for the editor's view and input: results depend on the arguments alone, and
 * AccumulateWheel's remainder is kept by its caller. The word moves are built in layers: CharLenAt
 * and CharStartBefore find Shift-JIS character boundaries, WordClassAt classifies the character
 * there, and the two skips walk while the class stays the same. A key goes through KeyActionFor
 * first, and the predicates after it sort the resulting action. The scroll-bar and step-limit
 * functions share the same limits, so a disabled bar and a refused step agree.
 */
#include "editor/SonEditViewRules.h"

#include "plat/CodePage.h"
#include "plat/TextMetrics.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

unsigned char ByteAt(std::string_view s, int i) {
  return static_cast<unsigned char>(s[i]);
}

// TAB, CR and NUL share class 7 with the space, so without this test a forward skip over spaces
// would run on through the row's terminator.
bool StopsWordSkip(unsigned char b) {
  return b == 0x09 || b == 0x0D || b == 0x00;
}

} // namespace

// ---- characters and words

int CharLenAt(std::string_view text, int pos, bool singleByte) {
  const int size = static_cast<int>(text.size());
  if (pos < 0 || pos >= size) return 1;
  // A lead byte that ends the text counts as one byte, so stepping by this length never passes the
  // end.
  return !singleByte && plat::IsSjisLeadByte(ByteAt(text, pos)) && pos + 1 < size ? 2 : 1;
}

// `pos` must be a character boundary, since the parity count below assumes it.
int CharStartBefore(std::string_view text, int pos, bool singleByte) {
  if (pos <= 1 || singleByte) return std::max(0, pos - 1);
  // The byte before pos is a trail byte when an odd run of lead-range bytes
  // precedes it.
  int run = 0;
  // For 83 83 41 and pos 3 the run is 2, so 41 stands alone and the result is 2. For 61 83 83 the
  // run is 1, so the last two bytes are one character and the result is 1.
  while (pos - 2 - run >= 0 && plat::IsSjisLeadByte(ByteAt(text, pos - 2 - run)))
    ++run;
  return run % 2 == 1 ? pos - 2 : pos - 1;
}

int WordClassOf(unsigned code) {
  if (code > 0xFF) {
    if (code >= 0x829F && code <= 0x82FF) return 0;
    if (code >= 0x8340 && code <= 0x8396) return 1;
    if (code >= 0x824F && code <= 0x829E) return 3;
    if ((code >= 0x8140 && code <= 0x824E) || (code >= 0x8397 && code <= 0x889E)) return 4;
    return 2;
  }
  if (code >= 0xA6 && code <= 0xDF) return 5;
  // The range from 0x40 takes in the underscore, so foo_bar is one run, while the hyphen of
  // foo-bar is class 7 and splits it.
  if ((code >= 0x30 && code <= 0x39) || (code >= 0x40 && code <= 0x7F)) return 6;
  if (code >= 0x80 && code <= 0xA5) return 2;
  return 7;
}

// `pos` must lie inside the text, as ByteAt does not check it. A length of 2 already proves that
// the second byte exists.
int WordClassAt(std::string_view text, int pos, bool singleByte) {
  if (CharLenAt(text, pos, singleByte) == 2)
    return WordClassOf(ByteAt(text, pos) * 256u + ByteAt(text, pos + 1));
  return WordClassOf(ByteAt(text, pos));
}

int WordEndForward(std::string_view text, int pos, bool singleByte) {
  const int size = static_cast<int>(text.size());
  if (pos >= size) return pos;
  const int cls = WordClassAt(text, pos, singleByte);
  // Starting on a TAB, CR or NUL returns `pos` unchanged. In "ab  cd" a skip from 0 ends at 2 and
  // the next one at 4: spaces are a run of their own.
  while (pos < size && !StopsWordSkip(ByteAt(text, pos)) &&
         WordClassAt(text, pos, singleByte) == cls)
    pos += CharLenAt(text, pos, singleByte);
  return pos;
}

int WordStartBackward(std::string_view text, int pos, bool singleByte) {
  if (pos <= 0) return 0;
  const int cls = WordClassAt(text, CharStartBefore(text, pos, singleByte), singleByte);
  // StopsWordSkip is not asked here, so tabs and spaces before the caret are crossed as one run.
  while (pos > 0) {
    const int start = CharStartBefore(text, pos, singleByte);
    if (WordClassAt(text, start, singleByte) != cls) break;
    pos = start;
  }
  return pos;
}

// ---- the key map

TKeyAction KeyActionFor(WORD key, TShiftState shift) {
  const bool ctrl = HasCtrl(shift);
  switch (key) {
  case VK_LEFT:
    return ctrl ? TKeyAction::WordLeft : TKeyAction::CharLeft;
  case VK_RIGHT:
    return ctrl ? TKeyAction::WordRight : TKeyAction::CharRight;
  case VK_UP:
    return TKeyAction::RowUp;
  case VK_DOWN:
    return TKeyAction::RowDown;
  case VK_HOME:
    return ctrl ? TKeyAction::TextHome : TKeyAction::RowHome;
  case VK_END:
    return ctrl ? TKeyAction::TextEnd : TKeyAction::RowEnd;
  case VK_PRIOR:
    return TKeyAction::PageUp;
  case VK_NEXT:
    return TKeyAction::PageDown;
  case VK_OEM_COMMA:
    return ctrl ? TKeyAction::RowHome : TKeyAction::None;
  case VK_OEM_PERIOD:
    return ctrl ? TKeyAction::RowEnd : TKeyAction::None;
  case VK_BACK:
    return ctrl ? TKeyAction::DeleteWordBack : TKeyAction::DeleteBack;
  case VK_DELETE:
    // Ctrl is tested before Shift, so Ctrl+Shift+Delete deletes a word and does not cut.
    if (ctrl) return TKeyAction::DeleteWordAfter;
    return HasShift(shift) ? TKeyAction::Cut : TKeyAction::DeleteChar;
  case VK_INSERT:
    if (ctrl) return TKeyAction::Copy;
    return HasShift(shift) ? TKeyAction::Paste : TKeyAction::ToggleInsert;
  case VK_A:
    return ctrl ? TKeyAction::SelectAll : TKeyAction::None;
  case VK_C:
    return ctrl ? TKeyAction::Copy : TKeyAction::None;
  case VK_V:
    return ctrl ? TKeyAction::Paste : TKeyAction::None;
  case VK_X:
    return ctrl ? TKeyAction::Cut : TKeyAction::None;
  case VK_Z:
    return ctrl ? TKeyAction::Undo : TKeyAction::None;
  case VK_TAB:
    return TKeyAction::InsertTab;
  case VK_RETURN:
    return TKeyAction::NewLine;
  case VK_ESCAPE:
    return TKeyAction::ClearHit;
  case VK_CONVERT:
    return TKeyAction::ReConvert;
  default:
    return TKeyAction::None;
  }
}

// An action not listed here counts as harmless to the text, so a new editing action must be added.
bool IsEditAction(TKeyAction action) {
  switch (action) {
  case TKeyAction::DeleteBack:
  case TKeyAction::DeleteWordBack:
  case TKeyAction::DeleteChar:
  case TKeyAction::DeleteWordAfter:
  case TKeyAction::Cut:
  case TKeyAction::Paste:
  case TKeyAction::ToggleInsert:
  case TKeyAction::Undo:
  case TKeyAction::InsertTab:
  case TKeyAction::NewLine:
  case TKeyAction::ReConvert:
    return true;
  default:
    return false;
  }
}

bool IsCaretMove(TKeyAction action) {
  // Relies on the order of TKeyAction: an enumerator placed between CharLeft and PageDown becomes
  // a caret move.
  return action >= TKeyAction::CharLeft && action <= TKeyAction::PageDown;
}

bool KeyBringsCaretIntoView(WORD key, TKeyAction action) {
  if (key == VK_MENU || key == VK_CONVERT || key == VK_NONCONVERT) return true;
  return action != TKeyAction::None && action != TKeyAction::SelectAll;
}

bool IsTypedByte(unsigned code, TShiftState shift) {
  if (HasCtrl(shift)) return false;
  // The ranges leave out 0x81-0x9F and 0xE0-0xFC, the Shift-JIS lead bytes, so half of a
  // double-byte character is not taken as typed.
  return (code >= 0x20 && code <= 0x7E) || (code >= 0xA0 && code <= 0xDF);
}

// ---- painting

bool IsQuoteLine(std::string_view firstRow, std::string_view inyo, bool singleByte) {
  if (firstRow.empty()) return false;
  const std::string_view first = firstRow.substr(0, CharLenAt(firstRow, 0, singleByte));
  // Compare character by character, so that a single byte never matches the
  // trail byte of a double-byte character of the quote marks.
  for (int i = 0; i < static_cast<int>(inyo.size());) {
    const int len = CharLenAt(inyo, i, singleByte);
    if (inyo.substr(i, len) == first) return true;
    i += len;
  }
  return false;
}

int CeilDiv(long long a, long long b) {
  // The sum is made in long long, so int arguments cannot overflow it. 7 by 5 gives 11 / 5 = 2.
  return b <= 0 ? 0 : static_cast<int>((a + b - 1) / b);
}

int ExpandedLength(std::string_view s, int tabCount) {
  // A byte is a column, so a double-byte character takes two. `tabCount` must not be 0, because
  // TabAdvance divides by it.
  int cols = 0;
  for (char c : s)
    cols += c == '\t' ? TabAdvance(cols, tabCount) : 1;
  return cols;
}

std::string ExpandTabs(std::string_view s, int tabCount) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\t')
      out.append(static_cast<std::size_t>(TabAdvance(static_cast<int>(out.size()), tabCount)), ' ');
    else
      out.push_back(c);
  }
  return out;
}

TExpandedRow ExpandTabsForPaint(std::string_view row, int tabCount, int maxTabs) {
  TExpandedRow out;
  tabCount = std::clamp(tabCount, 1, 8);
  out.text.reserve(row.size() + 16);
  out.offsetOf.reserve(row.size() + 1);
  for (char c : row) {
    // With tabs of 4, "a\tb" gives offsets 0, 1, 4, 5 and a tab start at 1; the last offset,
    // pushed after the loop, maps the row's end.
    out.offsetOf.push_back(static_cast<int>(out.text.size()));
    if (c != '\t') {
      out.text.push_back(c);
      continue;
    }
    // `maxTabs` limits the noted starts only; later tabs are still expanded.
    if (static_cast<int>(out.tabStarts.size()) < maxTabs)
      out.tabStarts.push_back(static_cast<int>(out.text.size()));
    out.text.append(
        static_cast<std::size_t>(TabAdvance(static_cast<int>(out.text.size()), tabCount)), ' ');
  }
  out.offsetOf.push_back(static_cast<int>(out.text.size()));
  return out;
}

int StartGutterWidth(const plat::TextMetrics &metrics, int lineNoColumn) {
  return std::min(100, metrics.TextWidth("0") * std::clamp(lineNoColumn, 1, 5)) + 7;
}

int GutterEdgeFor(int edge, int rowCount, const plat::TextMetrics &metrics, int leftMargin,
                  int lineNoColumn) {
  const int need = metrics.TextWidth(std::to_string(rowCount)) + leftMargin + 7;
  while (edge < need)
    edge += 10;
  const double slack = metrics.TextWidth("0") * 1.5;
  const int start = leftMargin + StartGutterWidth(metrics, lineNoColumn);
  // The gutter shrinks only when the row count needs more than the starting width. With 8-pixel
  // digits, margin 4, 3 columns and 1000 rows, need is 43 and start 35: an edge of 31 grows to 51,
  // and one of 71 shrinks to 51.
  if (start < need)
    while (edge > need + slack)
      edge -= 10;
  return edge;
}

// ---- scrolling

int PageMarginRows(int rowsPerPage) {
  return std::max(0, CeilDiv(rowsPerPage, 5));
}

int MaxTopRow(int rowCount, int rowsPerPage) {
  // 100 rows at 20 per page have a margin of 4, so the top row goes up to 83 and the last row can
  // rise clear of the page's bottom.
  return std::max(0, rowCount + PageMarginRows(rowsPerPage) - rowsPerPage - 1);
}

TScrollBarState VertScrollBarFor(int rowCount, int rowsPerPage, int topRow) {
  TScrollBarState s;
  const int maxTop = MaxTopRow(rowCount, rowsPerPage);
  // Keeps the range within 32767 positions: a top limit of 100000 gives unit 4 and max 25000.
  // Rounding `pos` up leaves position 0 to top row 0 alone.
  s.unit = std::max(1, CeilDiv(maxTop, 32767));
  s.max = CeilDiv(maxTop, s.unit);
  s.pos = CeilDiv(std::max(0, topRow), s.unit);
  s.enabled = rowsPerPage < rowCount + PageMarginRows(rowsPerPage) - 1;
  return s;
}

TScrollBarState HorzScrollBarFor(int widest, int areaWidth, int horzStep, int horzOffset) {
  TScrollBarState s;
  s.unit = std::max(1, CeilDiv(widest, 32767));
  s.max = std::max(1, CeilDiv(widest, s.unit) - horzStep);
  s.pos = CeilDiv(std::max(0, horzOffset), s.unit);
  s.enabled = areaWidth < widest + horzStep;
  return s;
}

int LimitVertStep(int step, int topRow, int maxTop) {
  // Returns the distance, not the target. A top row already beyond the limit is pulled back even
  // by step 0: 90 with a limit of 83 gives -7.
  return std::clamp(topRow + step, 0, std::max(0, maxTop)) - topRow;
}

int LimitHorzStep(int step, int offset, int widest, int areaWidth, int horzStep) {
  if (areaWidth >= widest + horzStep) return 0;
  return std::clamp(offset + step, 0, std::max(0, widest - horzStep)) - offset;
}

int AccumulateWheel(int &rest, int delta) {
  if ((delta > 0 && rest < 0) || (delta < 0 && rest > 0)) rest = 0;
  rest += delta;
  // Three deltas of 50 give one notch and leave 30; a following -40 drops that 30 and leaves -40.
  const int notches = rest / 120; // truncates towards zero
  rest -= notches * 120;
  return notches;
}

TAutoScroll AutoScrollFor(int x, int y, const TAutoScrollGeometry &g) {
  // The vertical tests come first, so a point beyond a corner scrolls up or down, not sideways.
  if (y > g.rowsPerPage * g.linePitch + g.topMargin) return TAutoScroll::Down;
  if (y <= g.topMargin) return TAutoScroll::Up;
  if (x >= g.clientWidth) return TAutoScroll::Right;
  if (x <= g.textLeft && g.horzOffset > 0) return TAutoScroll::Left;
  return TAutoScroll::None;
}

// ---- text move

TTextPos AdjustForRemoval(TTextPos start, TTextPos end, TTextPos drop) {
  if (drop <= start) return drop;
  if (drop < end) return start; // inside the removed text
  // With start {2,5} and end {4,3}, a drop at {4,10} lands at {2,12}, as its line's tail now
  // follows start. A drop at {7,1} only moves up two lines, to {5,1}.
  if (drop.line == end.line) return {start.line, start.col + drop.col - end.col};
  return {drop.line - (end.line - start.line), drop.col};
}
