/*
 * Exercises enclosing the editor's selection in the two parts of an entry, split at its space,
 * with trial versions shown in the document itself. Open takes the selected text, each Preview
 * replaces the trial before it, and Accept or Cancel ends the session with the caret placed and
 * nothing selected. Undo recording is off while previews are shown and on again afterwards, so the
 * later tests check that a cancelled session leaves no trace in the history and an accepted one
 * leaves a single step. Texts and offsets are Shift-JIS bytes, so a double-byte mark moves the
 * caret by two.
 */
#include "model/KakomiPreview.h"

#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "jtext/jconvert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char kKagi[] = "\x81\x75 \x81\x76"; // 「 」
const char kOpen[] = "\x81\x75";
const char kClose[] = "\x81\x76";

// Joins a real editor on a null host with one preview object. Tables of cases reuse both, so each
// case must end its session before the next Start.
class KakomiPreviewTest : public ::testing::Test {
protected:
  // The document `text` with [anchor, caret) selected (caret only when equal).
  void Start(const std::string &text, int anchor, int caret) {
    // The text is set first because the offsets can only be turned into columns and rows of the
    // new text. The anchor may lie after the caret, which gives a backward selection.
    edit.SetText(text);
    int ac = 0, ar = 0, cc = 0, cr = 0;
    edit.PosAtOffset(anchor, ac, ar);
    edit.PosAtOffset(caret, cc, cr);
    if (anchor == caret)
      edit.MoveCaretTo(cc, cr, 0);
    else
      edit.SetSelection(ac, ar, cc, cr);
  }
  // Gives the caret as a byte offset into the whole text, a line break counting as its two bytes,
  // so that expectations don't depend on rows.
  int CaretOffset() const {
    return static_cast<int>(edit.TextOffset(edit.CaretCol(), edit.CaretRow()));
  }
  // True when the caret stands before the second byte of a double-byte character, where the next
  // edit would tear it apart.
  bool CaretInsideCharacter() const {
    return ByteKindAt(edit.Lines().Row(edit.CaretRow()), edit.CaretCol(), false) == bkTrail;
  }

  // Declared before the editor, which is constructed with it, and so destroyed after it.
  TNullEditHost host;
  ZIvoVodu edit{host};
  TKakomiPreview preview;
};

} // namespace

// The expected caret is the selection's start plus the left part plus the selected text: for
// "xabcx" with abc selected and corner brackets, 1 + 2 + 3 = 6, whichever way the selection was
// made. An entry without a space counts wholly as the right part, so "**" gives "abc**" with the
// caret at 3.
TEST_F(KakomiPreviewTest, AcceptEnclosesTheSelectionAndPutsTheCaretBeforeTheRightPart) {
  struct {
    const char *name;
    std::string text;
    int anchor, caret;
    std::string entry;
    std::string result;
    int caretAfter;
  } cases[] = {
      {"abc selected", "abc", 0, 3, kKagi, std::string(kOpen) + "abc" + kClose, 5},
      {"no selection", "", 0, 0, "( )", "()", 1},
      {"no selection inside a line", "ab", 1, 1, kKagi, std::string("a") + kOpen + kClose + "b", 3},
      {"selected backwards", "xabcx", 4, 1, kKagi, std::string("x") + kOpen + "abc" + kClose + "x",
       6},
      {"half-width corner brackets", "abc", 0, 3, "\xA2 \xA3",
       "\xA2"
       "abc\xA3",
       4},
      {"double-byte parts of two characters", "\x82\xA0", 0, 2, "\x81\x99\x81\x9A \x81\x99\x81\x9A",
       "\x81\x99\x81\x9A\x82\xA0\x81\x99\x81\x9A", 6},
      {"no space in the entry", "abc", 0, 3, "**", "abc**", 3},
      {"a selection over a line break", "a\r\nb", 0, 4, "( )", "(a\r\nb)", 5},
      // A hand-edited "part3" may hold a pair whose halves only make one
      // character together: the caret goes before that character.
      {"a lone lead byte as left part", "", 0, 0, "\x81 \x75", "\x81\x75", 0},
  };
  for (const auto &c : cases) {
    Start(c.text, c.anchor, c.caret);
    ASSERT_TRUE(preview.Open(edit)) << c.name;
    preview.Preview(c.entry);
    preview.Accept(c.entry);
    EXPECT_EQ(edit.GetText(), c.result) << c.name;
    EXPECT_EQ(CaretOffset(), c.caretAfter) << c.name;
    EXPECT_FALSE(edit.SelAvail()) << c.name;
    EXPECT_FALSE(CaretInsideCharacter()) << c.name;
    EXPECT_TRUE(edit.UndoRec) << c.name;
    EXPECT_FALSE(preview.Active()) << c.name;
  }
}

