// The position tree: a recursive-descent parse of the standardized tokens
// that computes nullable, first, last and follow positions as nodes are made.
#include "regex/bmREKit.h"

#include <algorithm>

namespace {

// The marks are negative so that they cannot collide with character codes, which start at 0.
// NewRangeNode relies on the sign: a negative code gets its leaf without a look at the partition.
constexpr std::int32_t kEndMarker = -1;
constexpr std::int32_t kLineHead = -2;
constexpr std::int32_t kLineTail = -3;
// The leaf of a class that excludes every code: no interval of the
// partition, so it never reads anything.
constexpr std::int32_t kNoCode = -4;

// Copies the token being parsed, so the error keeps whatever that token records besides its kind.
// A null pointer gives a default token.
TbmREToken TooComplexToken(const TbmREToken *at) {
  TbmREToken t;
  if (at) t = *at;
  t.Kind = bmtkTooComplex;
  return t;
}

} // namespace

// ---------------------------------------------------------- TbmRELeafNodeSet

void TbmRELeafNodeSet::Add(int leaf) {
  // FItems stays sorted and free of duplicates; Contains and AddSet depend on that for the binary
  // search and the linear merge.
  auto it = std::lower_bound(FItems.begin(), FItems.end(), leaf);
  if (it == FItems.end() || *it != leaf) FItems.insert(it, leaf);
}

void TbmRELeafNodeSet::AddSet(const TbmRELeafNodeSet &other) {
  if (&other == this) throw std::runtime_error("TbmRELeafNodeSet.AddSet: Internal Error");
  if (other.FItems.empty()) return;
  std::vector<int> merged;
  merged.reserve(FItems.size() + other.FItems.size());
  std::set_union(FItems.begin(), FItems.end(), other.FItems.begin(), other.FItems.end(),
                 std::back_inserter(merged));
  FItems.swap(merged);
}

std::unique_ptr<TbmRELeafNodeSet> TbmRELeafNodeSet::Copy() const {
  auto copy = std::make_unique<TbmRELeafNodeSet>();
  copy->FItems = FItems;
  return copy;
}

bool TbmRELeafNodeSet::Contains(int leaf) const {
  return std::binary_search(FItems.begin(), FItems.end(), leaf);
}

// ----------------------------------------------------------------- TbmRETree

void TbmRETree::Clear() {
  FRoot = nullptr;
  FInternals.clear();
  FLeaves.clear();
  LineHead = false;
  LineTail = false;
  // An exception during Build leaves the token pointer, the cursor and the depth as they were, so
  // the next Build relies on this reset.
  FTokens = nullptr;
  FCur = 0;
  FDepth = 0;
  FMembers = 0;
}

// FMembers is a running total of set work that only Clear lowers, not the present size of the
// sets. Passing the limit ends the parse with an error at the current token, if there is one.
void TbmRETree::Grow(std::size_t members) {
  FMembers += members;
  if (FMembers > kbmREMaxMembers) {
    const TbmREToken *at = FTokens && FCur < FTokens->Count() ? &Current() : nullptr;
    throw EbmREToken(TooComplexToken(at));
  }
}

// Each merge is charged with the members it walks, not only with those it
// adds: patterns such as a?a?a?... otherwise take cubic time within budget.
void TbmRETree::AddFollow(const TbmRELeafNodeSet &from, const TbmRELeafNodeSet &add) {
  if (add.Items().empty()) return;
  for (int id : from.Items()) {
    TbmRELeafNodeSet &follow = FLeaves[static_cast<std::size_t>(id)]->Follow;
    // Charged before the merge, so the limit stops the work instead of reporting it afterwards. A
    // follow set of 3 merged with 2 positions costs 5 even if nothing new is added.
    Grow(follow.Items().size() + add.Items().size());
    follow.AddSet(add);
  }
}

TbmRELeafNode *TbmRETree::NewCharLeaf(std::int32_t lo, std::int32_t hi) {
  // Asking for more than the whole budget makes Grow throw, so one leaf too many ends in the same
  // too-complex error.
  if (static_cast<int>(FLeaves.size()) >= kbmREMaxLeaves) Grow(kbmREMaxMembers + 1);
  auto leaf = std::make_unique<TbmRECharNode>();
  leaf->Id = static_cast<int>(FLeaves.size());
  leaf->Lo = lo;
  leaf->Hi = hi;
  leaf->First.Add(leaf->Id);
  leaf->Last.Add(leaf->Id);
  Grow(2);
  FLeaves.push_back(std::move(leaf));
  return FLeaves.back().get();
}

// The leaf takes an id so that ids stay equal to indexes in FLeaves, but its First and Last remain
// empty, so it enters no first, last or follow set.
TbmRELeafNode *TbmRETree::NewEpsilon() {
  auto leaf = std::make_unique<TbmREEpsilonNode>();
  leaf->Id = static_cast<int>(FLeaves.size());
  leaf->Nullable = true;
  FLeaves.push_back(std::move(leaf));
  return FLeaves.back().get();
}

