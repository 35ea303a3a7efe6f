// The commands of the submenu "選択範囲の文字列変換(&S)": a character
// transform applied to MainEdit's selection.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class TMain;
class ZIvoVodu;

using TCharTransform = std::string (*)(std::string_view text);

// Replaces the selection of `edit` by its transformed text as one undo step
// and selects the result. Without a selection, or when the transform changes
// nothing, the text, the history and the modified flag stay as they are.
void TransformSelection(ZIvoVodu &edit, TCharTransform transform);

// A command-table action running `transform` on MainEdit's selection.
std::function<void(TMain &)> Transforming(TCharTransform transform);
