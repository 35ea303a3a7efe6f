// The window messages the editor engine answers through Perform.
#include "EngineFixture.h"
#include "editor/SonEditMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

using namespace std::string_literals;

struct MessageEngine : Engine {
  MessageEngine() : Engine(TEngineSetup().Size(640, 480).Applied()) {}
  // Going through Perform tests the unpacking of both parameters as well as the engine call behind
  // it.
  LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ed.Perform(msg, w, l); }
};

template <class T> WPARAM W(T *p) {
  return reinterpret_cast<WPARAM>(p);
}
template <class T> LPARAM L(T *p) {
  return reinterpret_cast<LPARAM>(p);
}

TEST(SonEditMessages, RegisteredCaretMessagesHaveStableDistinctNumbers) {
  // Windows hands out registered message numbers from 0xC000 to 0xFFFF, and the same name gives
  // the same number again.
  EXPECT_GE(ZIvoVodu::WM_ZIVOVODU_GETCARETPOS, 0xC000u);
  EXPECT_GE(ZIvoVodu::WM_ZIVOVODU_SETCARETPOS, 0xC000u);
  EXPECT_NE(ZIvoVodu::WM_ZIVOVODU_GETCARETPOS, ZIvoVodu::WM_ZIVOVODU_SETCARETPOS);
  EXPECT_EQ(ZIvoVodu::WM_ZIVOVODU_GETCARETPOS,
            plat::RegisterWindowMessage("WM_ZIVOVODU_GETCARETPOS"));
}

TEST(SonEditMessages, GetCaretPacksColumnAndClampedRow) {
  MessageEngine e;
  std::string text;
  // 70001 line ends make rows 0 to 70000 plus an empty last row, so row 70000 exists.
  for (int i = 0; i <= 70000; ++i)
    text += "abcdefgh\r\n";
  e.ed.SetText(text);
  e.ed.MoveCaretTo(5, 70000, 0);
  const LRESULT packed = e.Send(ZIvoVodu::WM_ZIVOVODU_GETCARETPOS);
  EXPECT_EQ(LOWORD(packed), 5);
  // Row 70000 does not fit in the high word. It is held at 32767, the largest signed 16-bit value,
  // instead of wrapping to some other row.
  EXPECT_EQ(HIWORD(packed), 32767);
}

TEST(SonEditMessages, SetCaretMovesAndTellsWhetherTheViewScrolled) {
  MessageEngine e;
  std::string text;
  for (int i = 0; i < 200; ++i)
    text += "abcdefgh\r\n";
  e.ed.SetText(text);
  // The column travels in the low word and the row in the high word. Row 2 is already in view, so
  // the answer is 0; row 150 below needs a scroll and answers 1.
  EXPECT_EQ(e.Send(ZIvoVodu::WM_ZIVOVODU_SETCARETPOS, 0, MAKELONG(3, 2)), 0);
  EXPECT_EQ(e.ed.CaretCol(), 3);
  EXPECT_EQ(e.ed.CaretRow(), 2);
  EXPECT_EQ(e.Send(ZIvoVodu::WM_ZIVOVODU_SETCARETPOS, 0, MAKELONG(1, 150)), 1);
  EXPECT_EQ(e.ed.CaretRow(), 150);
}

TEST(SonEditMessages, SetAndGetSelection) {
  MessageEngine e;
  e.ed.SetText("abcdef\r\nxyz");
  // WPARAM is the anchor and LPARAM the end, both packed as column and row, not as the character
  // indexes a standard edit control takes.
  e.Send(EM_SETSEL, 0, MAKELONG(3, 0));
  EXPECT_EQ(e.ed.SelText(), "abc");
  e.Send(EM_SETSEL, MAKELONG(4, 0), MAKELONG(1, 1));
  std::int32_t anchor = 0, end = 0;
  // From column 4 of row 0 to column 1 of row 1 lie "ef", CR, LF and "x": the answer is the
  // selected length, 5 bytes.
  EXPECT_EQ(e.Send(EM_GETSEL, W(&anchor), L(&end)), 5);
  EXPECT_EQ(anchor, MAKELONG(4, 0));
  EXPECT_EQ(end, MAKELONG(1, 1));
  EXPECT_EQ(e.Send(EM_GETSEL, 0, 0), 5); // null pointers are skipped
}

TEST(SonEditMessages, GetTextCopiesAtMostTheBufferLessOne) {
  MessageEngine e;
  e.ed.SetText("abc\r\ndef");
  EXPECT_EQ(e.Send(WM_GETTEXTLENGTH), 8);
  char buf[16];
  // The filler makes a missing terminator show, since the string comparison would run on into the
  // x bytes.
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(e.Send(WM_GETTEXT, sizeof buf, L(buf)), 8);
  EXPECT_STREQ(buf, "abc\r\ndef");
  std::memset(buf, 'x', sizeof buf);
  // The size counts the terminating NUL, so 4 leaves room for 3 bytes of text.
  EXPECT_EQ(e.Send(WM_GETTEXT, 4, L(buf)), 3);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(e.Send(WM_GETTEXT, 0, L(buf)), 0);
}