// Every entry is put around the original "abc", not around the trial before it; otherwise the
// second preview would nest the two pairs.
TEST_F(KakomiPreviewTest, EachPreviewReplacesTheLastAndStaysSelected) {
  Start("xabcx", 1, 4);
  ASSERT_TRUE(preview.Open(edit));
  EXPECT_EQ(preview.OriginalText(), "abc");
  preview.Preview(kKagi);
  EXPECT_EQ(edit.GetText(), std::string("x") + kOpen + "abc" + kClose + "x");
  EXPECT_EQ(edit.SelText(), std::string(kOpen) + "abc" + kClose);
  preview.Preview("( )");
  EXPECT_EQ(edit.GetText(), "x(abc)x");
  EXPECT_EQ(edit.SelText(), "(abc)");
  EXPECT_EQ(preview.PreviewText(), "(abc)");
  EXPECT_FALSE(edit.UndoRec) << "previews are never recorded";
  // An entry with two empty parts previews the bare text.
  preview.Preview(" ");
  EXPECT_EQ(edit.GetText(), "xabcx");
  EXPECT_EQ(edit.SelText(), "abc");
}

TEST_F(KakomiPreviewTest, AcceptNeedsNoPreviewOfTheSameEntryFirst) {
  Start("abc", 0, 3);
  ASSERT_TRUE(preview.Open(edit));
  preview.Preview("( )");
  // The accepted entry decides the result, not the one last previewed, and the caret follows its
  // parts: 1 + 3 = 4.
  preview.Accept("[ ]");
  EXPECT_EQ(edit.GetText(), "[abc]");
  EXPECT_EQ(CaretOffset(), 4);
}

// After a cancel the caret goes to the end of the original selection, even for one made backwards:
// 4 to 1 ends at 4, not at 1. The selection itself is not restored.
TEST_F(KakomiPreviewTest, CancelPutsBackExactlyTheOriginalText) {
  struct {
    const char *name;
    std::string text;
    int anchor, caret;
    int caretAfter;
  } cases[] = {
      {"a selection", "xabcx", 1, 4, 4},
      {"a backward selection", "xabcx", 4, 1, 4},
      {"no selection", "ab", 1, 1, 1},
      {"double-byte text", "\x82\xA0\x82\xA2", 0, 4, 4},
  };
  for (const auto &c : cases) {
    Start(c.text, c.anchor, c.caret);
    ASSERT_TRUE(preview.Open(edit)) << c.name;
    preview.Preview(kKagi);
    preview.Preview("\x81\x99\x81\x9A \x81\x99\x81\x9A");
    preview.Cancel();
    EXPECT_EQ(edit.GetText(), c.text) << c.name;
    EXPECT_EQ(CaretOffset(), c.caretAfter) << c.name;
    EXPECT_FALSE(edit.SelAvail()) << c.name;
    EXPECT_TRUE(edit.UndoRec) << c.name;
  }
}

TEST_F(KakomiPreviewTest, CancelBeforeAnyPreviewChangesNoText) {
  Start("abc", 0, 3);
  ASSERT_TRUE(preview.Open(edit));
  preview.Cancel();
  EXPECT_EQ(edit.GetText(), "abc");
  EXPECT_EQ(CaretOffset(), 3);
  preview.Cancel(); // a second close does nothing
  // Accept after the session has ended must leave the text alone too.
  preview.Accept(kKagi);
  EXPECT_EQ(edit.GetText(), "abc");
}

// A refused Open must leave the editor as it was, with undo recording still on, and a Preview that
// follows it has no session to work in.
TEST_F(KakomiPreviewTest, NothingHappensDuringAComposition) {
  Start("abc", 0, 3);
  edit.Input().CompositionStart();
  ASSERT_TRUE(edit.Composing());
  EXPECT_FALSE(preview.Open(edit));
  EXPECT_FALSE(preview.Active());
  EXPECT_TRUE(edit.UndoRec);
  preview.Preview(kKagi);
  EXPECT_EQ(edit.GetText(), "abc");
}

