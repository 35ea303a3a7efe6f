/*
 * Exercises a two-level tree with groups at the top and templates beneath them, in which each node
 * owns an entry in a table of records. The fixture builds one small tree and keeps its node ids.
 * Tests choose nodes through the selection, call an operation that acts on it, and mostly compare
 * the whole tree written as a string. Other tests watch how record entries are freed and reused,
 * and the last one turns the tree into its forest form and back.
 */
#include "model/Templates.h"

#include "plat/CodePage.h"

#include <gtest/gtest.h>

namespace {

using NodeId = TemplateTree::NodeId;

std::string Sj(std::string_view utf8) {
  return plat::Utf8ToSjis(utf8).text;
}

TTagData GroupData() {
  return TTagData::Group();
}
TTagData TemplateData() {
  return TTagData::Template("");
}

// The tree as text: groups and their templates in order, "[G: a b] [H:]";
// a collapsed group is written with "-".
std::string Shape(const TemplateTree &t) {
  std::string out;
  for (NodeId top : t.Children(TemplateTree::None)) {
    if (!out.empty()) out += ' ';
    out += '[';
    // The mark is written just for groups that have templates, so an empty group reads "[I:]"
    // whether it is expanded or not.
    if (!t.Expanded(top) && !t.Children(top).empty()) out += '-';
    out += t.Caption(top) + ':';
    for (NodeId c : t.Children(top))
      out += ' ' + t.Caption(c);
    out += ']';
  }
  return out;
}

class Tree : public testing::Test {
public:
  // [G: a b c] [H: d] [I:]
  void SetUp() override {
    // The order of these calls fixes the record numbers that the record tests count on.
    G = t.Add(TemplateTree::None, "G", GroupData());
    a = t.Add(G, "a", TemplateData());
    b = t.Add(G, "b", TemplateData());
    c = t.Add(G, "c", TemplateData());
    H = t.Add(TemplateTree::None, "H", GroupData());
    d = t.Add(H, "d", TemplateData());
    I = t.Add(TemplateTree::None, "I", GroupData());
    // Expanded from the start, so the expected strings carry no "-".
    for (NodeId g : {G, H, I})
      t.SetExpanded(g, true);
  }
  // The move's own result is dropped: a refused move shows as an unchanged shape.
  std::string After(bool (TemplateTree::*move)(), NodeId node) {
    t.SelectOnly(node);
    (t.*move)();
    return Shape(t);
  }
  TemplateTree t;
  NodeId G, a, b, c, H, d, I;
};

TEST_F(Tree, MoveUpFollowsEveryRule) {
  // The node is given as a pointer to a fixture member, not as an id, because SetUp fills in the
  // ids anew for each case and the loop must read the current one.
  struct Case {
    const char *name;
    NodeId Tree::*node;
    const char *shape;
  } cases[] = {
      {"template before its previous sibling", &Tree::b, "[G: b a c] [H: d] [I:]"},
      {"first template to the end of the previous group", &Tree::d, "[G: a b c d] [H:] [I:]"},
      {"first template of the first group stays", &Tree::a, "[G: a b c] [H: d] [I:]"},
      {"group before its previous sibling", &Tree::H, "[H: d] [G: a b c] [I:]"},
      {"first group stays", &Tree::G, "[G: a b c] [H: d] [I:]"},
  };
  for (const Case &k : cases) {
    t = TemplateTree();
    SetUp();
    EXPECT_EQ(After(&TemplateTree::MoveUp, this->*k.node), k.shape) << k.name;
  }
}

TEST_F(Tree, MoveDownFollowsEveryRule) {
  // Crossing a group border is one step in either direction: c moves from the end of G to the
  // start of H, and moving it up again would put it back at the end of G.
  struct Case {
    const char *name;
    NodeId Tree::*node;
    const char *shape;
  } cases[] = {
      {"template past its next sibling", &Tree::a, "[G: b a c] [H: d] [I:]"},
      {"template with one after goes to the end", &Tree::b, "[G: a c b] [H: d] [I:]"},
      {"last template to the start of the next group", &Tree::c, "[G: a b] [H: c d] [I:]"},
      {"last template of the last group with templates moves on", &Tree::d,
       "[G: a b c] [H:] [I: d]"},
      {"group past its next sibling", &Tree::G, "[H: d] [G: a b c] [I:]"},
      {"group with one after goes to the end", &Tree::H, "[G: a b c] [I:] [H: d]"},
      {"last group stays", &Tree::I, "[G: a b c] [H: d] [I:]"},
  };
  for (const Case &k : cases) {
    t = TemplateTree();
    SetUp();
    EXPECT_EQ(After(&TemplateTree::MoveDown, this->*k.node), k.shape) << k.name;
  }
}

TEST_F(Tree, LastTemplateOfTheLastGroupStays) {
  // With e in the last group there is no following group to move into, so MoveDown returns false.
  NodeId e = t.Add(I, "e", TemplateData());
  t.SelectOnly(e);
  EXPECT_FALSE(t.MoveDown());
  EXPECT_EQ(Shape(t), "[G: a b c] [H: d] [I: e]");
}

TEST_F(Tree, MovesNeedExactlyOneSelectedNode) {
  t.SetSelection({a, b});
  EXPECT_FALSE(t.MoveDown());
  EXPECT_FALSE(t.MoveUp());
  t.ClearSelection();
  EXPECT_FALSE(t.MoveDown());
  EXPECT_EQ(Shape(t), "[G: a b c] [H: d] [I:]");
  t.SetSelection({b});
  EXPECT_TRUE(t.MoveDown());
  EXPECT_TRUE(t.Selected(b)); // the moved node stays selected
}

TEST_F(Tree, ToolsAndOneTemplateSelectedFollowTheSelection) {
  // The four characters stand for up, down, delete and exactly one template selected.
  auto tools = [&] {
    TemplateTree::ToolState s = t.Tools();
    return std::string(s.Up ? "U" : "-") + (s.Down ? "D" : "-") + (s.Delete ? "X" : "-") +
           (t.OneTemplateSelected() ? "1" : "-");
  };
  EXPECT_EQ(tools(), "----");
  t.SetSelection({a});
  // Up is offered although a is the first template of the first group and MoveUp would leave it
  // there: the tools depend on what is selected, not on its position.
  EXPECT_EQ(tools(), "UDX1");
  t.SetSelection({G});
  EXPECT_EQ(tools(), "UDX-");
  t.SetSelection({a, d});
  EXPECT_EQ(tools(), "--X-");
}

TEST_F(Tree, NewGroupGoesBeforeTheSelectedNodeOrItsGroup) {
  // d lies in H, so the new group goes before H, at index 1.
  t.SelectOnly(d);
  NodeId n = t.NewGroup();
  EXPECT_EQ(t.Caption(n), Sj("新規グループ"));
  EXPECT_FALSE(t.IsTemplate(n));
  EXPECT_EQ(t.Children(TemplateTree::None)[1], n);
  t.SelectOnly(I);
  NodeId m = t.NewGroup(); // [G] [n] [H] [m] [I]
  EXPECT_EQ(t.Children(TemplateTree::None)[3], m);
  // With nothing selected the new group goes to the end.
  t.ClearSelection();
  NodeId last = t.NewGroup();
  EXPECT_EQ(t.Children(TemplateTree::None).back(), last);
}

TEST_F(Tree, DeletingAGroupWithOneOfItsTemplatesSelected) {
  // Deleting G already takes b with it, so b must not be deleted a second time. d goes on its own,
  // which leaves H empty but present.
  t.SetSelection({G, b, d});
  t.DeleteSelection();
  EXPECT_EQ(Shape(t), "[H:] [I:]");
  EXPECT_EQ(t.NodeCount(), 2u);
  EXPECT_EQ(t.SelectionCount(), 0u);
}

TEST_F(Tree, RecordsReuseTheLowestFreeEntryAndDropFreeEntriesAtTheEnd) {
  // Records 0..6 in order of adding: G a b c H d I.
  EXPECT_EQ(t.RecordTableSize(), 7u);
  // Entries 1 and 3 lie in the middle, so the table keeps its size and x then takes 1, the lower
  // of the two.
  t.SetSelection({a, c});
  t.DeleteSelection(); // frees 1 and 3
  EXPECT_EQ(t.RecordTableSize(), 7u);
  NodeId x = t.Add(H, "x", TemplateData());
  EXPECT_EQ(t.Record(x), 1);
  t.SetSelection({I});
  t.DeleteSelection(); // frees 6, the last entry
  EXPECT_EQ(t.RecordTableSize(), 6u);
  t.SetSelection({H}); // H (4), d (5) and x (1)
  t.DeleteSelection();
  // 3, 4 and 5 are free at the end now: the table ends after b (2).
  EXPECT_EQ(t.RecordTableSize(), 3u);
  // Only G (0) and b (2) are left, so y fills the gap at 1 and z, finding none, extends the table
  // at 3.
  EXPECT_EQ(t.Record(t.Add(G, "y", TemplateData())), 1);
  EXPECT_EQ(t.Record(t.Add(G, "z", TemplateData())), 3);
}

TEST_F(Tree, WhileThePanelMovesDeletedNodesKeepTheirRecords) {
  t.SetPanelMoving(true);
  // Read before the deletion, while d is still a node of the tree.
  int record = t.Record(d);
  t.SelectOnly(H);
  t.DeleteSelection();
  EXPECT_TRUE(t.RecordInUse(record));
  t.SetPanelMoving(false);
  EXPECT_EQ(t.RecordTableSize(), 7u);
}

TEST_F(Tree, RenameKeepsTheOldCaptionWhenEmpty) {
  EXPECT_FALSE(t.Rename(G, ""));
  EXPECT_EQ(t.Caption(G), "G");
  EXPECT_TRUE(t.Rename(G, "New"));
  EXPECT_EQ(t.Caption(G), "New");
}

TEST_F(Tree, ExpandAllThenRenameStoresEveryGroupExpanded) {
  // Collapsing first makes sure that the expanded state found at the end comes from ExpandAll;
  // renaming a template must not disturb it.
  t.CollapseAll();
  EXPECT_FALSE(t.ToForest()[0].Expanded);
  t.ExpandAll();
  t.Rename(a, "a2");
  for (const TemplateFileNode &n : t.ToForest())
    EXPECT_TRUE(n.Expanded) << n.Caption;
}

TEST_F(Tree, RegisterNewAppendsToTheSelectedTemplatesGroup) {
  t.SetExpanded(H, false);
  // The second argument names the primary node, whose group receives the new template: H for d,
  // although a of G is selected too. The empty title becomes the default caption.
  t.SetSelection({d, a}, d);
  NodeId n = t.RegisterNew("", "body", true);
  EXPECT_EQ(Shape(t), "[G: a b c] [H: d " + Sj("名称未設定") + "] [I:]");
  EXPECT_TRUE(t.Expanded(H)); // made visible
  EXPECT_EQ(t.Selection(), std::vector<NodeId>{n});
  EXPECT_EQ(t.Data(n), TTagData::Template("body", true));
}

TEST_F(Tree, RegisterNewWithoutSelectionTakesTheFirstNode) {
  // The fixture leaves nothing selected, so the first node, G, decides the group.
  t.RegisterNew("T", "", false);
  EXPECT_EQ(Shape(t), "[G: a b c T] [H: d] [I:]");
}

TEST(TreeEmpty, RegisterNewInAnEmptyTreeMakesTheDefaultGroup) {
  TemplateTree t;
  NodeId n = t.RegisterNew("T", "x", false);
  EXPECT_EQ(Shape(t), "[" + Sj("デフォルト") + ": T]");
  EXPECT_FALSE(t.IsTemplate(t.Parent(n)));
}

TEST_F(Tree, OverwriteTakesThePrimaryTemplateAndKeepsAnEmptyTitle) {
  // G is selected as well, but the primary node b is the one overwritten, and it is the only one
  // selected afterwards.
  t.SetSelection({b, G}, b);
  EXPECT_TRUE(t.OverwriteSelected("", "new", true));
  EXPECT_EQ(t.Caption(b), "b");
  EXPECT_EQ(t.Data(b).Content, "new");
  EXPECT_TRUE(t.Data(b).Plain);
  EXPECT_EQ(t.Selection(), std::vector<NodeId>{b});
  EXPECT_TRUE(t.OverwriteSelected("B", "new", false));
  EXPECT_EQ(t.Caption(b), "B");
  // A group has no content to replace, so the call returns false and even the caption stays.
  t.SelectOnly(G);
  EXPECT_FALSE(t.OverwriteSelected("X", "y", false));
  EXPECT_EQ(t.Caption(G), "G");
  t.ClearSelection();
  EXPECT_FALSE(t.OverwriteSelected("X", "y", false));
}

TEST_F(Tree, ForestRoundTripKeepsStructureExpansionAndRecords) {
  // Collapsing H puts both expansion states into the round trip. Comparing the forests also covers
  // the empty group I, whose state the shape string does not show.
  t.SetExpanded(H, false);
  TemplateForest forest = t.ToForest();
  TemplateTree copy;
  copy.Assign(forest);
  EXPECT_EQ(Shape(copy), Shape(t));
  EXPECT_EQ(copy.ToForest(), forest);
  EXPECT_EQ(copy.RecordTableSize(), 7u);
}

} // namespace
