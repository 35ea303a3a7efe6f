/*
 * Keeps the find dialog's fields consistent across its two modes and turns search and replace
 * results into directions, flags and messages. Leaving multi-line mode splits each field into a
 * first line and a tail, and returning joins them again. An edit in between drops that field's
 * tail, so old lines never come back under new text.
 */
#include "model/FindDialogRules.h"

namespace {

bool HasLineBreak(const std::string &s) {
  return s.find('\n') != std::string::npos || s.find('\r') != std::string::npos;
}

// The text before the first line break, and the text after it.
void SplitFirstLine(const std::string &text, std::string &first, std::string &rest) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string::npos) {
    first = text;
    rest.clear();
    return;
  }
  // CR LF counts as one break, so "a\r\nb" gives "a" and "b", not a tail starting with LF.
  const std::size_t after = text.compare(at, 2, "\r\n") == 0 ? at + 2 : at + 1;
  first = text.substr(0, at);
  rest = text.substr(after);
}

void JoinTail(std::string &text, std::string &tail) {
  if (!tail.empty()) text += kFieldLineBreak + tail;
  tail.clear();
}

} // namespace

void TFindDialogState::ToggleMultiLine(std::string &findText, std::string &afterText) {
  MultiLineMode = !MultiLineMode;
  if (MultiLineMode) {
    JoinTail(findText, FindTail);
    JoinTail(afterText, ReplaceTail);
  } else {
    // The temporary copy is needed because findText is also the output: assigning the first line
    // would shorten the source before the tail is read from it.
    SplitFirstLine(std::string(findText), findText, FindTail);
    SplitFirstLine(std::string(afterText), afterText, ReplaceTail);
  }
}

bool TFindDialogState::FindTextChanged(const std::string &text) {
  FindTail.clear();
  return !MultiLineMode && HasLineBreak(text);
}

bool TFindDialogState::AfterTextChanged(const std::string &text) {
  ReplaceTail.clear();
  return !MultiLineMode && HasLineBreak(text);
}

TFindDirection DirectionAfterPress(TFindDirection pressed, bool nothingFound) {
  if (nothingFound) return TFindDirection::FromTop;
  return pressed == TFindDirection::FromTop ? TFindDirection::Down : pressed;
}

std::string NotFoundNotice(const std::string &findText) {
  return "検索結果：「" + findText + "」が見つかりませんでした";
}

std::string ReplaceQuestion(const std::string &changeText) {
  if (HasLineBreak(changeText)) return "置換しますか？";
  return "\"" + changeText + "\"に置換しますか？";
}

const std::vector<std::string> &ReplaceChoices() {
  static const std::vector<std::string> choices = {"置換する", "置換しない", "以降全て置換する",
                                                   "以降全て置換しない"};
  return choices;
}

// Choices follow the order of ReplaceChoices, counted from 1. One flag is set per call and the
// other two keep the caller's values; choice 1, like any number outside 2 to 4, sets changeF.
void ApplyReplaceAnswer(int choice, bool &changeF, bool &kakuninF, bool &abortF) {
  switch (choice) {
  case 2:
    changeF = false;
    break;
  case 3:
    kakuninF = false;
    break;
  case 4:
    abortF = true;
    break;
  default:
    changeF = true;
    break;
  }
}

std::string ReplaceOutcome(int count, bool nothingFound) {
  // A count of 0 has two reports: no match at all, or matches that were all left unreplaced.
  if (count >= 1) return std::to_string(count) + "ヶ所置換しました";
  return nothingFound ? "置換文字列が見つかりませんでした" : "置換は行われませんでした";
}
