#pragma once
// The one road of every modal question and report of the program: the message
// strip's Ask and Tell, the start-up questions, the editor control's internal
// error boxes ("Error:OC00x") and any other box that waits for the user.
// Callers never open such a box themselves; they call TDialogSeam::Ask or
// TDialogSeam::Tell and pass the dialog that would show it (the presenter).
//
// Who answers, in this order:
//  1. An answerer installed in-process (tests: TScopedAnswerer with
//     TScriptedAnswers). The presenter is not called.
//  2. When the environment variable TORVEL_ANSWERS names a file, the next
//     line of that file. The file is read again at every question and the
//     process takes line 1 for its first question, line 2 for its second and
//     so on, so a test may append answers while the program runs. A line
//     holds a 1-based choice number, optionally followed by blanks and a
//     comment ("2  # EUC-JP"). A report (Tell) consumes one line too,
//     whatever it holds. A line that is not a number within the choices, a
//     missing or unreadable file, or answers that have run out give the
//     question's default; the log says which. No dialog is ever shown while
//     TORVEL_ANSWERS is set, so end-to-end tests never wait for a person.
//  3. Otherwise the presenter, or for a plain box without one a standard
//     message box (one button per choice, the default one preselected).
//
// The log: when TORVEL_QUESTION_LOG names a file, every question and report
// appends one line to it (opened in append mode, written and closed at once,
// so another process can read it while the program runs):
//   ask<TAB>caption<TAB>text<TAB>choice 1|choice 2|...<TAB>default=D<TAB>answer=A<TAB>how
//   tell<TAB>caption<TAB>text<TAB><TAB>default=1<TAB>answer=1<TAB>how
// In text, choices and caption a backslash is written "\\", CR "\r", LF "\n",
// TAB "\t" and, in choices, "|" as "\|". `how` is one of: "answerer" (an
// in-process answerer), "scripted" (a line of TORVEL_ANSWERS), "default:
// answers ran out", "default: bad answer line N", "default: answers file
// unreadable", "default: bad answer" (an answerer gave a number outside the
// choices), "user" (a dialog was shown).
//
// Texts are UTF-8. Ask returns a 1-based choice within 1..number of choices;
// Tell always counts as choice 1.
//
// Use:
//   the program's questions and reports     TwfInfoCore::Ask / Tell of the core
//                                           window's strip (they come here with
//                                           the strip's own dialog as presenter)
//   a plain box (internal "Error:OC001",    TDialogSeam::Tell("Error:OC001");
//   start-up questions)                     TDialogSeam::Ask(text, {"はい", "いいえ"}, 1);
//   an exception caught in a handler        TDialogSeam::ReportException(e.what());
//   a test                                  TScriptedAnswers a({2}); TScopedAnswerer s(a);

#include "plat/ErrorGuard.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct TSeamQuestion {
  std::string Caption;              // title of the box; empty: the program's name
  std::string Text;                 // the message, lines separated by "\r\n" or "\n"
  std::vector<std::string> Choices; // empty for a report
  int DefaultIndex = 1;             // 1-based; already within the choices

  bool IsReport() const { return Choices.empty(); }
};

// Answers questions without a person (tests and scripted runs).
class TDialogAnswerer {
public:
  virtual ~TDialogAnswerer() = default;
  // The 1-based choice; the value is ignored for a report.
  virtual int Answer(const TSeamQuestion &question) = 0;
};

class TDialogSeam {
public:
  // Shows the question to the user and returns the 1-based choice.
  using Presenter = std::function<int(const TSeamQuestion &)>;

  // DefaultIndex below 1 or above the number of choices becomes 1.
  static int Ask(const std::string &text, const std::vector<std::string> &choices, int defaultIndex,
                 const std::string &caption = {}, const Presenter &present = {});
  static void Tell(const std::string &text, const std::string &caption = {},
                   const Presenter &present = {});
  // The common road of both; `question` must already be normalised.
  static int Put(const TSeamQuestion &question, const Presenter &present);

  // The program's standard error box for an exception caught in an event
  // handler: the text goes to standard error and is shown as a report.
  static void ReportException(const std::string &what);

  // Installs an in-process answerer (nullptr: none) and returns the previous one.
  static TDialogAnswerer *SetAnswerer(TDialogAnswerer *answerer);

  // One log line, without its line break (see above).
  static std::string LogLine(const TSeamQuestion &question, int answer, const std::string &how);
};

// Runs an event handler's work; whatever it raises is shown in a message box
// instead of leaving the handler.
template <class Work> void RunShowingErrors(Work &&work) {
  plat::RunReporting(std::forward<Work>(work), TDialogSeam::ReportException);
}

// Answers from a list given in advance and keeps every question it saw.
// When the list runs out it answers with each question's default.
class TScriptedAnswers : public TDialogAnswerer {
public:
  explicit TScriptedAnswers(std::vector<int> answers = {}) : FAnswers(std::move(answers)) {}
  void Push(int answer) { FAnswers.push_back(answer); }
  int Answer(const TSeamQuestion &question) override;

  const std::vector<TSeamQuestion> &Asked() const { return FAsked; }
  std::size_t Left() const { return FAnswers.size() - FNext; }

private:
  std::vector<int> FAnswers;
  std::size_t FNext = 0;
  std::vector<TSeamQuestion> FAsked;
};

// Installs an answerer for the lifetime of the object, then restores the previous one.
class TScopedAnswerer {
public:
  explicit TScopedAnswerer(TDialogAnswerer &answerer)
      : FPrevious(TDialogSeam::SetAnswerer(&answerer)) {}
  ~TScopedAnswerer() { TDialogSeam::SetAnswerer(FPrevious); }
  TScopedAnswerer(const TScopedAnswerer &) = delete;
  TScopedAnswerer &operator=(const TScopedAnswerer &) = delete;

private:
  TDialogAnswerer *FPrevious;
};
