// The status-bar texts of the enclosure function (panel 1 of a document
// window).
#pragma once

// While the editor has the focus and no other hint is up, and again when the
// pick list closes.
inline constexpr char ShiftHintText[] = "Shiftキーを連続で２回押すと囲み挿入機能が表示されます";
// While the pick list is open.
inline constexpr char KakomiPickHint[] = "Enterキーで決定/BackSpaceキーでキャンセル";
