// The deterministic automaton built from the position tree, and the
// restart-at-every-character matcher that defines what a match is.
#include "regex/bmREKit.h"
#include "regex/bmRESearch.h"

#include <algorithm>

namespace {

constexpr std::int32_t kEnd = -1;
constexpr std::int32_t kLineHead = -2;
constexpr std::int32_t kLineTail = -3;

[[noreturn]] void RaiseTooComplex() {
  TbmREToken t;
  t.Kind = bmtkTooComplex;
  throw EbmREToken(t);
}

} // namespace

// ---------------------------------------------------------------- TbmREState

TbmREState::~TbmREState() {
  while (Transitions) {
    TbmRETransition *next = Transitions->Next;
    delete Transitions;
    Transitions = next;
  }
}

TbmREState *TbmREState::Delta(std::int32_t code) const {
  for (const TbmRETransition *t = Transitions; t && code >= t->Lo; t = t->Next)
    if (code <= t->Hi) return t->Target;
  return nullptr;
}

// ------------------------------------------------------------- TbmREDFATable

// What one Build needs beside the states: the index of their leaf sets
// (open addressing over the sets' hashes, in two flat arrays) and scratch.
struct TbmREDFATable::SetIndex {
  std::vector<std::int32_t> Slots = std::vector<std::int32_t>(1024, -1); // state index or -1
  std::vector<std::uint64_t> Hashes;                                     // per state
  std::size_t Members = 0;
  // Scratch and counters of one Build.
  std::vector<int> LeafClass;
  int EndMarker = -1;
  std::vector<std::pair<int, int>> ByClass; // (interval, leaf)
  std::vector<int> Target;
  std::size_t Transitions = 0;
  std::size_t Work = 0;

  std::size_t Mask() const { return Slots.size() - 1; }
  void Insert(std::uint64_t h, int state) {
    if (Hashes.size() <= static_cast<std::size_t>(state))
      Hashes.resize(static_cast<std::size_t>(state) + 1);
    Hashes[static_cast<std::size_t>(state)] = h;
    if ((static_cast<std::size_t>(state) + 1) * 2 > Slots.size()) {
      Slots.assign(Slots.size() * 2, -1);
      for (std::size_t s = 0; s < Hashes.size() && s < static_cast<std::size_t>(state); ++s)
        Place(Hashes[s], static_cast<int>(s));
    }
    Place(h, state);
  }
  void Place(std::uint64_t h, int state) {
    std::size_t i = h & Mask();
    while (Slots[i] >= 0)
      i = (i + 1) & Mask();
    Slots[i] = state;
  }
};

TbmREDFATable::TbmREDFATable() = default;
TbmREDFATable::~TbmREDFATable() = default;

void TbmREDFATable::Clear() {
  FStates.clear();
  FIndex.reset();
  FPlan.reset();
  LineHead = false;
  LineTail = false;
}

TbmREState *TbmREDFATable::FindState(const TbmRELeafNodeSet &set) const {
  if (!FIndex) return nullptr;
  std::uint64_t h = bmreHashSet(set.Items());
  for (std::size_t i = h & FIndex->Mask(); FIndex->Slots[i] >= 0; i = (i + 1) & FIndex->Mask()) {
    auto s = static_cast<std::size_t>(FIndex->Slots[i]);
    TbmREState *state = FStates[s].get();
    if (FIndex->Hashes[s] == h && state->PositionSet && *state->PositionSet == set) return state;
  }
  return nullptr;
}

TbmREState *TbmREDFATable::AddState(std::vector<int> set) {
  if (static_cast<int>(FStates.size()) >= kbmREMaxStates) RaiseTooComplex();
  FIndex->Members += set.size();
  if (FIndex->Members > kbmREMaxStateMembers) RaiseTooComplex();
  auto state = std::make_unique<TbmREState>();
  state->Index = static_cast<int>(FStates.size());
  std::uint64_t h = bmreHashSet(set);
  state->PositionSet = std::make_unique<TbmRELeafNodeSet>();
  state->PositionSet->Assign(std::move(set));
  FStates.push_back(std::move(state));
  FIndex->Insert(h, FStates.back()->Index);
  return FStates.back().get();
}

