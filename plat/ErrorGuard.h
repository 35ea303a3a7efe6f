// The one guard for work that must not let an exception out: event handlers
// (under Qt an escaping exception ends the process), the start of the
// program, a request from a later launch. The caller decides where the text
// goes (a message box, the core window's Tell, the standard error stream).
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace plat {

// The text reported for a raised object that is not a std::exception.
inline constexpr char UnexpectedErrorText[] = "予期しないエラーが発生しました";

// Runs `work`; whatever it raises is passed to `report` as a text (its
// what(), or UnexpectedErrorText) instead of going further. Returns true
// when the work ended normally.
template <class Work, class Report> bool RunReporting(Work &&work, Report &&report) {
  std::string text;
  try {
    std::forward<Work>(work)();
    return true;
  } catch (const std::exception &e) {
    text = e.what();
  } catch (...) {
    text = UnexpectedErrorText;
  }
  report(text);
  return false;
}

} // namespace plat
