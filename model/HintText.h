// The hint text shown in a document window's status bar: the long form of a
// control's or menu item's hint, with the markers "$CT" and "$ST" standing
// for the clipboard text and the selected text. Qt-free.
#pragma once

#include <string>
#include <string_view>

// The longest clipboard or selected text (in Shift-JIS bytes) that is quoted
// into a hint; a longer one would not fit the status bar.
inline constexpr std::size_t MaxHintQuoteBytes = 69;

// The text after the first "|", or the whole hint when it has none.
std::string LongHint(std::string_view hint);

// A Shift-JIS text of 1 to MaxHintQuoteBytes bytes as UTF-8 between "「" and
// "」"; empty for an empty or longer text.
std::string HintQuote(std::string_view sjis);

// The long form of `hint` (UTF-8) with every "$CT" replaced by the quoted
// clipboard text and every "$ST" by the quoted selection (both Shift-JIS).
// Markers are looked for in the hint only: a quoted text that itself holds
// "$ST" or "$CT" is shown as it stands.
std::string SubstituteHintText(std::string_view hint, std::string_view clipboardSjis,
                               std::string_view selectionSjis);