void TbmREDFATable::Build(TbmRETree &tree, TbmREWchRanges &ranges) {
  Clear();
  LineHead = tree.LineHead;
  LineTail = tree.LineTail;
  if (LineHead) ranges.Add(kLineHead, kLineHead);
  if (LineTail) ranges.Add(kLineTail, kLineTail);
  if (!tree.Root()) throw std::runtime_error("TbmREDFATable.Build: Internal Error");

  FIndex = std::make_unique<SetIndex>();
  // Each leaf's interval as an index of the partition (-1: none, such as the
  // end marker), so that a state's leaves can be grouped by interval without
  // visiting every interval of the partition.
  const auto &leaves = tree.Leaves();
  FIndex->LeafClass.assign(leaves.size(), -1);
  for (const auto &leaf : leaves) {
    int i = ranges.Find(leaf->Lo, leaf->Hi);
    if (i < ranges.Count() && ranges[i] == TbmREWchRange{leaf->Lo, leaf->Hi} &&
        dynamic_cast<TbmRECharNode *>(leaf.get()))
      FIndex->LeafClass[static_cast<std::size_t>(leaf->Id)] = i;
    if (leaf->Lo == kEnd && leaf->Hi == kEnd) FIndex->EndMarker = leaf->Id;
  }
  AddState(tree.Root()->First.Items());
  for (std::size_t s = 0; s < FStates.size(); ++s) // the table grows while it is walked
    ExpandState(s, tree, ranges);
  FPlan = std::make_unique<TbmRESearchPlan>(tree, ranges, *this);
  for (auto &state : FStates)
    state->PositionSet.reset();
  FIndex.reset();
}

// Gives state s its transitions and its accepting flag.
void TbmREDFATable::ExpandState(std::size_t s, const TbmRETree &tree,
                                const TbmREWchRanges &ranges) {
  SetIndex &x = *FIndex;
  const auto &leaves = tree.Leaves();
  x.ByClass.clear();
  for (int leaf : FStates[s]->PositionSet->Items())
    if (x.LeafClass[static_cast<std::size_t>(leaf)] >= 0)
      x.ByClass.emplace_back(x.LeafClass[static_cast<std::size_t>(leaf)], leaf);
  // Highest interval first; each transition is put in front, so the list
  // ends up ascending.
  std::sort(x.ByClass.begin(), x.ByClass.end(), std::greater<>());
  for (std::size_t g = 0; g < x.ByClass.size();) {
    int cls = x.ByClass[g].first;
    x.Target.clear();
    std::size_t members = 0;
    for (; g < x.ByClass.size() && x.ByClass[g].first == cls; ++g, ++members) {
      const auto &follow = leaves[static_cast<std::size_t>(x.ByClass[g].second)]->Follow.Items();
      x.Target.insert(x.Target.end(), follow.begin(), follow.end());
    }
    x.Work += x.Target.size();
    if (x.Work > kbmREMaxBuildWork) RaiseTooComplex();
    if (x.Target.empty()) continue;
    if (members > 1) { // one leaf's follow positions are sorted already
      std::sort(x.Target.begin(), x.Target.end());
      x.Target.erase(std::unique(x.Target.begin(), x.Target.end()), x.Target.end());
    }
    TbmRELeafNodeSet probe;
    probe.Assign(x.Target);
    TbmREState *to = FindState(probe);
    if (!to) to = AddState(x.Target);
    AddTransition(*FStates[s], ranges[cls], to);
  }
  TbmREState &state = *FStates[s];
  state.Accepting = x.EndMarker >= 0 && state.PositionSet->Contains(x.EndMarker);
}

