// bmREKit: the pattern scanner and its tokens, the character-interval
// partition, the ignore-case translator, the position tree and the
// deterministic automaton with its leftmost-longest matcher.
//
// Compilation runs scanner -> token list -> (ignore-case translation) ->
// Standardize (partition of every interval the pattern mentions) -> position
// tree -> automaton. The automaton's states are sets of tree leaves; its
// transitions are labelled with intervals of the partition. Line-head and
// line-tail anchors are the pseudo-characters -2 and -3, fed only by the
// matcher; -1 is the end of the text.
#pragma once

#include "regex/bmUtils.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// ------------------------------------------------------------------ tokens

enum TbmRETokenKind : std::uint8_t {
  bmtkCharacter = 0,
  bmtkCharClass = 1,
  bmtkUnion = 2,
  bmtkLeftParen = 3,
  bmtkRightParen = 4,
  bmtkAsterisk = 5,
  bmtkPlus = 6,
  bmtkQuestion = 7,
  bmtkLeftBracket = 8,
  bmtkNegLeftBracket = 9,
  bmtkRightBracket = 10,
  bmtkDot = 11,
  bmtkLineHead = 12,
  bmtkLineTail = 13,
  bmtkEnd = 14,
  bmtkLogicalOr = 15, // reserved, never produced
  bmtkLogicalAnd = 16,
  bmtkLogicalNot = 17,
  bmtkLogicalLeftParen = 18,
  bmtkLogicalRightParen = 19,
  bmtkNeedRightBracket = 20, // errors from here on
  bmtkInvalidCharClass = 21,
  bmtkInvalidEscape = 22,
  bmtkInvalidChar = 23,
  bmtkNeedRightParen = 24,
  bmtkNeedAtom = 25,
  // Our own error: the pattern is nested too deeply, or its tree or
  // automaton would exceed the limits below.
  bmtkTooComplex = 26,
};

// The name of a token kind, which is also the message of its error;
// "pattern too complex" for bmtkTooComplex, "" beyond.
const char *bmRETokenName(int kind);

// Limits that keep a runaway pattern from hanging the program or exhausting
// memory. Compilation stops with EbmREToken(bmtkTooComplex) beyond them.
inline constexpr int kbmREMaxNesting = 1000;  // depth of parentheses
inline constexpr int kbmREMaxStates = 100000; // automaton states
inline constexpr std::size_t kbmREMaxMembers = 1u
                                               << 24; // leaf-set members the tree builds or merges
// Members of all the automaton's state sets, and leaves gathered to build
// them: beyond these a build takes more than about half a second.
inline constexpr std::size_t kbmREMaxStateMembers = 1u << 20;
inline constexpr std::size_t kbmREMaxBuildWork = 1u << 23;
inline constexpr int kbmREMaxTokens = 300000; // tokens of one pattern
inline constexpr int kbmREMaxLeaves = 300000; // leaves of the position tree

struct TbmREToken {
  std::uint8_t Kind = bmtkCharacter;
  std::int32_t Lo = 0;
  std::int32_t Hi = 0;
  std::int32_t Start = 0; // byte offset of the token's text in the pattern
  std::int32_t End = 0;   // byte offset just after it
};

// A pattern error: what() is the name of Kind; the fields are copied from
// the offending token.
class EbmREToken : public std::runtime_error {
public:
  explicit EbmREToken(const TbmREToken &token);
  std::uint8_t Kind;
  std::int32_t Lo, Hi, Start, End;
};

class TbmREScanner;
class TbmREWchRanges;

class TbmRETokens {
public:
  virtual ~TbmRETokens() { FreeAll(); }
  // Empties the list; the scanner's tokens made before an error are kept
  // until then.
  virtual void FreeAll() { Items.clear(); }
  void Scan(TbmREScanner &scanner);
  // Collects every interval into the partition and rewrites negated classes
  // as positive ones.
  void Standardize(TbmREWchRanges &ranges);

  int Count() const { return static_cast<int>(Items.size()); }
  TbmREToken &operator[](int i) { return Items[static_cast<std::size_t>(i)]; }
  const TbmREToken &operator[](int i) const { return Items[static_cast<std::size_t>(i)]; }
  void Add(const TbmREToken &t) { Items.push_back(t); }

  std::vector<TbmREToken> Items;
};

// ----------------------------------------------------------------- scanner

class TbmREScanner {
public:
  explicit TbmREScanner(int kind = bmccShiftJIS);
  // Raises std::runtime_error("TbmREScanner.SetCharCode: can't create
  // reader") for a kind without a reader; the scanner then stays as it was.
  void SetCharCode(int kind);
  TbmCharCode CharCode() const { return FCharCode; }
  void Reset();
  void SetPattern(const std::string &pattern);
  void NextToken(TbmREToken &t);

