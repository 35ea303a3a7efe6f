// Edits shown but never recorded (the enclosure preview): the history and
// Modified survive a span whose edits leave the text as it was, and are
// dropped when they do not.
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Keeps the Modify events in order, so a test can see that the flag went up and came down again.
// The subscription is stored in the engine's links, which holds it beyond the constructor.
struct PreviewEngine : Engine {
  std::vector<bool> modifyEvents;
  explicit PreviewEngine(bool wrap = false, int column = 72) : Engine(Editing(wrap, column)) {
    links.push_back(
        ed.OnChangeModify.Add([this](ZIvoVodu &, bool m) { modifyEvents.push_back(m); }));
  }
  // Replaces the selection by `text` and selects it backwards, as a preview.
  void Show(const std::string &text) {
    ed.SetSelText(text);
    // The next Show then replaces exactly what this one inserted: after "(abc)" the selection runs
    // five bytes back from the caret. An empty text leaves nothing selected.
    ed.SelectChars(-static_cast<int>(text.size()));
  }
};

// The records as comparable values.
std::vector<std::string> Records(const TUndoList &list) {
  // A record reads as kind@row:column=text, so equal vectors mean the same kinds, places and bytes
  // in the same order.
  std::vector<std::string> out;
  for (const TUndoRecord &r : list)
    out.push_back(std::to_string(r.Kind) + "@" + std::to_string(r.Row) + ":" +
                  std::to_string(r.Column) + "=" + r.Text);
  return out;
}

} // namespace

// Three previews replace the whole text and the last one puts "abc" back. The span then has to end
// as if nothing had happened: same undo list, same redo list, recording on again, and both lists
// still fit to be replayed.
TEST(SonEditUnrecorded, APreviewPutBackKeepsBothListsAndModified) {
  PreviewEngine e;
  e.ed.TypeText("abc");
  e.ed.TypeText("d");
  e.ed.Undo(); // "abc", with "d" to redo
  const auto undo = Records(e.ed.History().UndoList());
  const auto redo = Records(e.ed.History().RedoList());
  e.ed.SelectAll();
  e.ed.History().BeginUnrecorded();
  EXPECT_FALSE(e.ed.UndoRec);
  e.Show("(abc)");
  // The literal below is split in two because a hex escape takes in as many hex digits as follow;
  // "abc" directly behind \x75 would be read as part of it.
  e.Show("\x81\x75"
         "abc\x81\x76");
  e.Show("abc");
  EXPECT_TRUE(e.ed.History().EndUnrecorded());
  EXPECT_TRUE(e.ed.UndoRec);
  EXPECT_EQ(Records(e.ed.History().UndoList()), undo);
  EXPECT_EQ(Records(e.ed.History().RedoList()), redo);
  EXPECT_TRUE(e.ed.History().CanRedo());
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "abcd");
  // The first undo takes back the redone "d", the second "abc", which reaches the unmodified
  // start.
  e.ed.Undo();
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "");
  EXPECT_FALSE(e.ed.Modified());
}

// Modified follows the preview while it is shown and returns to its earlier value at the end of
// the span, so listeners get exactly one true and one false.
TEST(SonEditUnrecorded, AnUnmodifiedDocumentIsUnmodifiedAgainAfterThePreview) {
  PreviewEngine e;
  e.ed.SetText("abc");
  e.modifyEvents.clear();
  e.ed.SelectAll();
  e.ed.History().BeginUnrecorded();
  e.Show("[abc]");
  EXPECT_TRUE(e.ed.Modified()) << "the preview shows as a change meanwhile";
  e.Show("abc");
  EXPECT_TRUE(e.ed.History().EndUnrecorded());
  EXPECT_FALSE(e.ed.Modified());
  EXPECT_EQ(e.modifyEvents, (std::vector<bool>{true, false}));
}

// "abd" is as long as "abc", so comparing lengths would not notice the change; the bytes decide.
// The record of "abc" no longer describes the text and must go, and Modified cannot be brought
// back by undoing.
TEST(SonEditUnrecorded, AnyNetChangeDropsTheHistoryAsBefore) {
  PreviewEngine e;
  e.ed.TypeText("abc");
  e.ed.SelectAll();
  e.ed.History().BeginUnrecorded();
  e.Show("abd");
  EXPECT_FALSE(e.ed.History().EndUnrecorded());
  EXPECT_FALSE(e.ed.History().CanUndo());
  EXPECT_TRUE(e.ed.Modified());
  EXPECT_TRUE(e.ed.History().Truncated());
  EXPECT_EQ(e.ed.GetText(), "abd");
}

