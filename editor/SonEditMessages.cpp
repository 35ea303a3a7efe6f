// The window messages the editor engine answers (Perform): edit-control
// messages in (row, byte column) positions, clipboard, keyboard, mouse wheel,
// scroll, size, focus and input-method messages, and the two registered
// caret messages.

#include "editor/SonEdit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

namespace {

std::int32_t *AsInt32(WPARAM p) {
  return reinterpret_cast<std::int32_t *>(p);
}

// Bytes of a row up to its first zero byte (a CR LF included, the
// end-of-text marker not).
std::size_t LengthToZero(std::string_view row) {
  const std::size_t zero = row.find('\0');
  return zero == std::string::npos ? row.size() : zero;
}

} // namespace

LPARAM ZIvoVodu::PackPos(int col, int row) {
  return MAKELONG(static_cast<unsigned>(std::clamp(col, 0, 65535)),
                  static_cast<unsigned>(std::clamp(row, 0, 32767)));
}

bool ZIvoVodu::MessageTakesPointer(UINT msg) {
  return msg == EM_GETSEL || msg == WM_GETTEXT || msg == EM_GETLINE;
}

LRESULT ZIvoVodu::Perform(UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    return Dispatch(msg, wParam, lParam);
  } catch (const std::exception &e) {
    FHost.ShowErrorBox(e.what());
  } catch (...) {
    FHost.ShowErrorBox("Error:OC006");
  }
  return 0;
}

LRESULT ZIvoVodu::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_ZIVOVODU_GETCARETPOS) return PackPos(FCaret.Col, FCaret.Row);
  if (msg == WM_ZIVOVODU_SETCARETPOS)
    return MoveCaretTo(LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)), 0)
               ? 1
               : 0;
  switch (msg) {
  case EM_GETSEL: {
    if (auto *a = AsInt32(wParam))
      *a = static_cast<std::int32_t>(PackPos(FCaret.AnchorCol, FCaret.AnchorRow));
    if (auto *e = AsInt32(static_cast<WPARAM>(lParam)))
      *e = static_cast<std::int32_t>(PackPos(FCaret.SelEndCol, FCaret.SelEndRow));
    return SelLength();
  }
  case EM_SETSEL:
    SetSelection(LOWORD(wParam), HIWORD(wParam), LOWORD(static_cast<WPARAM>(lParam)),
                 HIWORD(static_cast<WPARAM>(lParam)));
    return 0;
  case WM_GETTEXT:
    return CopyTextTo(wParam, lParam);
  case WM_GETTEXTLENGTH: {
    std::int64_t total = 0;
    for (int r = 0; r < RowCount(); ++r)
      total += static_cast<std::int64_t>(FLines.Row(r).size());
    return static_cast<LRESULT>(std::max<std::int64_t>(0, total - 2));
  }
  case EM_GETFIRSTVISIBLELINE:
    return FTopRow;
  case EM_GETLINE:
    return CopyLineTo(static_cast<std::intptr_t>(wParam), lParam);
  case EM_LINELENGTH: {
    const auto row = static_cast<std::intptr_t>(wParam);
    if (row < 0 || row >= RowCount()) return 0;
    return static_cast<LRESULT>(LengthToZero(FLines.Row(static_cast<int>(row))));
  }
  case EM_GETLINECOUNT:
    return RowCount();
  case WM_CUT:
    CutToClipboard();
    return 0;
  case WM_COPY:
    CopyToClipboard();
    return 0;
  case WM_PASTE:
    PasteFromClipboard();
    return 0;
  case WM_CLEAR:
    Clear();
    return 0;
  case WM_CREATE:
    ApplySettings();
    FPainter.UpdateGutterWidth();
    FHost.SetScrollPos(TScrollBarKind::Vert, 0);
    FHost.SetScrollPos(TScrollBarKind::Horz, 0);
    return 0;
  case WM_GETDLGCODE: {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (WantTabs) code |= DLGC_WANTTAB;
    return code;
  }
  case WM_ERASEBKGND:
    return 0;
  case WM_KEYDOWN:
    KeyDown(static_cast<WORD>(wParam), FHost.KeyboardState());
    return 0;
  case WM_KEYUP:
    KeyUp(static_cast<WORD>(wParam), FHost.KeyboardState());
    return 0;
  case WM_CHAR:
    KeyPress(static_cast<unsigned char>(wParam), FHost.KeyboardState());
    return 0;
  case WM_SYSKEYDOWN:
    SysKeyDown(static_cast<WORD>(wParam), FHost.KeyboardState());
    return 0;
  case WM_SYSCHAR:
    return 0;
  case WM_MOUSEWHEEL:
    MouseWheel(static_cast<std::int16_t>(HIWORD(wParam)));
    return 0;
  case WM_VSCROLL:
    return VScroll(LOWORD(wParam), HIWORD(wParam));
  case WM_HSCROLL:
    HScroll(LOWORD(wParam), HIWORD(wParam));
    return 0;
  case WM_SIZE:
    Resize(LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)));
    return 0;
  case WM_SETFOCUS:
    FocusIn();
    return 0;
  case WM_KILLFOCUS:
    FocusOut();
    return 0;
  case WM_IME_STARTCOMPOSITION:
    CompositionStart();
    return 0;
  case WM_IME_ENDCOMPOSITION:
    CompositionEnd();
    return 0;
  case WM_IME_CHAR:
    return 0;
  case WM_IME_COMPOSITION: {
    std::string result;
    if ((lParam & GCS_RESULTSTR) && FHost.ReadCompositionResult(result)) CompositionResult(result);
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
LRESULT ZIvoVodu::CopyTextTo(WPARAM size, LPARAM buffer) {
  char *out = reinterpret_cast<char *>(buffer);
  if (!out || size == 0) return 0;
  const std::string text = GetText();
  const std::size_t n = std::min<std::size_t>({size - 1, LengthToZero(text)});
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

// EM_GETLINE: the buffer's first 16-bit word holds its size; the row's bytes
// up to its first zero byte are copied without a terminating zero.
LRESULT ZIvoVodu::CopyLineTo(std::intptr_t row, LPARAM buffer) {
  char *out = reinterpret_cast<char *>(buffer);
  if (!out || row < 0 || row >= RowCount()) return 0;
  const std::string_view text = FLines.Row(static_cast<int>(row));
  std::uint16_t size = 0;
  std::memcpy(&size, out, sizeof size);
  const std::size_t n = std::min<std::size_t>(size, LengthToZero(text));
  if (n == 0) return 0;
  std::memcpy(out, text.data(), n);
  return static_cast<LRESULT>(n);
}
