// Clipboard operations and input-method composition of the editor engine,
// with the fake host's in-memory clipboard.
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace std::string_literals;

// 640 x 480 with the settings applied; counts OnChange.
struct ClipEngine : Engine {
  // Stays at 0 through SetText, as the tests that expect 0 or 1 after loading a text rely on; it
  // counts edits only.
  int changes = 0;
  ClipEngine() : Engine(TEngineSetup().Size(640, 480).Applied()) {
    // The subscription goes into the base's links, so the listener stays connected as long as the
    // engine lives.
    links.push_back(ed.OnChange.Add([this](ZIvoVodu &) { ++changes; }));
  }
};

TEST(SonEditClip, CopyPutsTheSelectedBytesAsTheyAre) {
  ClipEngine e;
  const std::string text = "a\x82\xa0\x81\x40z\r\nnext";
  e.ed.SetText(text);
  // Columns count bytes: the selection runs from the first two-byte character, at column 1, to
  // column 2 of the next row, taking the line end and "ne" with it.
  e.ed.SetSelection(1, 0, 2, 1);
  e.ed.CopyToClipboard();
  EXPECT_EQ(e.host.Clipboard, "\x82\xa0\x81\x40z\r\nne");
  e.ed.SelectAll();
  e.ed.Input().KeyDown(VK_INSERT, ssCtrl);
  EXPECT_EQ(e.host.Clipboard, text);
}

TEST(SonEditClip, WithoutSelectionCopyAndCutChangeNothing) {
  ClipEngine e;
  e.ed.SetText("abc");
  e.host.Clipboard = "before";
  e.host.HasClip = true;
  e.ed.CopyToClipboard();
  e.ed.CutToClipboard();
  EXPECT_EQ(e.host.Clipboard, "before");
  EXPECT_EQ(e.ed.GetText(), "abc");
  EXPECT_EQ(e.changes, 0);
}

TEST(SonEditClip, CutCopiesDeletesAndUndoes) {
  ClipEngine e;
  e.ed.SetText("abc def");
  e.ed.SetSelection(3, 0, 7, 0);
  e.ed.Input().KeyDown(VK_X, ssCtrl);
  EXPECT_EQ(e.host.Clipboard, " def");
  EXPECT_EQ(e.ed.GetText(), "abc");
  // Copying and deleting together raise a single change.
  EXPECT_EQ(e.changes, 1);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abc def");
}

TEST(SonEditClip, ShiftDeleteCutsAndShiftInsertPastes) {
  ClipEngine e;
  e.ed.SetText("abc");
  e.ed.SetSelection(0, 0, 1, 0);
  e.ed.Input().KeyDown(VK_DELETE, ssShift);
  EXPECT_EQ(e.ed.GetText(), "bc");
  e.ed.Input().KeyDown(VK_END, 0);
  // The pasted "a" can only have come from the cut, so this also shows that Shift+Delete filled
  // the clipboard.
  e.ed.Input().KeyDown(VK_INSERT, ssShift);
  EXPECT_EQ(e.ed.GetText(), "bca");
}

TEST(SonEditClip, PasteWithTwoLineEndsAddsTwoRows) {
  ClipEngine e;
  e.ed.SetText("[]");
  e.ed.MoveCaretTo(1, 0, 0);
  e.host.Clipboard = "one\r\ntwo\r\nthree";
  e.host.HasClip = true;
  e.ed.PasteFromClipboard();
  EXPECT_EQ(e.ed.GetText(), "[one\r\ntwo\r\nthree]");
  EXPECT_EQ(e.ed.RowCount(), 3);
  EXPECT_EQ(e.ed.CaretRow(), 2);
  // The caret ends behind "three" and before the "]" that was pushed on to the last row.
  EXPECT_EQ(e.ed.CaretCol(), 5);
  EXPECT_EQ(e.changes, 1);
}

TEST(SonEditClip, PastedLineBreaksBecomeCrLf) {
  struct {
    // The s suffix on the last case keeps the zero byte and the y after it; a plain literal would
    // end at the zero and give just "x".
    std::string clip, text;
  } cases[] = {
      {"a\nb", "a\r\nb"},
      {"a\rb", "a\r\nb"},
      {"a\r\nb\n\nc", "a\r\nb\r\n\r\nc"},
      {"x\0y"s, "xy"},
  };
  for (const auto &c : cases) {
    ClipEngine e;
    e.host.Clipboard = c.clip;
    e.host.HasClip = true;
    e.ed.PasteFromClipboard();
    EXPECT_EQ(e.ed.GetText(), c.text);
    // Every row but the last ends in CR LF; no LF stands alone.
    for (int r = 0; r + 1 < e.ed.RowCount(); ++r) {
      const std::string_view row = e.ed.Lines().Row(r);
      // Needs a row of at least two bytes, since substr throws when the start lies past the end; a
      // blank row still holds its CR LF.
      EXPECT_EQ(row.substr(row.size() - 2), "\r\n");
      // The first LF being the last byte rules out another one earlier in the row.
      EXPECT_EQ(row.find('\n'), row.size() - 1);
    }
  }
}

