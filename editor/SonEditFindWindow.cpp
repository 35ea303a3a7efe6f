/*
 * Keeps the bytes a search looks at in one growing buffer, with a list of pieces that maps buffer
 * places back to rows and columns. Start takes the context character and the first logical line,
 * and Fill adds the lines after it. NextLine moves the window's base on to the following line,
 * while Advance and MoveFrom shift the search position inside the first line. SetRange belongs
 * before Start, because each append reads the range's end row and cut. Window offsets count from
 * the base, so those got before NextLine do not fit after it.
 */
#include "editor/SonEditFindWindow.h"

#include "jtext/jconvert.h"

#include <algorithm>

namespace {

bool EndsLine(std::string_view row) {
  return TSonStrings::RowEndsLine(row);
}

} // namespace

void TSonFindWindow::SetRange(int lastRow, int cut) {
  FLastRow = lastRow;
  FCut = std::max(cut, 0);
}

int TSonFindWindow::RangeEnd(const TSonStrings &rows) const {
  const int last = rows.Count() - 1;
  // With no rows this is -1, so the row loops end at once and Start returns false.
  return FLastRow < 0 ? last : std::min(FLastRow, last);
}

void TSonFindWindow::Clear() {
  FBuf.clear();
  FBase = 0;
  FPieces.clear();
  FHead = FLineEndPiece = 0;
  FFrom = FLimit = 0;
  FMarkerAdded = false;
}

// The bytes of a row that lie in the range: the end row loses its cut bytes.
static std::string_view RowBytes(const TSonStrings &rows, int row, int end, int cut) {
  std::string_view bytes = rows.Row(row);
  // The cut is held to the row's size, since remove_suffix is undefined for more bytes than there
  // are.
  if (row == end && cut > 0)
    bytes.remove_suffix(std::min(bytes.size(), static_cast<std::size_t>(cut)));
  return bytes;
}

int TSonFindWindow::AppendLine(const TSonStrings &rows, int col, int row) {
  const int end = RangeEnd(rows);
  for (; row <= end; ++row, col = 0) {
    std::string_view bytes = RowBytes(rows, row, end, FCut);
    // The end row closes its line even when it is soft or has lost its CR LF, so a line's last
    // piece is marked in either case.
    const bool endsLine = row == end || EndsLine(bytes);
    const auto from = std::min(bytes.size(), static_cast<std::size_t>(col));
    FPieces.push_back({static_cast<std::int64_t>(FBuf.size()), row, static_cast<int>(from),
                       static_cast<int>(bytes.size() - from), endsLine});
    FBuf.append(bytes.substr(from));
    if (endsLine) return row + 1;
  }
  return row;
}

void TSonFindWindow::AppendMarkerIfCut() {
  if (FMarkerAdded || FPieces.empty()) return;
  FMarkerAdded = true;
  std::string_view tail =
      std::string_view(FBuf).substr(FBuf.size() - std::min<std::size_t>(FBuf.size(), 2));
  // A window that already ends in the marker does not get a second one.
  if (tail != TSonStrings::EndMarker) FBuf.append(TSonStrings::EndMarker);
}

// Where the character before (col, row) starts, when the position lies
// inside a logical line: in the same row, or at the end of the soft row
// before it. -1 at a line head.
int TSonFindWindow::ContextStart(const TSonStrings &rows, int col, int row, int &ctxRow) const {
  ctxRow = row;
  if (col == 0) {
    if (row == 0 || EndsLine(rows.Row(row - 1))) return -1;
    ctxRow = row - 1;
    col = static_cast<int>(rows.Row(ctxRow).size());
    if (col == 0) return -1;
  }
  std::string_view bytes = rows.Row(ctxRow);
  // A trail byte means a two-byte character: with col 5 and a trail byte at 4, the context starts
  // at 3.
  const bool trail = ByteKindAt(bytes, col - 1, FSingleByte) == bkTrail;
  return trail && col >= 2 ? col - 2 : col - 1;
}