  bool RegExp = true;     // false: every character is literal
  bool LogicalOp = false; // reserved

private:
  void ScanClassElement(TbmREToken &t, int c);
  int ReadEscapeOrRaise(TbmREToken &t);

  TbmCharCode FCharCode;
  std::unique_ptr<TbmWchReader> FReader;
  int FClassCount = 0;
};

// -------------------------------------------------------------- partition

struct TbmREWchRange {
  std::int32_t Lo;
  std::int32_t Hi;
  friend bool operator==(const TbmREWchRange &, const TbmREWchRange &) = default;
};

// Sorted, pairwise disjoint intervals of character codes.
class TbmREWchRanges {
public:
  // Refines the partition so that lo..hi is exactly the union of a run of
  // consecutive intervals; never merges, never adds anything outside lo..hi.
  void Add(std::int32_t lo, std::int32_t hi);
  // The same as Add of each interval, in one sort (any order gives the same
  // partition), so that a pattern with thousands of characters stays fast.
  void AddMany(const std::vector<TbmREWchRange> &ranges);
  void Complement(std::int32_t lo, std::int32_t hi);
  void AddDot();
  // Lower bound of (lo, hi), comparing lo first and hi second.
  int Find(std::int32_t lo, std::int32_t hi) const;
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  const TbmREWchRange &operator[](int i) const { return FItems[static_cast<std::size_t>(i)]; }
  const std::vector<TbmREWchRange> &Items() const { return FItems; }

private:
  std::vector<TbmREWchRange> FItems;
};

// ------------------------------------------------------------- translators

class TbmREDic {
public:
  virtual ~TbmREDic() = default;
  virtual void Translate(TbmRETokens &source, TbmRETokens &destination) = 0;
};

class TbmREDicFrame : public TbmREDic {
public:
  void Translate(TbmRETokens &source, TbmRETokens &destination) override;
  // Appends source[from, to) to the destination.
  virtual void CopyRange(const TbmRETokens &source, int from, TbmRETokens &destination, int to);
};

// Rewrites every ASCII letter outside a class as (x|X).
class TbmREAsciiIgnoreCaseDic : public TbmREDicFrame {
public:
  void CopyRange(const TbmRETokens &source, int from, TbmRETokens &destination, int to) override;
};

// ----------------------------------------------------------- position tree

// A set of leaves, identified by their creation number, sorted.
class TbmRELeafNodeSet {
public:
  void Add(int leaf);
  // Raises std::runtime_error("TbmRELeafNodeSet.AddSet: Internal Error")
  // when asked to add the set to itself.
  void AddSet(const TbmRELeafNodeSet &other);
  std::unique_ptr<TbmRELeafNodeSet> Copy() const;
  bool Contains(int leaf) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  int operator[](int i) const { return FItems[static_cast<std::size_t>(i)]; }
  const std::vector<int> &Items() const { return FItems; }
  void Assign(std::vector<int> sortedUnique) { FItems = std::move(sortedUnique); }
  friend bool operator==(const TbmRELeafNodeSet &, const TbmRELeafNodeSet &) = default;

private:
  std::vector<int> FItems;
};

class TbmRENode {
public:
  virtual ~TbmRENode() = default;
  TbmRELeafNodeSet First;
  TbmRELeafNodeSet Last;
  bool Nullable = false;
};

class TbmRELeafNode : public TbmRENode {
public:
  TbmRELeafNodeSet Follow;
  std::int32_t Lo = 0;
  std::int32_t Hi = 0;
  int Id = 0; // creation number: the leaf's identity in every set
};
class TbmRECharNode : public TbmRELeafNode {};
class TbmREEpsilonNode : public TbmRELeafNode {};
class TbmREInternalNode : public TbmRENode {};
class TbmRECatNode : public TbmREInternalNode {};
class TbmREUnionNode : public TbmREInternalNode {};
class TbmREClosureNode : public TbmREInternalNode {};

class TbmRETree {
public:
  void Build(TbmRETokens &tokens, TbmREWchRanges &ranges);
  void Clear();

  TbmRENode *Root() const { return FRoot; }
  // Every leaf (character and epsilon), indexed by its Id.
  const std::vector<std::unique_ptr<TbmRELeafNode>> &Leaves() const { return FLeaves; }
  bool LineHead = false;
  bool LineTail = false;

