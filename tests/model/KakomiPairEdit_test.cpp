/*
 * Checks the editing of a list of enclosing pairs, where an entry is a left part, a space and a
 * right part in one string. The operations work on a page that holds the list, the selected index
 * (-1 for none) and two input fields. Add and Replace join the fields into an entry and return an
 * empty string, or a message when a side is missing. The other operations reorder, delete or split
 * entries, and an index outside the list changes nothing.
 */
#include "model/KakomiPairEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

const char kKagi[] = "\x81\x75 \x81\x76"; // 「 」
const char kOpen[] = "\x81\x75";          // 「
const char kClose[] = "\x81\x76";         // 」
const char kWideSpace[] = "\x81\x40";     // full-width space (trail 0x40)

// Fills the page in the order list, selected index, left field, right field; fields left out are
// empty.
TKakomiPage Page(List list, int selected, std::string left = {}, std::string right = {}) {
  return {std::move(list), selected, std::move(left), std::move(right)};
}

} // namespace

// The left field " < < " becomes "<<". The new entry goes in at index 0, so the selected "[ ]"
// moves from index 1 to 2 and the selection has to move with it.
TEST(KakomiPairEdit, AddPutsTheFieldsWithoutSpacesFirstAndEmptiesThem) {
  TKakomiPage page = Page({"( )", "[ ]"}, 1, " < < ", std::string(kWideSpace) + "> ");
  EXPECT_EQ(KakomiAdd(page), "");
  EXPECT_EQ(page.List, (List{std::string("<< ") + kWideSpace + ">", "( )", "[ ]"}))
      << "half-width spaces go, a full-width one stays";
  EXPECT_EQ(page.Selected, 2) << "the selected entry stays selected";
  EXPECT_EQ(page.Left, "");
  EXPECT_EQ(page.Right, "");
}

// Add strips the spaces before it looks for an empty side and Replace does so afterwards, so a
// field of spaces is refused by Add but accepted by Replace.
TEST(KakomiPairEdit, AddAndReplaceRefuseAnEmptySideAndChangeNothing) {
  struct {
    const char *name;
    std::string left, right;
    bool addRefuses, replaceRefuses;
  } cases[] = {
      {"left empty", "", kClose, true, true},
      {"right empty", kOpen, "", true, true},
      // The replace check looks at the fields before the spaces go.
      {"left of two spaces", "  ", kClose, true, false},
      {"right of one space", kOpen, " ", true, false},
  };
  for (const auto &c : cases) {
    TKakomiPage added = Page({"( )"}, 0, c.left, c.right);
    EXPECT_EQ(KakomiAdd(added), c.addRefuses ? KakomiBothSidesText : "") << c.name;
    // Only a refusal is checked further, because a successful add changes the list and empties the
    // fields.
    if (c.addRefuses) {
      EXPECT_EQ(added.List, List{"( )"}) << c.name;
      EXPECT_EQ(added.Left, c.left) << c.name << ": the fields stay for correcting";
    }
    TKakomiPage replaced = Page({"( )"}, 0, c.left, c.right);
    EXPECT_EQ(KakomiReplace(replaced), c.replaceRefuses ? KakomiBothSidesText : "") << c.name;
    if (c.replaceRefuses) {
      EXPECT_EQ(replaced.List, List{"( )"}) << c.name;
    }
  }
}

TEST(KakomiPairEdit, ReplaceChangesTheSelectedEntryOnly) {
  TKakomiPage page = Page({"( )", "[ ]", "{ }"}, 1, "< ", " >");
  EXPECT_EQ(KakomiReplace(page), "");
  EXPECT_EQ(page.List, (List{"( )", "< >", "{ }"}));
  EXPECT_EQ(page.Selected, 1);
  // Joining the two fields tests in one go that both were emptied.
  EXPECT_EQ(page.Left + page.Right, "");

  // A field of spaces passes the check and gives an empty part.
  page = Page({"( )"}, 0, "  ", ")");
  EXPECT_EQ(KakomiReplace(page), "");
  EXPECT_EQ(page.List, List{" )"});

  // With nothing selected Replace still returns the empty string, so the caller gets no message
  // although the list did not change.
  page = Page({"( )"}, -1, "<", ">");
  EXPECT_EQ(KakomiReplace(page), "");
  EXPECT_EQ(page.List, List{"( )"}) << "nothing selected: the list stays";
}

// The selection follows the moved entry, so the same command can be repeated on it. A delete
// leaves nothing selected, and a move that would pass either end changes neither the list nor the
// index.
TEST(KakomiPairEdit, DeleteAndMovesActOnTheSelectedEntry) {
  const List abcd = {"a a", "b b", "c c", "d d"};
  struct {
    const char *name;
    void (*op)(TKakomiPage &);
    int selected;
    List list;
    int selectedAfter;
  } cases[] = {
      {"delete", KakomiDelete, 2, {"a a", "b b", "d d"}, -1},
      {"delete, none selected", KakomiDelete, -1, abcd, -1},
      {"up", KakomiUp, 2, {"a a", "c c", "b b", "d d"}, 1},
      {"up at the top", KakomiUp, 0, abcd, 0},
      {"up, none selected", KakomiUp, -1, abcd, -1},
      {"down", KakomiDown, 1, {"a a", "c c", "b b", "d d"}, 2},
      {"down at the bottom", KakomiDown, 3, abcd, 3},
      {"down, none selected", KakomiDown, -1, abcd, -1},
      {"top", KakomiTop, 3, {"d d", "a a", "b b", "c c"}, 0},
      {"top of the first", KakomiTop, 0, abcd, 0},
      {"top, none selected", KakomiTop, -1, abcd, -1},
  };
  for (const auto &c : cases) {
    TKakomiPage page = Page(abcd, c.selected);
    c.op(page);
    EXPECT_EQ(page.List, c.list) << c.name;
    EXPECT_EQ(page.Selected, c.selectedAfter) << c.name;
  }
}

TEST(KakomiPairEdit, ADoubleClickPutsTheEntrysPartsIntoTheFields) {
  TKakomiPage page = Page({"( )", kKagi, "**"}, -1, "x", "y");
  KakomiPick(page, 1);
  EXPECT_EQ(page.Left, kOpen);
  EXPECT_EQ(page.Right, kClose);
  // "**" has no space to split at, so the whole entry counts as the right part and the left field
  // is emptied.
  KakomiPick(page, 2);
  EXPECT_EQ(page.Left, "");
  EXPECT_EQ(page.Right, "**");
  KakomiPick(page, 3); // beyond the list: nothing
  EXPECT_EQ(page.Right, "**");
}

TEST(KakomiPairEdit, LearningMovesTheAcceptedEntryToTheTop) {
  List pairs = {"1 1", "2 2", "3 3", "4 4", "5 5", "6 6"};
  // The entry at index 4 moves to the front and the entries before it shift down by one, while "6
  // 6" behind it keeps its place.
  KakomiAge(pairs, 4, true);
  EXPECT_EQ(pairs, (List{"5 5", "1 1", "2 2", "3 3", "4 4", "6 6"}));
  KakomiAge(pairs, 0, true);
  EXPECT_EQ(pairs[0], "5 5");
  KakomiAge(pairs, 3, false);
  EXPECT_EQ(pairs, (List{"5 5", "1 1", "2 2", "3 3", "4 4", "6 6"})) << "learning off";
  // Index 6 is one past the last entry and must be ignored, neither read nor moved.
  KakomiAge(pairs, 6, true);
  EXPECT_EQ(pairs.size(), 6u);
}