// In a?b the first set is {a, b}, because a nullable left side lets a match start at b; the last
// set mirrors this with the right side. Nodes are held by unique_ptr, so pointers handed out stay
// valid while the vectors grow.
TbmRENode *TbmRETree::NewCat(TbmRENode *c1, TbmRENode *c2) {
  auto node = std::make_unique<TbmRECatNode>();
  node->Nullable = c1->Nullable && c2->Nullable;
  node->First = c1->First;
  if (c1->Nullable) node->First.AddSet(c2->First);
  node->Last = c2->Last;
  if (c2->Nullable) node->Last.AddSet(c1->Last);
  Grow(node->First.Items().size() + node->Last.Items().size());
  AddFollow(c1->Last, c2->First);
  FInternals.push_back(std::move(node));
  return FInternals.back().get();
}

TbmRENode *TbmRETree::NewUnion(TbmRENode *c1, TbmRENode *c2) {
  auto node = std::make_unique<TbmREUnionNode>();
  node->Nullable = c1->Nullable || c2->Nullable;
  node->First = c1->First;
  node->First.AddSet(c2->First);
  node->Last = c1->Last;
  node->Last.AddSet(c2->Last);
  Grow(node->First.Items().size() + node->Last.Items().size());
  FInternals.push_back(std::move(node));
  return FInternals.back().get();
}

// The loop exists only in the follow sets: each last position gains the first positions, so in
// (ab)* the b is followed by a.
TbmRENode *TbmRETree::NewClosure(TbmRENode *n) {
  auto node = std::make_unique<TbmREClosureNode>();
  node->Nullable = true;
  node->First = n->First;
  node->Last = n->Last;
  Grow(node->First.Items().size() + node->Last.Items().size());
  AddFollow(n->Last, n->First);
  FInternals.push_back(std::move(node));
  return FInternals.back().get();
}

// A leaf for a character range must cover exactly one interval of the partition. If [a-z] was
// split around m, the result is a union of the leaves a-l, m and n-z.
TbmRENode *TbmRETree::NewRangeNode(std::int32_t lo, std::int32_t hi) {
  if (lo < 0) return NewCharLeaf(lo, hi);
  const TbmREWchRanges &ranges = *FRanges;
  int index = ranges.Find(lo, hi);
  if (index < ranges.Count() && ranges[index] == TbmREWchRange{lo, hi}) return NewCharLeaf(lo, hi);
  // The partition has split the interval: one leaf per piece, from the piece
  // that starts at lo (just before the lower bound) up to the one ending at hi.
  int i = index - 1;
  if (i < 0 || ranges[i].Lo != lo)
    throw std::runtime_error("TbmRETree.NewRangeNode: Internal Error");
  TbmRENode *node = NewCharLeaf(ranges[i].Lo, ranges[i].Hi);
  while (ranges[i].Hi < hi) {
    ++i;
    // A gap between pieces would silently drop codes from the range, so it is treated as an
    // internal error.
    if (i >= ranges.Count() || ranges[i].Lo != ranges[i - 1].Hi + 1)
      throw std::runtime_error("TbmRETree.NewRangeNode: Internal Error");
    node = NewUnion(node, NewCharLeaf(ranges[i].Lo, ranges[i].Hi));
  }
  return node;
}

// The dot reads every code up to 0xFFFF except 10 and 13, line feed and carriage return.
TbmRENode *TbmRETree::NewDotNode() {
  // One statement per piece: leaves are numbered in the order they are made.
  TbmRENode *lowCodes = NewRangeNode(0, 9);
  TbmRENode *node = NewUnion(lowCodes, NewRangeNode(11, 12));
  return NewUnion(node, NewRangeNode(14, 0xFFFF));
}

// The cursor stays on the last token, so the parser's loops end only if the list closes with
// bmtkEnd.
void TbmRETree::Advance() {
  if (FCur + 1 < FTokens->Count()) ++FCur;
}

// Rewrites the kind in the token list itself and throws a copy, so the list no longer describes
// the pattern afterwards.
void TbmRETree::RaiseAt(std::uint8_t kind) {
  Current().Kind = kind;
  throw EbmREToken(Current());
}

void TbmRETree::Build(TbmRETokens &tokens, TbmREWchRanges &ranges) {
  Clear();
  if (tokens.Count() == 0) throw std::runtime_error("TbmRETree.Build: Internal Error");
  FTokens = &tokens;
  FRanges = &ranges;
  FCur = 0;
  TbmRENode *root = ParseUnion();
  // ParseUnion returns only at a right parenthesis or the end, so anything else here is an
  // unmatched parenthesis, as in "a)".
  if (Current().Kind != bmtkEnd) RaiseAt(bmtkInvalidChar);
  TbmRELeafNode *end = NewCharLeaf(kEndMarker, kEndMarker);
  FRoot = NewCat(root, end);
  // Needs the first set of the finished root and the end marker in the follow sets, so it has to
  // come after the concatenation.
  ApplyAnchorRule(end->Id);
  FTokens = nullptr;
}