bool TSonFindWindow::Start(const TSonStrings &rows, int col, int row, std::size_t minLength,
                           std::int64_t offset) {
  Clear();
  const int end = RangeEnd(rows);
  row = std::max(row, 0);
  col = std::max(col, 0);
  // Positions past a row's text (or at a soft row's end) belong to the next row.
  while (row <= end) {
    std::string_view bytes = RowBytes(rows, row, end, FCut);
    // A cut end row has no terminator to set apart, so its remaining bytes all count as text.
    const bool hard = EndsLine(bytes) && !(row == end && FCut > 0);
    const auto textLen = static_cast<int>(bytes.size()) - (hard ? 2 : 0);
    // A soft row of 80 bytes passes col 80 on to the next row, but a hard row with 10 text bytes
    // keeps col 10, its line end, and passes on col 11.
    if (col < textLen || (hard && col == textLen) || (row == end && col == textLen)) break;
    offset += static_cast<std::int64_t>(bytes.size()) - col;
    ++row;
    col = 0;
  }
  if (row > end) return false;

  int ctxRow = row;
  const int ctx = ContextStart(rows, col, row, ctxRow);
  if (ctx >= 0) {
    std::string_view bytes = rows.Row(ctxRow);
    const int ctxEnd = ctxRow == row ? col : static_cast<int>(bytes.size());
    FBuf.append(
        bytes.substr(static_cast<std::size_t>(ctx), static_cast<std::size_t>(ctxEnd - ctx)));
  }
  // The context, if there is one, lies before From, so a hit cannot start in it.
  FFrom = static_cast<int>(FBuf.size());
  FTextFrom = offset;
  FFirstRow = row;
  FAppendRow = AppendLine(rows, col, row);
  FLineEndPiece = FPieces.size();
  FLimit = static_cast<int>(FBuf.size());
  FNextLineRow = FAppendRow;
  Fill(rows, minLength);
  return true;
}

void TSonFindWindow::Fill(const TSonStrings &rows, std::size_t minLength) {
  const int end = RangeEnd(rows);
  bool haveNext = FPieces.size() > FLineEndPiece;
  while (FAppendRow <= end &&
         (!haveNext || FBuf.size() - static_cast<std::size_t>(FBase + FFrom) < minLength)) {
    FAppendRow = AppendLine(rows, 0, FAppendRow);
    haveNext = true;
  }
  if (FAppendRow > end) AppendMarkerIfCut();
}

// Drops the bytes and pieces passed, once they are the larger part: each
// byte and piece is moved a bounded number of times over a whole search.
void TSonFindWindow::Compact() {
  if (FBase >= (1 << 16) && static_cast<std::size_t>(FBase) >= FBuf.size() / 2) {
    FBuf.erase(0, static_cast<std::size_t>(FBase));
    // Piece offsets count from the buffer's start and must shrink with it; passed pieces are left
    // out.
    for (std::size_t i = FHead; i < FPieces.size(); ++i)
      FPieces[i].BufOffset -= FBase;
    FBase = 0;
  }
  if (FHead >= 1024 && FHead >= FPieces.size() / 2) {
    FPieces.erase(FPieces.begin(), FPieces.begin() + static_cast<std::ptrdiff_t>(FHead));
    FLineEndPiece -= FHead;
    FHead = 0;
  }
}

bool TSonFindWindow::NextLine(const TSonStrings &rows, std::size_t minLength) {
  if (FNextLineRow > RangeEnd(rows) || FLineEndPiece >= FPieces.size()) return false;
  // Uses the old limits, so it must come before they change: text offset 100 at From 3 with Limit
  // 15 gives 112 for the next line.
  FTextFrom += FLimit - FFrom;
  FBase = FPieces[FLineEndPiece].BufOffset;
  FHead = FLineEndPiece;
  Compact();
  FFrom = 0;
  FFirstRow = FPieces[FHead].Row;
  std::size_t i = FHead;
  while (i < FPieces.size() && !FPieces[i].EndsLine)
    ++i;
  FLineEndPiece = std::min(i + 1, FPieces.size());
  const Piece &last = FPieces[FLineEndPiece - 1];
  FLimit = static_cast<int>(last.BufOffset + last.Length - FBase);
  FNextLineRow = last.Row + 1;
  Fill(rows, minLength);
  return true;
}

void TSonFindWindow::Advance(const TSonStrings &rows, int from, std::size_t minLength) {
  FTextFrom += from - FFrom;
  FFrom = from;
  Fill(rows, minLength);
}

void TSonFindWindow::MoveFrom(int from) {
  FTextFrom += from - FFrom;
  FFrom = from;
}

void TSonFindWindow::Patch(int at, std::string_view bytes) {
  // The length stays the same, so piece offsets and limits still hold.
  FBuf.replace(static_cast<std::size_t>(FBase + at), bytes.size(), bytes);
}

void TSonFindWindow::PosAt(int offset, int &col, int &row) const {
  if (FHead >= FPieces.size()) {
    col = row = 0;
    return;
  }
  const std::int64_t at = FBase + offset;
  const auto head = FPieces.begin() + static_cast<std::ptrdiff_t>(FHead);
  // Finds the last piece starting at or before the offset: with pieces at 0 and 80, offset 80 is
  // column 0 of the second.
  auto it = std::upper_bound(head, FPieces.end(), at,
                             [](std::int64_t v, const Piece &p) { return v < p.BufOffset; });
  if (it != head) --it;
  // An offset inside the added marker is held to the end of the last piece.
  const std::int64_t into = std::clamp<std::int64_t>(at - it->BufOffset, 0, it->Length);
  row = it->Row;
  col = it->Col + static_cast<int>(into);
}