TEST(SonEditMessages, GetLineAndLineLength) {
  MessageEngine e;
  e.ed.SetText("ab\r\ncd");
  struct {
    WPARAM row;
    LRESULT length;
  } lengths[] = {{0, 4}, {1, 2}, {2, 0}, {static_cast<WPARAM>(-1), 0}};
  for (const auto &c : lengths)
    EXPECT_EQ(e.Send(EM_LINELENGTH, c.row), c.length) << c.row;

  char buf[8] = {};
  // EM_GETLINE reads the buffer's size from its first 16-bit word. The copied line overwrites that
  // word, so it is written again before a call whose copy length matters.
  const std::uint16_t size = sizeof buf;
  std::memcpy(buf, &size, sizeof size);
  EXPECT_EQ(e.Send(EM_GETLINE, 0, L(buf)), 4);
  EXPECT_EQ(std::string(buf, 4), "ab\r\n");
  std::memcpy(buf, &size, sizeof size);
  EXPECT_EQ(e.Send(EM_GETLINE, 1, L(buf)), 2);
  // The copy is compared by its returned length, as the message promises no terminator.
  EXPECT_EQ(std::string(buf, 2), "cd");
  const std::uint16_t small = 3;
  std::memcpy(buf, &small, sizeof small);
  EXPECT_EQ(e.Send(EM_GETLINE, 0, L(buf)), 3);
  EXPECT_EQ(e.Send(EM_GETLINE, 5, L(buf)), 0);
  EXPECT_EQ(e.Send(EM_GETLINECOUNT), 2);
}

TEST(SonEditMessages, GetLineOfAnEmptyDocumentIsZero) {
  MessageEngine e;
  char buf[8] = {};
  const std::uint16_t size = sizeof buf;
  std::memcpy(buf, &size, sizeof size);
  // The single row of an empty text holds just the end marker, which does not count as text.
  EXPECT_EQ(e.Send(EM_GETLINE, 0, L(buf)), 0);
  EXPECT_EQ(e.Send(EM_LINELENGTH, 0), 0);
}

TEST(SonEditMessages, FirstVisibleLineIsTheTopRow) {
  MessageEngine e;
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "r\r\n";
  e.ed.SetText(text);
  // Rows are 18 pixels apart from y 4, so (480 - 4) / 18 leaves 26 whole rows, and one page is
  // that many.
  EXPECT_EQ(e.Send(WM_VSCROLL, SB_PAGEDOWN), 26); // rows actually scrolled
  EXPECT_EQ(e.Send(EM_GETFIRSTVISIBLELINE), 26);
  // The thumb position is in the high word. Going from top row 26 to 10 answers -16: the result
  // has a sign.
  EXPECT_EQ(e.Send(WM_VSCROLL, MAKELONG(SB_THUMBTRACK, 10)), -16);
  EXPECT_EQ(e.Send(EM_GETFIRSTVISIBLELINE), 10);
}

TEST(SonEditMessages, ClipboardMessagesAndClear) {
  MessageEngine e;
  e.ed.SetText("abc");
  e.ed.SetSelection(0, 0, 2, 0);
  e.Send(WM_COPY);
  EXPECT_EQ(e.host.Clipboard, "ab");
  e.Send(WM_CUT);
  EXPECT_EQ(e.ed.GetText(), "c");
  // The cut leaves the caret before "c", so both pastes go in front of it.
  e.Send(WM_PASTE);
  e.Send(WM_PASTE);
  EXPECT_EQ(e.ed.GetText(), "ababc");
  e.Send(WM_CLEAR); // the whole text, with nothing selected
  EXPECT_EQ(e.ed.GetText(), "");
  EXPECT_EQ(e.ed.RowCount(), 1);
}