namespace {

bool EndsCat(std::uint8_t kind) {
  return kind == bmtkUnion || kind == bmtkRightParen || kind == bmtkEnd;
}

} // namespace

// Precedence comes from the call chain: alternatives are made of concatenations, those of repeats,
// those of atoms, and a parenthesized atom starts again here.
TbmRENode *TbmRETree::ParseUnion() {
  TbmRENode *node = ParseCat();
  while (Current().Kind == bmtkUnion) {
    Advance();
    node = NewUnion(node, ParseCat());
  }
  return node;
}

TbmRENode *TbmRETree::ParseCat() {
  // An empty alternative, as in "a|" or "()", matches the empty string.
  if (EndsCat(Current().Kind)) return NewEpsilon();
  TbmRENode *node = ParseRepeat();
  while (!EndsCat(Current().Kind))
    node = NewCat(node, ParseRepeat());
  return node;
}

// Takes at most one operator. A second one in a row is left to ParseAtom, which raises
// bmtkNeedAtom.
TbmRENode *TbmRETree::ParseRepeat() {
  TbmRENode *node = ParseAtom();
  switch (Current().Kind) {
  case bmtkAsterisk:
    node = NewClosure(node);
    break;
  case bmtkPlus:
    // x+ is built as x followed by x*, both on the same leaves, so no positions are added and the
    // result is nullable only if x is.
    node = NewCat(node, NewClosure(node));
    break;
  case bmtkQuestion:
    node = NewUnion(node, NewEpsilon());
    break;
  default:
    return node;
  }
  Advance();
  return node;
}

TbmRENode *TbmRETree::ParseAtom() {
  TbmREToken &t = Current();
  TbmRENode *node = nullptr;
  switch (t.Kind) {
  case bmtkCharacter:
  case bmtkCharClass:
    node = NewRangeNode(t.Lo, t.Hi);
    break;
  case bmtkLeftParen:
    // Each open parenthesis adds a round of nested calls, so this bounds the recursion.
    if (++FDepth > kbmREMaxNesting) throw EbmREToken(TooComplexToken(&t));
    Advance();
    node = ParseUnion();
    if (Current().Kind != bmtkRightParen) RaiseAt(bmtkNeedRightParen);
    --FDepth;
    break;
  case bmtkLeftBracket:
    node = ParseClass();
    if (Current().Kind != bmtkRightBracket) RaiseAt(bmtkNeedRightBracket);
    break;
  case bmtkDot:
    node = NewDotNode();
    break;
  case bmtkLineHead:
    node = NewCharLeaf(kLineHead, kLineHead);
    break;
  case bmtkLineTail:
    node = NewCharLeaf(kLineTail, kLineTail);
    break;
  default:
    RaiseAt(bmtkNeedAtom);
  }
  Advance();
  return node;
}

// Returns null only when the list ends right after the bracket; ParseAtom then raises
// bmtkNeedRightBracket before the node is used.
TbmRENode *TbmRETree::ParseClass() {
  Advance();
  // A class whose complement was empty has no element: it matches nothing.
  if (Current().Kind == bmtkRightBracket) return NewCharLeaf(kNoCode, kNoCode);
  TbmRENode *node = nullptr;
  for (;;) {
    const TbmREToken &e = Current();
    if (e.Kind == bmtkRightBracket || e.Kind == bmtkEnd) return node;
    TbmRENode *element = NewRangeNode(e.Lo, e.Hi);
    node = node ? NewUnion(node, element) : element;
    Advance();
  }
}

// A line-head leaf stays an anchor only if a match can begin with it, as in "^a" or "b|^a". In
// "a^b" it becomes the plain character 0x5E.
void TbmRETree::ApplyAnchorRule(int endMarker) {
  for (auto &leaf : FLeaves) {
    if (leaf->Lo == kLineHead && leaf->Hi == kLineHead) {
      if (FRoot->First.Contains(leaf->Id))
        LineHead = true;
      else
        leaf->Lo = leaf->Hi = 0x5E;
    } else if (leaf->Lo == kLineTail && leaf->Hi == kLineTail) {
      // The line-tail leaf stays an anchor only if the end marker is its sole follower, as in
      // "a$". In "a$b" its follower is b, so it becomes the character 0x24.
      const auto &follow = leaf->Follow.Items();
      if (follow.size() == 1 && follow[0] == endMarker)
        LineTail = true;
      else
        leaf->Lo = leaf->Hi = 0x24;
    }
  }
}
