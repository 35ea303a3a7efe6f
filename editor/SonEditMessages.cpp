// The window messages the editor engine answers (Perform): edit-control
// messages in (row, byte column) positions, clipboard, keyboard, mouse wheel,
// scroll, size, focus and input-method messages, and the two registered
// caret messages.

#include "editor/SonEditMessages.h"

#include "editor/SonEdit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

namespace {

// The value is an address in this process. Zero becomes a null pointer, which EM_GETSEL tests
// before it writes.
std::int32_t *AsInt32(WPARAM p) {
  return reinterpret_cast<std::int32_t *>(p);
}

// Bytes of a row up to its first zero byte (a CR LF included, the
// end-of-text marker not).
std::size_t LengthToZero(std::string_view row) {
  // A line row "ab\r\n" gives 4, while a last row "ab" followed by two zero bytes gives 2.
  const std::size_t zero = row.find('\0');
  return zero == std::string::npos ? row.size() : zero;
}

LRESULT Dispatch(ZIvoVodu &ed, UINT msg, WPARAM wParam, LPARAM lParam);
// WM_GETTEXT: at most size - 1 bytes up to the first zero byte, then a zero.
LRESULT CopyTextTo(const ZIvoVodu &ed, WPARAM size, LPARAM buffer);
// EM_GETLINE: the buffer's first 16-bit word holds its size.
LRESULT CopyLineTo(const ZIvoVodu &ed, std::intptr_t row, LPARAM buffer);

} // namespace

LPARAM PackCaretPos(int col, int row) {
  // MAKELONG keeps 16 bits of each part, so without the clamps column 65536 would come out as 0.
  // Stopping the row at 32767 leaves the sign bit clear. Column 3, row 2 packs to 0x00020003.
  return MAKELONG(static_cast<unsigned>(std::clamp(col, 0, 65535)),
                  static_cast<unsigned>(std::clamp(row, 0, 32767)));
}

// Keep this list in step with Dispatch: a message whose handler there reads or writes through a
// parameter belongs here.
bool MessageTakesPointer(UINT msg) {
  return msg == EM_GETSEL || msg == WM_GETTEXT || msg == EM_GETLINE;
}

// An exception from a handler ends here, so it does not travel out into the message sender. The
// sender then gets 0.
LRESULT ZIvoVodu::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    return Dispatch(*this, msg, wParam, lParam);
  } catch (const std::exception &e) {
    FHost.ShowErrorBox(e.what());
  } catch (...) {
    FHost.ShowErrorBox("Error:OC006");
  }
  return 0;
}