TEST(SonEditClip, PasteReplacesTheSelectionAsOneUndoStep) {
  ClipEngine e;
  e.ed.SetText("abcdef");
  e.ed.SetSelection(1, 0, 4, 0);
  e.host.Clipboard = "XY";
  e.host.HasClip = true;
  e.ed.Input().KeyDown(VK_V, ssCtrl);
  EXPECT_EQ(e.ed.GetText(), "aXYef");
  // One undo takes back both the insertion and the removal of "bcd".
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcdef");
}

TEST(SonEditClip, NothingToPasteAndReadOnly) {
  ClipEngine e;
  e.ed.SetText("abc");
  e.ed.PasteFromClipboard();
  EXPECT_EQ(e.ed.GetText(), "abc");
  e.host.Clipboard = "x";
  e.host.HasClip = true;
  e.ed.ReadOnly = true;
  e.ed.Input().KeyDown(VK_V, ssCtrl);
  // With a selection the cut would have something to delete, so the unchanged text shows that
  // read-only mode refused it.
  e.ed.SetSelection(0, 0, 1, 0);
  e.ed.Input().KeyDown(VK_X, ssCtrl);
  EXPECT_EQ(e.ed.GetText(), "abc");
  e.ed.Input().KeyDown(VK_C, ssCtrl); // copying is allowed
  EXPECT_EQ(e.host.Clipboard, "a");
}

TEST(SonEditClip, FailingClipboardShowsTheErrorAndCutStillDeletes) {
  struct BrokenHost : FakeHost {
    void WriteClipboardText(std::string_view) override { throw std::runtime_error("busy"); }
  } host;
  // ClipEngine holds a plain FakeHost by value, so the editor is built here by hand with the same
  // size and settings. The host is declared first and so outlives it.
  ZIvoVodu ed(host);
  ed.SetClientSize(640, 480);
  ed.ApplySettings();
  ed.SetText("abc");
  ed.SetSelection(0, 0, 2, 0);
  // The exception must not leave this call: it ends up as one entry in the host's errors, and "ab"
  // is deleted all the same.
  ed.CutToClipboard();
  ASSERT_EQ(host.Errors.size(), 1u);
  EXPECT_EQ(host.Errors[0], "Error:OC002");
  EXPECT_EQ(ed.GetText(), "c");
}

// ---- input method

TEST(SonEditClip, CompositionResultReplacingASelectionIsOneUndoStep) {
  ClipEngine e;
  e.ed.SetText("abcdef");
  e.ed.SetSelection(1, 0, 5, 0);
  e.ed.Input().CompositionStart();
  EXPECT_TRUE(e.ed.Composing());
  e.ed.Input().CompositionResult("\x93\xfa\x96\x7b"); // 日本
  e.ed.Input().CompositionEnd();
  EXPECT_FALSE(e.ed.Composing());
  // The literal is split because a hex escape takes every hex digit that follows, so an f right
  // after \x7b would be read as part of it.
  EXPECT_EQ(e.ed.GetText(), "a\x93\xfa\x96\x7b"
                            "f");
  // Column 1 plus the four bytes of the two characters.
  EXPECT_EQ(e.ed.CaretCol(), 5);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcdef");
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "a\x93\xfa\x96\x7b"
                            "f");
}

TEST(SonEditClip, CompositionEventsAndReadOnly) {
  ClipEngine e;
  std::string events;
  const plat::TSubscription onIMEChanging =
      e.ed.OnIMEChanging.Add([&](ZIvoVodu &) { events += "start "; });
  const plat::TSubscription onIMEChanged =
      e.ed.OnIMEChanged.Add([&](ZIvoVodu &) { events += "end"; });
  e.ed.ReadOnly = true;
  e.ed.Input().CompositionStart();
  e.ed.Input().CompositionResult("\x82\xa0");
  e.ed.Input().CompositionEnd();
  // Read-only mode drops the result text, yet both events still fire, once each and in order.
  EXPECT_EQ(events, "start end");
  EXPECT_EQ(e.ed.GetText(), "");
}

TEST(SonEditClip, CompositionStartBringsTheCaretBackWithCaretScrollFix) {
  ClipEngine e;
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "row\r\n";
  e.ed.SetText(text);
  e.ed.CaretScrollFix = true;
  const plat::TSubscription onIMEChanging = e.ed.OnIMEChanging.Add([](ZIvoVodu &) {});
  e.ed.Input().VScroll(SB_BOTTOM, 0);
  // Scrolling has to have moved the view off the caret's row first, or the last check would hold
  // without any work by CompositionStart.
  ASSERT_GT(e.ed.TopRow(), 0);
  e.ed.Input().CompositionStart();
  EXPECT_EQ(e.ed.TopRow(), 0);
}

} // namespace
