// TbmRESearchPlan: the matcher's compact copy of one automaton, used by the
// fast path of bmreMatchDFA for the byte kinds (Shift JIS, EUC, Western).
//
// It answers exactly what the restart-at-every-character matcher answers:
// - a required literal prefix (the chain of single-code transitions that
//   every match starts with) is searched for, and the automaton is run from
//   each occurrence that lies on a character boundary;
// - a text without a literal that every match contains (given by the
//   compiler) on a character boundary has no match;
// - otherwise one unanchored pass decides whether a match exists at all. Its
//   states are unions of the position sets of every thread alive at a
//   character boundary (a new thread starts at every boundary, and at line
//   heads the line-head thread too); they are built lazily and kept in a
//   cache bounded by kCacheBytes, flushed when full, so no pattern can make
//   it exhaust memory. Only when a match exists does the restart loop run,
//   skipping start characters on which no thread can begin.
#pragma once

#include "regex/bmREKit.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The hash of a set of positions (splitmix64 over the members, so that sets
// differing in one member spread well); the automaton's state table and the
// search cache both key their sets by it.
inline std::uint64_t bmreHashSet(const std::vector<int> &set) {
  std::uint64_t h = set.size();
  for (int v : set) {
    std::uint64_t z = h + 0x9e3779b97f4a7c15ull + static_cast<std::uint32_t>(v);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    h = z ^ (z >> 31);
  }
  return h;
}

// A byte string searched for with a precomputed Horspool shift table.
class TbmRENeedle {
public:
  void Assign(std::string bytes);
  bool Empty() const { return FBytes.empty(); }
  const std::string &Bytes() const { return FBytes; }
  // The first occurrence at or after `from`, or -1.
  int Find(const unsigned char *text, int length, int from) const;

private:
  std::string FBytes;
  int FShift[256] = {};
};

class TbmRESearchPlan {
public:
  static constexpr std::size_t kCacheBytes = 32u << 20;

  TbmRESearchPlan(const TbmRETree &tree, const TbmREWchRanges &ranges,
                  const TbmREDFATable &automaton);

  // Codes that every match contains in this order, one after the other.
  void SetRequired(const std::vector<std::int32_t> &codes);

  // As bmreMatchDFA, for a byte kind (0, 1 or 2). 0 <= start <= length.
  int Match(const unsigned char *text, int length, int start, int &matchLen, TbmCharCode kind);

  // Exposed for tests: the unanchored pass alone.
  bool AnyMatch(const unsigned char *text, int length, int start, TbmCharCode kind);
  // Exposed for tests: states in the unanchored cache, flushes so far.
  int CachedStates() const { return static_cast<int>(FSets.size()); }
  int Flushes() const { return FFlushes; }
  // Exposed for tests: shrinks the cache to force flushes.
  void SetCacheLimit(std::size_t bytes) { FCacheLimit = bytes; }

private:
  struct Trans {
    std::int32_t Lo, Hi, Target;
  };

  void FlattenAutomaton(const TbmREDFATable &automaton);
  void FindPrefix();
  void CopyLeaves(const TbmRETree &tree, const TbmREWchRanges &ranges);
  void FindSkipBytes(const TbmREWchRanges &ranges);

  // The anchored automaton, flattened.
  int Step(int state, std::int32_t code) const;
  int RunThreads(const unsigned char *text, int length, int p, bool lineHead,
                 const bool *lead) const;
  void PrepareMemo(int length) const;
  int MemoAt(int offset) const;
  int RestartSearch(const unsigned char *text, int length, int start, int &matchLen,
                    const bool *lead) const;
  int PrefixSearch(const unsigned char *text, int length, int start, int &matchLen,
                   const bool *lead, const TbmRENeedle &prefix) const;
  bool HasRequired(const unsigned char *text, int length, int start, const bool *lead,
                   const TbmRENeedle &required) const;

  // The unanchored pass.
  void BuildClassTable(const TbmREWchRanges &ranges);
  int ClassOf(std::int32_t code) const {
    std::int32_t c = FBlockClass[static_cast<std::size_t>(code >> 8)];
    return c >= 0 ? c : FBlocks[static_cast<std::size_t>((-c - 1) * 256 + (code & 0xFF))];
  }
  int Intern(std::vector<int> &set);
  int NextState(int state, int cls);
  int HeadState(int state);
  void Flush();
  int FindAnyByte(const unsigned char *text, int length, int q) const;
  void FindStartChars(const TbmREWchRanges &ranges, bool lineEnds);
  int FindStartChar(const unsigned char *text, int length, int q) const;
  void SkipStart(const unsigned char *text, int length, int &pos, const bool *lead) const;

  std::vector<int> FTransStart;
  std::vector<Trans> FTrans;
  std::vector<std::uint8_t> FAccepting, FTail;
  int FHead = -1; // δ(initial, line head), or -1
  bool FLineHead, FLineTail;
  TbmRENeedle FPrefix[3];   // per byte kind; empty when no usable prefix
  TbmRENeedle FRequired[3]; // per byte kind; empty when none is known

  int FClasses = 0; // partition intervals + 1 for codes in none
  // Code 0..0xFFFF -> class: FBlockClass[code >> 8] is the class of the
  // whole block, or -(n + 1) for the block's own table n in FBlocks.
  std::vector<std::int32_t> FBlockClass, FBlocks;
  std::vector<std::int32_t> FLeafClass; // -1: reads no text character
  std::vector<int> FFollowStart, FFollow;
  std::vector<std::uint8_t> FLeafFlag; // 1 end marker, 2 line-tail anchor
  std::vector<int> FStartSet, FHeadSet;
  bool FSkipBytes[256] = {};
  int FSkipCount = 0;
  unsigned char FSkipList[4] = {}; // the bytes when FSkipCount <= 4
  struct StartChar {
    unsigned char First = 0, Second = 0;
    bool Double = false;
  };
  StartChar FStartChars[4]; // the characters a thread can begin on, when few
  int FStartCharCount = 0;  // 0: skip by FSkipBytes instead

  // Lazy unanchored states: state i's row is FRows[i * FClasses ...].
  std::vector<std::vector<int>> FSets;
  std::vector<std::uint8_t> FFlags; // 1 accepting, 2 line tail possible
  std::vector<std::int32_t> FRows, FHeadNext;
  std::unordered_multimap<std::uint64_t, int> FByHash;
  std::vector<int> FScratch;
  std::size_t FCacheUsed = 0;
  std::size_t FCacheLimit = kCacheBytes;
  int FFlushes = 0;

  // The restart loop's memo (see RunThreads), reused between calls: the state
  // known to find nothing at each offset (-1: none), as far as runs went.
  mutable std::vector<int> FMemo;
  mutable bool FMemoUsed = false;
  mutable std::vector<std::pair<int, int>> FVisited;
};