TEST(SonEditMessages, DialogCodeFollowsWantTabs) {
  MessageEngine e;
  EXPECT_EQ(e.Send(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB);
  e.ed.WantTabs = false;
  EXPECT_EQ(e.Send(WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST(SonEditMessages, KeyAndCharacterMessagesUseTheKeyboardState) {
  MessageEngine e;
  e.ed.SetText("abc");
  // The key messages carry no shift state; the engine asks the host for it, so the test sets it
  // there.
  e.host.Keys = ssShift;
  e.Send(WM_KEYDOWN, VK_RIGHT);
  e.Send(WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(e.ed.SelText(), "ab");
  e.host.Keys = 0;
  e.Send(WM_KEYUP, VK_RIGHT);
  // The typed character replaces the selection "ab" that the two shifted arrows made.
  e.Send(WM_CHAR, 'Z');
  EXPECT_EQ(e.ed.GetText(), "Zc");
  e.host.Keys = ssCtrl;
  e.Send(WM_CHAR, 'q');
  EXPECT_EQ(e.ed.GetText(), "Zc");
  EXPECT_EQ(e.Send(WM_SYSCHAR, 'x'), 0);
  EXPECT_EQ(e.ed.GetText(), "Zc");
}

TEST(SonEditMessages, AltBringsTheCaretIntoViewWithCaretScrollFix) {
  MessageEngine e;
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "r\r\n";
  e.ed.SetText(text);
  e.ed.CaretScrollFix = true;
  // The wheel distance is a signed value in the high word; the cast keeps -1200 within 16 bits. At
  // 120 a notch that is 10 notches, and the view goes down 20 rows.
  e.Send(WM_MOUSEWHEEL, static_cast<WPARAM>(MAKELONG(0, static_cast<std::uint16_t>(-1200))));
  ASSERT_EQ(e.ed.TopRow(), 20);
  EXPECT_EQ(e.ed.CaretRow(), 0);
  EXPECT_EQ(e.Send(WM_SYSKEYDOWN, VK_MENU), 0);
  EXPECT_EQ(e.ed.TopRow(), 0);
}

TEST(SonEditMessages, SizeFocusAndScrollMessages) {
  MessageEngine e;
  e.ed.HorzScrollBar = true;
  e.Send(WM_SIZE, 0, MAKELONG(300, 200));
  EXPECT_EQ(e.ed.ClientWidth(), 300);
  EXPECT_EQ(e.ed.ClientHeight(), 200);
  EXPECT_EQ(e.Send(WM_SETFOCUS), 0);
  EXPECT_TRUE(e.host.CaretShown);
  EXPECT_EQ(e.Send(WM_KILLFOCUS), 0);
  EXPECT_FALSE(e.host.CaretShown);
  EXPECT_EQ(e.Send(WM_HSCROLL, SB_LINERIGHT), 0);
}

TEST(SonEditMessages, CreateSetsBothScrollPositionsToZero) {
  MessageEngine e;
  // Any value but 0 would do: it makes the reset visible.
  e.host.Vert.Pos = e.host.Horz.Pos = 9;
  EXPECT_EQ(e.Send(WM_CREATE), 0);
  EXPECT_EQ(e.host.Vert.Pos, 0);
  EXPECT_EQ(e.host.Horz.Pos, 0);
}

TEST(SonEditMessages, CompositionMessages) {
  MessageEngine e;
  e.Send(WM_IME_STARTCOMPOSITION);
  EXPECT_TRUE(e.ed.Composing());
  EXPECT_EQ(e.Send(WM_IME_CHAR, 0x82A0), 0); // not typed a second time
  EXPECT_EQ(e.ed.GetText(), "");
  // The host holds the composed text, and the engine fetches it when the message carries
  // GCS_RESULTSTR.
  e.host.PendingComposition = "\x82\xa0";
  e.Send(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
  e.Send(WM_IME_ENDCOMPOSITION);
  EXPECT_FALSE(e.ed.Composing());
  EXPECT_EQ(e.ed.GetText(), "\x82\xa0");
  e.host.PendingComposition = "\x82\xa2";
  e.Send(WM_IME_COMPOSITION, 0, 0); // no result string announced
  EXPECT_EQ(e.ed.GetText(), "\x82\xa0");
}

TEST(SonEditMessages, IgnoredMessagesAnswerZeroAndChangeNothing) {
  MessageEngine e;
  e.ed.SetText("abc");
  // Setting the text may have asked for repaints, so the records start empty for the messages
  // under test.
  e.host.ClearRecords();
  for (UINT msg : {WM_ERASEBKGND, CM_FONTCHANGED, CM_COLORCHANGED, WM_USER + 77})
    EXPECT_EQ(e.Send(msg, 1, 1), 0) << msg;
  EXPECT_EQ(e.ed.GetText(), "abc");
  EXPECT_EQ(e.host.InvalidatedAll, 0);
}

TEST(SonEditMessages, PointerMessagesAreNamed) {
  for (UINT msg : {EM_GETSEL, WM_GETTEXT, EM_GETLINE})
    EXPECT_TRUE(MessageTakesPointer(msg));
  for (UINT msg : {EM_SETSEL, WM_GETTEXTLENGTH, ZIvoVodu::WM_ZIVOVODU_SETCARETPOS})
    EXPECT_FALSE(MessageTakesPointer(msg));
}

} // namespace