// Puts the transition in front, or widens the front one when it continues
// it to the same target.
void TbmREDFATable::AddTransition(TbmREState &state, const TbmREWchRange &r, TbmREState *to) {
  TbmRETransition *head = state.Transitions;
  if (head && head->Lo == r.Hi + 1 && head->Target == to) {
    head->Lo = r.Lo;
    return;
  }
  if (++FIndex->Transitions > kbmREMaxStateMembers) RaiseTooComplex();
  state.Transitions = new TbmRETransition{r.Lo, r.Hi, to, head};
}

// ------------------------------------------------------------------ matching

namespace {

bool ArgumentsValid(const char *text, int length, int start) {
  return text && length >= 0 && start >= 0 && start <= length;
}

} // namespace

int bmreMatchDFAReference(const char *text, int length, int start, int &matchPos, int &matchLen,
                          TbmREDFATable &automaton, TbmWchReader &r1, TbmWchReader &r2) {
  matchPos = -1;
  if (!ArgumentsValid(text, length, start) || !automaton.Initial()) {
    matchLen = 0;
    return -1;
  }
  int n = -1;
  TbmREState *s0 = automaton.Initial();
  TbmREState *head = s0->Delta(kLineHead);
  r1.SetTextBuff(text, length);
  r1.SetBytePos(start);

  TbmREState *h = nullptr;
  if (automaton.LineHead) {
    // The end of the buffer after its last line end starts no line:
    // otherwise "^$" would match every line the find dialog passes with its
    // CR LF.
    if (start == 0) {
      h = head;
    } else if (start < length) {
      r1.UnreadChar();
      int c = r1.ReadChar();
      if (c == 13) {
        int c2 = r1.ReadChar();
        r1.UnreadChar();
        if (c2 != 10) h = head;
      } else if (c == 10) {
        h = head;
      }
      r1.SetBytePos(start);
    }
  }

  for (;;) {
    // A lone lead byte at the end reads one byte past it; that character
    // ends at the end of the buffer.
    int p = std::min(r1.GetBytePos(), length);
    r2.SetTextBuff(text + p, length - p);
    TbmREState *t = s0;
    while (t || h) {
      int o = std::min(r2.GetBytePos(), length - p);
      int c = r2.ReadChar();
      for (TbmREState **q : {&t, &h}) {
        if (!*q) continue;
        TbmREState *from = *q;
        if (from->Accepting) n = o;
        *q = from->Delta(c);
        if (automaton.LineTail && (c == 10 || c == 13 || c == -1) && from->Delta(kLineTail)) n = o;
      }
    }
    if (n != -1) {
      matchPos = p;
      matchLen = n;
      return matchPos;
    }
    int c = r1.ReadChar();
    h = nullptr;
    if (automaton.LineHead && r1.GetBytePos() < length) {
      if (c == 13) {
        int c2 = r1.ReadChar();
        r1.UnreadChar();
        if (c2 != 10) h = head;
      } else if (c == 10) {
        h = head;
      }
    }
    if (c == -1) break;
  }
  matchLen = 0;
  return -1;
}

int bmreMatchDFA(const char *text, int length, int start, int &matchPos, int &matchLen,
                 TbmREDFATable &automaton, TbmWchReader &scanReader, TbmWchReader &matchReader) {
  TbmCharCode kind = matchReader.Kind();
  TbmRESearchPlan *plan = automaton.Plan();
  if (!plan || kind > bmccWestern || scanReader.Kind() != kind)
    return bmreMatchDFAReference(text, length, start, matchPos, matchLen, automaton, scanReader,
                                 matchReader);
  matchPos = -1;
  matchLen = 0;
  if (!ArgumentsValid(text, length, start)) return -1;
  int len = 0;
  int pos = plan->Match(reinterpret_cast<const unsigned char *>(text), length, start, len, kind);
  if (pos >= 0) {
    matchPos = pos;
    matchLen = len;
  }
  return pos;
}