  TbmRELeafNode *NewCharLeaf(std::int32_t lo, std::int32_t hi);
  TbmRELeafNode *NewEpsilon();
  TbmRENode *NewCat(TbmRENode *c1, TbmRENode *c2);
  TbmRENode *NewUnion(TbmRENode *c1, TbmRENode *c2);
  TbmRENode *NewClosure(TbmRENode *n);
  TbmRENode *NewRangeNode(std::int32_t lo, std::int32_t hi);
  TbmRENode *NewDotNode();

private:
  TbmRENode *ParseUnion();
  TbmRENode *ParseCat();
  TbmRENode *ParseRepeat();
  TbmRENode *ParseAtom();
  TbmRENode *ParseClass();
  TbmREToken &Current() { return (*FTokens)[FCur]; }
  void Advance();
  [[noreturn]] void RaiseAt(std::uint8_t kind);
  void ApplyAnchorRule(int endMarker);
  void Grow(std::size_t members);
  void AddFollow(const TbmRELeafNodeSet &from, const TbmRELeafNodeSet &add);

  TbmRENode *FRoot = nullptr;
  std::vector<std::unique_ptr<TbmREInternalNode>> FInternals;
  std::vector<std::unique_ptr<TbmRELeafNode>> FLeaves;
  TbmRETokens *FTokens = nullptr;
  int FCur = 0;
  TbmREWchRanges *FRanges = nullptr;
  int FDepth = 0;
  std::size_t FMembers = 0;
};

// --------------------------------------------------------------- automaton

class TbmREState;

struct TbmRETransition {
  std::int32_t Lo;
  std::int32_t Hi;
  TbmREState *Target;
  TbmRETransition *Next;
};

class TbmREState {
public:
  TbmREState() = default;
  ~TbmREState();
  TbmREState(const TbmREState &) = delete;
  TbmREState &operator=(const TbmREState &) = delete;

  // δ(state, code): the target of the transition that reads `code`, or
  // nullptr.
  TbmREState *Delta(std::int32_t code) const;

  TbmRETransition *Transitions = nullptr;        // ascending by Lo, owned
  std::unique_ptr<TbmRELeafNodeSet> PositionSet; // only while building
  bool Accepting = false;
  int Index = 0; // place in the table
};

class TbmRESearchPlan; // the matcher's compact copy of the automaton

class TbmREDFATable {
public:
  TbmREDFATable();
  ~TbmREDFATable();
  TbmREDFATable(const TbmREDFATable &) = delete;
  TbmREDFATable &operator=(const TbmREDFATable &) = delete;

  // Makes the automaton of a tree that TbmRETree::Build has just produced.
  // States are found again by a hash of their leaf sets, so building is
  // linear in the number of states. Raises EbmREToken(bmtkTooComplex) beyond
  // kbmREMaxStates states, kbmREMaxStateMembers set members or
  // kbmREMaxBuildWork gathered leaves.
  void Build(TbmRETree &tree, TbmREWchRanges &ranges);
  void Clear();
  // The state whose position set equals `set`, or nullptr (always nullptr
  // once Build has finished and freed the sets).
  TbmREState *FindState(const TbmRELeafNodeSet &set) const;

  int Count() const { return static_cast<int>(FStates.size()); }
  TbmREState *operator[](int i) const { return FStates[static_cast<std::size_t>(i)].get(); }
  TbmREState *Initial() const { return FStates.empty() ? nullptr : FStates.front().get(); }

  bool LineHead = false;
  bool LineTail = false;

  TbmRESearchPlan *Plan() const { return FPlan.get(); }

private:
  struct SetIndex;
  TbmREState *AddState(std::vector<int> set);
  void ExpandState(std::size_t s, const TbmRETree &tree, const TbmREWchRanges &ranges);
  void AddTransition(TbmREState &state, const TbmREWchRange &r, TbmREState *to);

  std::vector<std::unique_ptr<TbmREState>> FStates;
  std::unique_ptr<SetIndex> FIndex;
  std::unique_ptr<TbmRESearchPlan> FPlan;
};

// The leftmost match at or after `start`, and at that start the longest:
// returns its byte offset (also in matchPos) and its byte length in
// matchLen, or -1 with matchLen 0. Both readers must be of the automaton's
// kind. Start positions and match ends lie on character boundaries as the
// reader reads them from `start`; a lone lead byte at the very end of the
// buffer is one character that ends at the end of the buffer.
//
// Byte kinds (Shift JIS, EUC, Western) take a fast path: a literal-prefix
// search, or one unanchored pass that finds whether any match exists, then
// the restart loop only on text that has a match. Its results are those of
// bmreMatchDFAReference.
int bmreMatchDFA(const char *text, int length, int start, int &matchPos, int &matchLen,
                 TbmREDFATable &automaton, TbmWchReader &scanReader, TbmWchReader &matchReader);

// The restart-at-every-character matcher, step by step through the readers
// and the states' transition lists.
int bmreMatchDFAReference(const char *text, int length, int start, int &matchPos, int &matchLen,
                          TbmREDFATable &automaton, TbmWchReader &scanReader,
                          TbmWchReader &matchReader);