TEST_F(KakomiPreviewTest, ThePreviewCrossesWrappedRows) {
  edit.SetColumn(10);
  edit.SetWordWrap(true);
  const std::string text = "0123456789abcdefghij";
  Start(text, 5, 15);
  // Without a wrapped row the rest would prove nothing. Wrapping adds no bytes to the text, so the
  // caret is expected at 5 bytes before, 2 of the left part and 10 selected.
  ASSERT_GT(edit.RowCount(), 1);
  ASSERT_TRUE(preview.Open(edit));
  preview.Preview(kKagi);
  preview.Accept(kKagi);
  EXPECT_EQ(edit.GetText(), "01234" + std::string(kOpen) + "56789abcde" + kClose + "fghij");
  EXPECT_EQ(CaretOffset(), 5 + 2 + 10);
}

TEST_F(KakomiPreviewTest, TheListOpensJustBelowTheCaretsRow) {
  Start("a\r\nbc", 5, 5);
  plat::TPoint at = KakomiListPoint(edit);
  EXPECT_EQ(at.x, edit.CaretX());
  EXPECT_EQ(at.y, edit.CaretY() + edit.LinePitch());
  EXPECT_GT(at.y, edit.LinePitch()) << "the second row's caret";
}

// ---- the undo history around a preview ---------------------------------------

TEST_F(KakomiPreviewTest, ACancelLeavesTheHistoryExactlyAsBefore) {
  edit.TypeText("abc"); // one recorded insertion, as an input method commit
  edit.SelectAll();
  // Counted after the typing and before Open, so that a step left by either preview would show.
  const auto undoBefore = edit.History().UndoList().size();
  ASSERT_TRUE(preview.Open(edit));
  preview.Preview(kKagi);
  preview.Preview("( )");
  preview.Cancel();
  EXPECT_EQ(edit.GetText(), "abc");
  EXPECT_EQ(edit.History().UndoList().size(), undoBefore);
  // Still modified because of the typed abc, not the previews; undoing that one step must
  // therefore clear the flag.
  EXPECT_TRUE(edit.Modified());
  edit.Undo();
  EXPECT_EQ(edit.GetText(), "") << "Undo removes abc";
  EXPECT_FALSE(edit.Modified());
}

// Two steps are expected in all, the typing and the accept. The first Undo must give the bare
// "abc" and never the "(abc)" of the earlier preview, and the second must empty the history.
TEST_F(KakomiPreviewTest, AnAcceptAddsOneUndoStepFromTheSelectionToTheEnclosedText) {
  const std::string enclosed = std::string(kOpen) + "abc" + kClose;
  edit.TypeText("abc");
  edit.SelectAll();
  ASSERT_TRUE(preview.Open(edit));
  preview.Preview("( )");
  preview.Preview(kKagi);
  preview.Accept(kKagi);
  EXPECT_EQ(edit.GetText(), enclosed);
  edit.Undo();
  EXPECT_EQ(edit.GetText(), "abc");
  edit.Undo();
  EXPECT_EQ(edit.GetText(), "");
  EXPECT_FALSE(edit.History().CanUndo());
  edit.Redo();
  edit.Redo();
  EXPECT_EQ(edit.GetText(), enclosed) << "and redone as one step";
}

TEST_F(KakomiPreviewTest, AnAcceptWithoutSelectionIsOneInsertion) {
  edit.TypeText("abc");
  ASSERT_TRUE(preview.Open(edit));
  preview.Preview(kKagi);
  preview.Accept(kKagi);
  EXPECT_EQ(edit.GetText(), "abc" + std::string(kOpen) + kClose);
  edit.Undo();
  EXPECT_EQ(edit.GetText(), "abc");
  edit.Undo();
  EXPECT_EQ(edit.GetText(), "");
}

// A preview does mark the document as modified while it is shown, so Cancel has to bring back the
// earlier state along with the text.
TEST_F(KakomiPreviewTest, AnUnmodifiedDocumentStaysUnmodifiedAfterACancel) {
  edit.SetText("abc");
  edit.SelectAll();
  ASSERT_TRUE(preview.Open(edit));
  preview.Preview(kKagi);
  EXPECT_TRUE(edit.Modified());
  preview.Cancel();
  EXPECT_FALSE(edit.Modified());
  EXPECT_FALSE(edit.History().CanUndo());
}
