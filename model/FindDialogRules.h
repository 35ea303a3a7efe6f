// The Qt-free rules of the find dialog and of the document window's answers
// to the editor's search events: the multi-line switch with the lines put
// aside while single-line mode is on, the direction after a press, the
// replacement question and its four answers, and the texts of the notices
// and reports. Texts here are UTF-8, as the dialog's fields hold them.
#pragma once

#include <string>
#include <vector>

// The three radio buttons of the find page.
enum class TFindDirection { FromTop, Up, Down };

// The dialog's state that lives as long as the process: the multi-line mode
// and the tails, the lines after the first of each field, put aside while
// single-line mode is on.
struct TFindDialogState {
  bool MultiLineMode = false;
  std::string FindTail;
  std::string ReplaceTail;

  // Switches the mode. On: the tails go back under the fields' first lines.
  // Off: each field keeps its first line, the rest becomes its tail.
  void ToggleMultiLine(std::string &findText, std::string &afterText);
  // A field was edited: its tail is forgotten; true when, in single-line
  // mode, the text holds a line break (pasted), so multi-line mode must go on.
  bool FindTextChanged(const std::string &text);
  bool AfterTextChanged(const std::string &text);
};

// The line break inside the dialog's fields.
inline constexpr char kFieldLineBreak[] = "\n";

// The direction checked after a press of the find button: from the top goes
// on downward; a press that found nothing starts again from the top.
TFindDirection DirectionAfterPress(TFindDirection pressed, bool nothingFound);

// The notice of a search that found nothing (on the window's message strip).
std::string NotFoundNotice(const std::string &findText);
inline constexpr int kNotFoundNoticeTime = 3000;

// The question before one replacement: the replacement quoted, unless it
// holds a line break.
std::string ReplaceQuestion(const std::string &changeText);
const std::vector<std::string> &ReplaceChoices();
// The answers of the editor's replacement event for the 1-based choice.
void ApplyReplaceAnswer(int choice, bool &changeF, bool &kakuninF, bool &abortF);

// The report at the end of a replace run.
std::string ReplaceOutcome(int count, bool nothingFound);