namespace {

LRESULT Dispatch(ZIvoVodu &ed, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == ZIvoVodu::WM_ZIVOVODU_GETCARETPOS) return PackCaretPos(ed.CaretCol(), ed.CaretRow());
  // The answer is what ScrollCaretIntoView reported, by way of MoveCaretTo, and not whether the
  // caret moved.
  if (msg == ZIvoVodu::WM_ZIVOVODU_SETCARETPOS)
    return ed.MoveCaretTo(LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)),
                          0)
               ? 1
               : 0;
  switch (msg) {
  case EM_GETSEL: {
    // Either pointer may be null and is then skipped. The anchor may lie after the selection end
    // in the text, as the pair is not sorted here.
    if (auto *a = AsInt32(wParam))
      *a = static_cast<std::int32_t>(PackCaretPos(ed.Caret().AnchorCol, ed.Caret().AnchorRow));
    if (auto *e = AsInt32(static_cast<WPARAM>(lParam)))
      *e = static_cast<std::int32_t>(PackCaretPos(ed.Caret().SelEndCol, ed.Caret().SelEndRow));
    return ed.SelLength();
  }
  case EM_SETSEL:
    // Each parameter is a packed position, column low and row high, and not a character offset.
    // The first is the anchor, the second the end where the caret goes.
    ed.SetSelection(LOWORD(wParam), HIWORD(wParam), LOWORD(static_cast<WPARAM>(lParam)),
                    HIWORD(static_cast<WPARAM>(lParam)));
    return 0;
  case WM_GETTEXT:
    return CopyTextTo(ed, wParam, lParam);
  case WM_GETTEXTLENGTH: {
    std::int64_t total = 0;
    for (int r = 0; r < ed.RowCount(); ++r)
      total += static_cast<std::int64_t>(ed.Lines().Row(r).size());
    // The two bytes taken off are the end-of-text marker: rows of 4 and 2 bytes give 4.
    return static_cast<LRESULT>(std::max<std::int64_t>(0, total - 2));
  }
  case EM_GETFIRSTVISIBLELINE:
    return ed.TopRow();
  case EM_GETLINE:
    return CopyLineTo(ed, static_cast<std::intptr_t>(wParam), lParam);
  case EM_LINELENGTH: {
    // wParam is a row index here. The signed type turns a sender's -1 into a negative number that
    // the range test refuses. The length includes a CR LF.
    const auto row = static_cast<std::intptr_t>(wParam);
    if (row < 0 || row >= ed.RowCount()) return 0;
    return static_cast<LRESULT>(LengthToZero(ed.Lines().Row(static_cast<int>(row))));
  }
  case EM_GETLINECOUNT:
    return ed.RowCount();
  case WM_CUT:
    ed.CutToClipboard();
    return 0;
  case WM_COPY:
    ed.CopyToClipboard();
    return 0;
  case WM_PASTE:
    ed.PasteFromClipboard();
    return 0;
  case WM_CLEAR:
    ed.Clear();
    return 0;
  case WM_CREATE:
    ed.ApplySettings();
    ed.Painter().UpdateGutterWidth();
    ed.Host().SetScrollPos(TScrollBarKind::Vert, 0);
    ed.Host().SetScrollPos(TScrollBarKind::Horz, 0);
    return 0;
  case WM_GETDLGCODE: {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (ed.WantTabs) code |= DLGC_WANTTAB;
    return code;
  }
  case WM_ERASEBKGND:
    return 0;
  case WM_KEYDOWN:
    ed.Input().KeyDown(static_cast<WORD>(wParam), ed.Host().KeyboardState());
    return 0;
  case WM_KEYUP:
    ed.Input().KeyUp(static_cast<WORD>(wParam), ed.Host().KeyboardState());
    return 0;
  case WM_CHAR:
    // Only the low byte is kept, as an unsigned value, so bytes from 0x80 up do not turn negative.
    ed.Input().KeyPress(static_cast<unsigned char>(wParam), ed.Host().KeyboardState());
    return 0;
  case WM_SYSKEYDOWN:
    ed.Input().SysKeyDown(static_cast<WORD>(wParam), ed.Host().KeyboardState());
    return 0;
  case WM_SYSCHAR:
    return 0;
  case WM_MOUSEWHEEL:
    // The wheel distance is signed: a high word of 0xFF88 must become -120, not 65416.
    ed.Input().MouseWheel(static_cast<std::int16_t>(HIWORD(wParam)));
    return 0;
  case WM_VSCROLL:
    return ed.Input().VScroll(LOWORD(wParam), HIWORD(wParam));
  case WM_HSCROLL:
    ed.Input().HScroll(LOWORD(wParam), HIWORD(wParam));
    return 0;
  case WM_SIZE:
    ed.Input().Resize(LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)));
    return 0;
  case WM_SETFOCUS:
    ed.Input().FocusIn();
    return 0;
  case WM_KILLFOCUS:
    ed.Input().FocusOut();
    return 0;
  case WM_IME_STARTCOMPOSITION:
    ed.Input().CompositionStart();
    return 0;
  case WM_IME_ENDCOMPOSITION:
    ed.Input().CompositionEnd();
    return 0;
  // The finished text is taken whole from WM_IME_COMPOSITION. Taking it here as well could insert
  // it twice.
  case WM_IME_CHAR:
    return 0;
  case WM_IME_COMPOSITION: {
    std::string result;
    // Updates without the result flag are compositions still in progress, and they leave the text
    // alone.
    if ((lParam & GCS_RESULTSTR) && ed.Host().ReadCompositionResult(result))
      ed.Input().CompositionResult(result);
    return 0;
  }
  case CM_FONTCHANGED:
  case CM_COLORCHANGED:
    return 0;
  default:
    return 0;
  }
}

// WM_GETTEXT: at most size - 1 bytes up to the first zero byte, then a zero.
LRESULT CopyTextTo(const ZIvoVodu &ed, WPARAM size, LPARAM buffer) {
  char *out = reinterpret_cast<char *>(buffer);
  if (!out || size == 0) return 0;
  const std::string text = ed.GetText();
  // One byte is held back for the closing zero: size 4 and text "abcdef" copy "abc" and return 3.
  // The test for size 0 above keeps size - 1 from wrapping round.
  const std::size_t n = std::min<std::size_t>({size - 1, LengthToZero(text)});
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// EM_GETLINE: the buffer's first 16-bit word holds its size; the row's bytes
// up to its first zero byte are copied without a terminating zero.
LRESULT CopyLineTo(const ZIvoVodu &ed, std::intptr_t row, LPARAM buffer) {
  char *out = reinterpret_cast<char *>(buffer);
  if (!out || row < 0 || row >= ed.RowCount()) return 0;
  const std::string_view text = ed.Lines().Row(static_cast<int>(row));
  std::uint16_t size = 0;
  // The size must be read before the copy, which overwrites these same two bytes. memcpy makes no
  // demand on the buffer's alignment.
  std::memcpy(&size, out, sizeof size);
  const std::size_t n = std::min<std::size_t>(size, LengthToZero(text));
  // With nothing to copy, the buffer keeps its size word, so the caller must go by the returned
  // count.
  if (n == 0) return 0;
  std::memcpy(out, text.data(), n);
  return static_cast<LRESULT>(n);
}

} // namespace
