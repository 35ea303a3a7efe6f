// Expansion of a template for inserting it into a document or putting it on
// the clipboard. A template that is not plain may hold the variables below;
// a plain one is used as it stands.
//
//   $YY; $MM; $DD;        the date, plain decimal without leading zeros
//   $HOR; $MIN;           the time of day, 24-hour clock
//   $HOR12;               the hour on a 12-hour clock: 0 to 11 (0 at noon)
//   $AMPM_J; $AMPM_E;     午前 / 午後, AM / PM
//   $CLIP; $SEL;          the clipboard's text, the selected text
//   $CUR;                 nothing; the first one marks where the caret ends
//   $;                    a literal "$"
//
// The clock and the clipboard are handed in, so that the caller decides
// where they come from (and tests fix them).
#pragma once

#include "model/Templates.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The local date and time, read once per expansion.
struct TemplateClock {
  int Year = 2000;
  int Month = 1; // 1 to 12
  int Day = 1;   // 1 to 31
  int Hour = 0;  // 0 to 23
  int Minute = 0;
};

// The local clock now.
TemplateClock LocalTemplateClock();

// What the editor is to do with an expanded template: replace its selection
// (or insert at the caret) with Text, then, when TakeFocus, take the focus
// and put the caret CaretBack bytes before the end of the inserted text.
// With AfterSelection (a plain template) the selected text stays and Text
// goes right after it, which leaves the same text as replacing the
// selection with itself followed by Text, without taking it out and putting
// it back.
struct TemplateInsertion {
  std::string Text;
  std::size_t CaretBack = 0;
  bool TakeFocus = false;
  bool AfterSelection = false;
};

// Whether the expansion of `tmpl` reads the selection or the clipboard, so
// that a caller reads them (a large selection is costly) only when needed.
bool TemplateReadsSelection(const TTagData &tmpl);
bool TemplateReadsClipboard(const TTagData &tmpl);

// `selection` is the editor's selected text (empty for none), `clipboard`
// the clipboard's text (nullopt when it holds none).
TemplateInsertion ExpandForInsert(const TTagData &tmpl, std::string_view selection,
                                  const std::optional<std::string> &clipboard,
                                  const TemplateClock &clock);

// The text to put on the clipboard, or nullopt when the clipboard is to be
// left as it is (the template expands to nothing).
std::optional<std::string> ExpandForClipboard(const TTagData &tmpl, std::string_view selection,
                                              const std::optional<std::string> &clipboard,
                                              const TemplateClock &clock);

// The variable chooser of the template dialog: entry 0 is the resting entry
// "変数の挿入", which inserts nothing. Labels and texts are Shift-JIS.
struct TemplateVariableEntry {
  std::string Label;
  std::string Inserted;
};
const std::vector<TemplateVariableEntry> &TemplateVariableEntries();
