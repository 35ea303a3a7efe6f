/*
 * Edits a list of pairs held in a page state, where fields, list and selected index change
 * together. Adding and replacing read the fields and then empty them, and picking fills them from
 * an entry. Moves go through one rotation helper that also updates the selected index.
 */
#include "model/KakomiPairEdit.h"

#include "conf/KakomiPairs.h"

#include <algorithm>

namespace {

// A 0x20 byte is never part of a double-byte character (trail bytes start
// at 0x40), so every one of them is a space.
std::string WithoutSpaces(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

bool HasSelection(const TKakomiPage &page) {
  return page.Selected >= 0 && page.Selected < static_cast<int>(page.List.size());
}

// Moves entry `from` to `to`, keeping the order of the others, and selects it.
void MoveEntry(TKakomiPage &page, int from, int to) {
  auto first = page.List.begin();
  // Each rotation shifts only the entries between the two places: in A B C D, moving 3 to 1 gives
  // A D B C, and moving 1 to 3 gives A C D B.
  if (from > to)
    std::rotate(first + to, first + from, first + from + 1);
  else
    std::rotate(first + from, first + from + 1, first + to + 1);
  page.Selected = to;
}

void EmptyFields(TKakomiPage &page) {
  page.Left.clear();
  page.Right.clear();
}

} // namespace

std::string KakomiAdd(TKakomiPage &page) {
  // Spaces go before the test, so a field of spaces counts as empty here, and the joining space is
  // the only one in the entry.
  std::string left = WithoutSpaces(page.Left);
  std::string right = WithoutSpaces(page.Right);
  if (left.empty() || right.empty()) return KakomiBothSidesText;
  page.List.insert(page.List.begin(), left + " " + right);
  // The insertion at the front moves every entry down by one, so the index follows its entry.
  if (page.Selected >= 0) ++page.Selected;
  EmptyFields(page);
  return {};
}

std::string KakomiReplace(TKakomiPage &page) {
  if (page.Left.empty() || page.Right.empty()) return KakomiBothSidesText;
  if (HasSelection(page))
    page.List[page.Selected] = WithoutSpaces(page.Left) + " " + WithoutSpaces(page.Right);
  EmptyFields(page);
  return {};
}

void KakomiDelete(TKakomiPage &page) {
  if (!HasSelection(page)) return;
  page.List.erase(page.List.begin() + page.Selected);
  page.Selected = -1;
}

void KakomiUp(TKakomiPage &page) {
  if (HasSelection(page) && page.Selected > 0) MoveEntry(page, page.Selected, page.Selected - 1);
}

void KakomiDown(TKakomiPage &page) {
  if (HasSelection(page) && page.Selected + 1 < static_cast<int>(page.List.size()))
    MoveEntry(page, page.Selected, page.Selected + 1);
}

void KakomiTop(TKakomiPage &page) {
  if (HasSelection(page) && page.Selected > 0) MoveEntry(page, page.Selected, 0);
}

void KakomiPick(TKakomiPage &page, int index) {
  // The index is separate from Selected, which stays as it is; a later replace writes to the
  // selected entry.
  if (index < 0 || index >= static_cast<int>(page.List.size())) return;
  page.Left = TKakomiPairs::LeftPart(page.List[index]);
  page.Right = TKakomiPairs::RightPart(page.List[index]);
}

void KakomiAge(std::vector<std::string> &pairs, int accepted, bool learning) {
  // Entry 0 is already at the top, so it is left out along with the invalid indexes.
  if (!learning || accepted <= 0 || accepted >= static_cast<int>(pairs.size())) return;
  std::rotate(pairs.begin(), pairs.begin() + accepted, pairs.begin() + accepted + 1);
}