TEST(SonEditUnrecorded, NothingIsRecordedOrUndoneWithinTheSpan) {
  PreviewEngine e;
  e.ed.TypeText("abc");
  e.ed.History().BeginUnrecorded();
  // The span does not rely on this flag alone to keep its edits out of the history.
  e.ed.UndoRec = true; // switched on by someone else: still nothing is kept
  e.ed.TypeText("x");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcx") << "Undo waits for the span to end";
  // Takes out the "x", so the text is "abc" again and the span can end without loss.
  e.ed.KeyBackSpace();
  EXPECT_TRUE(e.ed.History().EndUnrecorded());
  // Just the record of "abc" made before the span is left; neither "x" nor its removal was added.
  EXPECT_EQ(Records(e.ed.History().UndoList()).size(), 1u);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "");
}

// The selection is given in wrapped rows and reaches into the third one. Showing longer text moves
// the row breaks, so the check at the end has to compare the text itself, not rows and columns.
TEST(SonEditUnrecorded, APreviewAcrossWrappedRowsAndLineBreaksIsCheckedByItsBytes) {
  PreviewEngine e(true, 10);
  e.ed.SetText("0123456789abcdefghij\r\nklmno");
  e.ed.TypeText("Z");
  // Row 2 is used as the end of the selection below and has to exist.
  ASSERT_GT(e.ed.RowCount(), 2);
  const std::string before = e.ed.GetText();
  e.ed.SetSelection(5, 0, 3, 2);
  const std::string selected = e.ed.SelText();
  e.ed.History().BeginUnrecorded();
  e.Show("<<" + selected + ">>");
  e.Show(selected);
  EXPECT_TRUE(e.ed.History().EndUnrecorded());
  EXPECT_EQ(e.ed.GetText(), before);
  // The "Z" recorded before the span is found and removed at its old place.
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "0123456789abcdefghij\r\nklmno");
}

// SetText within a span closes it and turns recording back on. A later EndUnrecorded finds no span
// and returns false, so a caller may still make its closing call without disturbing the new
// document.
TEST(SonEditUnrecorded, ANewTextEndsTheSpan) {
  PreviewEngine e;
  e.ed.TypeText("abc");
  e.ed.History().BeginUnrecorded();
  e.ed.SetText("other");
  EXPECT_FALSE(e.ed.History().InUnrecorded());
  EXPECT_FALSE(e.ed.History().EndUnrecorded());
  EXPECT_TRUE(e.ed.UndoRec);
  e.ed.TypeText("x");
  EXPECT_TRUE(e.ed.History().CanUndo()) << "recording goes on as usual";
}

// Random spans over wrapped text with line breaks and double-byte characters:
// EndUnrecorded keeps the history exactly when the text is back as it was.
TEST(SonEditUnrecorded, RandomSpansKeepTheHistoryExactlyWhenTheTextIsBack) {
  // The fixed seed gives the same sequence of numbers on each run, so a round number in a failure
  // message can be looked at again.
  std::mt19937 rng(11);
  const std::vector<std::string> pieces = {"a", "bc", "\r\n", "\x82\xA0", "\x81\x75", " ", "xyz"};
  auto randomText = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
      s += pieces[rng() % pieces.size()];
    return s;
  };
  // Even rounds wrap at column 10, odd rounds do not wrap.
  for (int round = 0; round < 200; ++round) {
    PreviewEngine e(round % 2 == 0, 10);
    e.ed.SetText(randomText(20));
    e.ed.TypeText("Q");
    const std::string before = e.ed.GetText();
    const auto undo = Records(e.ed.History().UndoList());
    const bool putBack = rng() % 2;
    e.ed.SelectAll();
    const int length = static_cast<int>(e.ed.SelText().size());
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    // The modulus is length + 1, so the end of the text can be picked too. The two places come in
    // either order, and equal ones give an empty selection.
    e.ed.PosAtOffset(rng() % (length + 1), c1, r1);
    e.ed.PosAtOffset(rng() % (length + 1), c2, r2);
    e.ed.SetSelection(c1, r1, c2, r2);
    const std::string selected = e.ed.SelText();
    e.ed.History().BeginUnrecorded();
    for (int step = 0; step < 3; ++step)
      e.Show(randomText(1 + rng() % 3) + selected + randomText(rng() % 2));
    if (putBack) e.Show(selected);
    // The expected result is taken from the text rather than from putBack, so the history check
    // stands by itself; a put-back that failed to restore the text is reported by the assertion
    // that follows.
    const bool same = e.ed.GetText() == before;
    ASSERT_TRUE(same || !putBack) << "round " << round << ": the preview put the text back";
    ASSERT_EQ(e.ed.History().EndUnrecorded(), same) << "round " << round;
    if (same) {
      EXPECT_EQ(Records(e.ed.History().UndoList()), undo) << "round " << round;
    } else {
      EXPECT_FALSE(e.ed.History().CanUndo()) << "round " << round;
    }
  }
}
