// Editor engine: any text and any sequence of edits, undos, redos and
// re-wraps keeps the rows, the line index and the caret consistent.
#include "editor/SonEdit.h"
#include "jtext/jconvert.h"
#include "tests/editor/FakeHost.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Aborts with the failed condition's line, for the fuzzer to report.
#define Check(cond)                                                                                \
  do {                                                                                             \
    if (!(cond)) {                                                                                 \
      std::fprintf(stderr, "editor_fuzz: check failed at line %d: %s\n", __LINE__, #cond);         \
      std::abort();                                                                                \
    }                                                                                              \
  } while (false)

// Cross-checks the line index against the rows themselves: the count, then each row's length and
// line-end flag. A mismatch aborts at once, so calling this after every operation ties a failure
// to the step that caused it.
void CheckEngine(const ZIvoVodu &ed) {
  const int n = ed.RowCount();
  Check(n >= 1);
  Check(ed.LineIndex().Count() == n);
  for (int r = 0; r < n; ++r) {
    const std::string_view row = ed.Lines().Row(r);
    Check(ed.LineIndex().Length(r) == row.size());
    Check(ed.LineIndex().EndsLine(r) == TSonStrings::RowEndsLine(row));
    // Under word wrap a row may be empty only if it ends a line, and ending a line takes bytes, so
    // no row may be empty at all.
    if (ed.WordWrap() && !TSonStrings::RowEndsLine(row)) Check(!row.empty());
  }
  const std::string_view last = ed.Lines().Row(n - 1);
  // The size test must come first, as it keeps the index from wrapping around on a short row.
  Check(last.size() >= 2 && last[last.size() - 2] == '\0');
  const int cr = ed.CaretRow(), cc = ed.CaretCol();
  // The column may equal the text length, which puts the caret just behind the last character.
  Check(cr >= 0 && cr < n && cc >= 0 && cc <= ed.TextLength(cr));
}

} // namespace

// Byte 0 gives the width and wrap flags, byte 1 the tab count and column, byte 2 the wanted text
// length. The text follows, then pairs of operation and argument; an odd byte left at the end is
// ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size < 3) return 0;
  FakeHost host;
  ZIvoVodu ed(host);
  ed.SetClientSize(10 + 8 * (12 + data[0] % 20), 200);
  ed.SetAutoWrap(data[0] & 0x80);
  ed.SetTabCount(1 + data[1] % 8);
  ed.SetColumn(10 + data[1] / 16);
  ed.SetWordWrap(data[0] & 0x40);
  const std::size_t textLen = std::min<std::size_t>(size - 2, data[2]);
  // The second bound keeps the copy inside the input: with size 5 and data[2] 200, textLen is 3
  // but only 2 bytes are left.
  const std::string text(reinterpret_cast<const char *>(data + 3), std::min(textLen, size - 3));
  ed.SetText(text);
  CheckEngine(ed);
  // Read back from the editor, so that the last check compares two GetText results and not the raw
  // input.
  const std::string original = ed.GetText();
  for (std::size_t i = 3 + text.size(); i + 1 < size; i += 2) {
    const std::uint8_t op = data[i], arg = data[i + 1];
    // An argument of 130 asks for column 10 of row 3, modulo the row count. CheckEngine has
    // already shown that count to be nonzero.
    ed.MoveCaretTo(arg % 40, (arg / 40) % ed.RowCount(), 0);
    switch (op % 14) {
    case 0:
      // Gives 0x20 to 0x7E, so no control bytes are typed here.
      ed.TypeText(std::string(1, static_cast<char>(0x20 + arg % 0x5F)));
      break;
    case 1:
      ed.TypeText("\x88\x9F");
      break;
    case 2:
      ed.SetInsertMode(!ed.InsertMode());
      break;
    case 3:
      ed.KeyEnter();
      break;
    case 4:
      ed.KeyTab();
      break;
    case 5:
      ed.KeyDelete();
      break;
    case 6:
      ed.KeyBackSpace();
      break;
    case 7:
      // Runs from -10 to 10, so selections go both ways and can be empty.
      ed.SelectChars(static_cast<int>(arg % 21) - 10);
      break;
    case 8:
      ed.DeleteWordRight();
      break;
    case 9:
      ed.DeleteWordLeft();
      break;
    case 10:
      ed.Undo();
      break;
    case 11:
      ed.Redo();
      break;
    case 12:
      ed.SetSelText(arg & 1 ? "x\r\ny" : "\x82\xA0");
      break;
    case 13:
      if (arg & 1)
        ed.SetWordWrap(!ed.WordWrap());
      else
        ed.SetColumn(10 + arg % 30);
      break;
    }
    CheckEngine(ed);
  }
  ed.SetUndoBuf(ed.UndoBuf());
  while (ed.History().CanUndo())
    ed.Undo();
  // A truncated history can no longer lead back to the first text, so only a complete one is
  // compared.
  if (!ed.History().Truncated()) Check(ed.GetText() == original);
  return 0;
}
