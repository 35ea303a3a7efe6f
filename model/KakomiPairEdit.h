// The operations of the settings page that edits the enclosure pairs, and
// the pick list's learning, as plain functions on a list of entries. An entry
// is a Shift-JIS byte string: left part, one half-width space, right part
// (TKakomiPairs::LeftPart and RightPart). The page's widgets only show a
// TKakomiPage and call these.
#pragma once

#include <string>
#include <vector>

// Told when "追加" or "置換" finds a field empty.
inline constexpr char KakomiBothSidesText[] = "両側の文字列を入力して下さい";

// What the page shows: the list, the selected entry (-1 for none) and the
// fields "左" (Left) and "右" (Right), all Shift-JIS.
struct TKakomiPage {
  std::vector<std::string> List;
  int Selected = -1;
  std::string Left;
  std::string Right;
};

// Each returns the text to Tell the user, or an empty string.

// "追加": both fields without their spaces become a new first entry and the
// fields are emptied; the selected entry stays selected.
std::string KakomiAdd(TKakomiPage &page);
// "置換": the selected entry becomes the fields without their spaces (the
// list stays as it is without a selection) and the fields are emptied. A
// field is empty only when it has no byte at all: a field of spaces passes
// and gives an empty part.
std::string KakomiReplace(TKakomiPage &page);
// "削除": removes the selected entry; nothing is selected afterwards.
void KakomiDelete(TKakomiPage &page);
// "↑", "↓", "最上": move the selected entry one place up, one place down, or
// to the top; it stays selected.
void KakomiUp(TKakomiPage &page);
void KakomiDown(TKakomiPage &page);
void KakomiTop(TKakomiPage &page);
// A double click on entry `index`: its parts go into the fields.
void KakomiPick(TKakomiPage &page, int index);

// Learning: with `learning` (the setting KakomiAge) on, the accepted entry
// moves to the top of the list; an index out of range changes nothing.
void KakomiAge(std::vector<std::string> &pairs, int accepted, bool learning);
