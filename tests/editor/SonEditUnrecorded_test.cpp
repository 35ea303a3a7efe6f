// Edits shown but never recorded (the enclosure preview): the history and
// Modified survive a span whose edits leave the text as it was, and are
// dropped when they do not.
#include "editor/SonEdit.h"

#include "FakeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Engine {
  FakeHost host;
  ZIvoVodu ed{host};
  std::vector<bool> modifyEvents;
  explicit Engine(bool wrap = false, int column = 72) {
    ed.SetClientSize(800, 400);
    ed.SetColumn(column);
    ed.SetWordWrap(wrap);
    ed.OnChangeModify = [this](ZIvoVodu &, bool m) { modifyEvents.push_back(m); };
  }
  // Replaces the selection by `text` and selects it backwards, as a preview.
  void Show(const std::string &text) {
    ed.SetSelText(text);
    ed.SelectChars(-static_cast<int>(text.size()));
  }
};

// The records as comparable values.
std::vector<std::string> Records(const TUndoList &list) {
  std::vector<std::string> out;
  for (const TUndoRecord &r : list)
    out.push_back(std::to_string(r.Kind) + "@" + std::to_string(r.Row) + ":" +
                  std::to_string(r.Column) + "=" + r.Text);
  return out;
}

} // namespace

TEST(SonEditUnrecorded, APreviewPutBackKeepsBothListsAndModified) {
  Engine e;
  e.ed.TypeText("abc");
  e.ed.TypeText("d");
  e.ed.Undo(); // "abc", with "d" to redo
  const auto undo = Records(e.ed.UndoList());
  const auto redo = Records(e.ed.RedoList());
  e.ed.SelectAll();
  e.ed.BeginUnrecorded();
  EXPECT_FALSE(e.ed.UndoRec);
  e.Show("(abc)");
  e.Show("\x81\x75"
         "abc\x81\x76");
  e.Show("abc");
  EXPECT_TRUE(e.ed.EndUnrecorded());
  EXPECT_TRUE(e.ed.UndoRec);
  EXPECT_EQ(Records(e.ed.UndoList()), undo);
  EXPECT_EQ(Records(e.ed.RedoList()), redo);
  EXPECT_TRUE(e.ed.CanRedo());
  e.ed.Redo();
  EXPECT_EQ(e.ed.GetText(), "abcd");
  e.ed.Undo();
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "");
  EXPECT_FALSE(e.ed.Modified());
}

TEST(SonEditUnrecorded, AnUnmodifiedDocumentIsUnmodifiedAgainAfterThePreview) {
  Engine e;
  e.ed.SetText("abc");
  e.modifyEvents.clear();
  e.ed.SelectAll();
  e.ed.BeginUnrecorded();
  e.Show("[abc]");
  EXPECT_TRUE(e.ed.Modified()) << "the preview shows as a change meanwhile";
  e.Show("abc");
  EXPECT_TRUE(e.ed.EndUnrecorded());
  EXPECT_FALSE(e.ed.Modified());
  EXPECT_EQ(e.modifyEvents, (std::vector<bool>{true, false}));
}

TEST(SonEditUnrecorded, AnyNetChangeDropsTheHistoryAsBefore) {
  Engine e;
  e.ed.TypeText("abc");
  e.ed.SelectAll();
  e.ed.BeginUnrecorded();
  e.Show("abd");
  EXPECT_FALSE(e.ed.EndUnrecorded());
  EXPECT_FALSE(e.ed.CanUndo());
  EXPECT_TRUE(e.ed.Modified());
  EXPECT_TRUE(e.ed.HistoryTruncated());
  EXPECT_EQ(e.ed.GetText(), "abd");
}

TEST(SonEditUnrecorded, NothingIsRecordedOrUndoneWithinTheSpan) {
  Engine e;
  e.ed.TypeText("abc");
  e.ed.BeginUnrecorded();
  e.ed.UndoRec = true; // switched on by someone else: still nothing is kept
  e.ed.TypeText("x");
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "abcx") << "Undo waits for the span to end";
  e.ed.KeyBackSpace();
  EXPECT_TRUE(e.ed.EndUnrecorded());
  EXPECT_EQ(Records(e.ed.UndoList()).size(), 1u);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "");
}

TEST(SonEditUnrecorded, APreviewAcrossWrappedRowsAndLineBreaksIsCheckedByItsBytes) {
  Engine e(true, 10);
  e.ed.SetText("0123456789abcdefghij\r\nklmno");
  e.ed.TypeText("Z");
  ASSERT_GT(e.ed.RowCount(), 2);
  const std::string before = e.ed.GetText();
  e.ed.SetSelection(5, 0, 3, 2);
  const std::string selected = e.ed.SelText();
  e.ed.BeginUnrecorded();
  e.Show("<<" + selected + ">>");
  e.Show(selected);
  EXPECT_TRUE(e.ed.EndUnrecorded());
  EXPECT_EQ(e.ed.GetText(), before);
  e.ed.Undo();
  EXPECT_EQ(e.ed.GetText(), "0123456789abcdefghij\r\nklmno");
}

TEST(SonEditUnrecorded, ANewTextEndsTheSpan) {
  Engine e;
  e.ed.TypeText("abc");
  e.ed.BeginUnrecorded();
  e.ed.SetText("other");
  EXPECT_FALSE(e.ed.InUnrecorded());
  EXPECT_FALSE(e.ed.EndUnrecorded());
  EXPECT_TRUE(e.ed.UndoRec);
  e.ed.TypeText("x");
  EXPECT_TRUE(e.ed.CanUndo()) << "recording goes on as usual";
}
