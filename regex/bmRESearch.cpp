#include "regex/bmRESearch.h"

#include <algorithm>
#include <array>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr std::int32_t kEnd = -1;
constexpr std::int32_t kLineHead = -2;
constexpr std::int32_t kLineTail = -3;
constexpr std::uint8_t kAccept = 1;
constexpr std::uint8_t kTail = 2;
constexpr int kMaxPrefix = 64;
// With more bytes than this that can start a match, skipping does not pay.
constexpr int kSkipLimit = 200;
// From this length on, the restart loop remembers where failed runs went.
constexpr int kMemoFrom = 256;

// The lead-byte tests of the byte kinds as tables, built at compile time.
constexpr bool SjisLead(int b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool EucLead(int b) {
  return b == 0x8E || (b >= 0xA1 && b <= 0xFE);
}

struct LeadTables {
  bool Table[3][256];
};

constexpr LeadTables MakeLeadTables() {
  LeadTables t{};
  for (int b = 0; b < 256; ++b) {
    t.Table[0][b] = SjisLead(b);
    t.Table[1][b] = EucLead(b);
    t.Table[2][b] = false;
  }
  return t;
}

constexpr LeadTables kLeadTables = MakeLeadTables();

const bool *LeadTable(TbmCharCode kind) {
  return kLeadTables.Table[kind];
}

// One character at `pos` as the byte readers read it; `next` is where the
// following character starts, never beyond the end.
inline std::int32_t Decode(const unsigned char *text, int length, int pos, const bool *lead,
                           int &next) {
  unsigned char b = text[pos];
  if (!lead[b]) {
    next = pos + 1;
    return b;
  }
  if (pos + 1 < length) {
    next = pos + 2;
    return b * 256 + text[pos + 1];
  }
  next = length;
  return b * 256;
}

// Whether a line head lies at `next`, the character at `pos` just read.
// The end of the buffer after its last line end starts no line: otherwise
// "^$" would match every line the find dialog passes with its CR LF.
inline bool LineHeadAfter(const unsigned char *text, int length, int pos, int next) {
  unsigned char b = text[pos];
  if (next != pos + 1 || next >= length) return false;
  if (b == 10) return true;
  return b == 13 && !(next < length && text[next] == 10);
}

// Whether `start` is a line head, judged as the matcher's reader judges it:
// the character before it is a line feed, or a carriage return that no line
// feed follows.
bool LineHeadAt(const unsigned char *text, int length, int start, const bool *lead) {
  if (start == 0) return true;
  if (start >= length) return false;
  int run = 0;
  for (int k = start - 2; k >= 0 && lead[text[k]]; --k)
    ++run;
  if (run % 2 == 1) return false; // the character before is a double-byte one
  return LineHeadAfter(text, length, start - 1, start);
}

// Whether `q` starts a character when reading starts at the boundary `base`.
inline bool IsBoundary(const unsigned char *text, int base, int q, const bool *lead) {
  int k = q;
  while (k > base && lead[text[k - 1]])
    --k;
  return (q - k) % 2 == 0;
}

// The bytes of the leading codes that read back as the same codes: a byte
// that the reader takes for a lead byte never stands alone, and a double-byte
// code needs a real lead byte and a trail byte other than NUL (a lone lead
// byte at the end reads with trail 0).
std::string EncodeRun(const std::vector<std::int32_t> &codes, const bool *lead) {
  std::string bytes;
  for (std::int32_t code : codes) {
    if (code >= 0 && code < 256 && !lead[code]) {
      bytes += static_cast<char>(code);
    } else if (code >= 256 && code <= 0xFFFF && lead[code >> 8] && (code & 0xFF) != 0) {
      bytes += static_cast<char>(code >> 8);
      bytes += static_cast<char>(code & 0xFF);
    } else {
      break;
    }
  }
  return bytes;
}

} // namespace

void TbmRENeedle::Assign(std::string bytes) {
  FBytes = std::move(bytes);
  int m = static_cast<int>(FBytes.size());
  for (int &s : FShift)
    s = m;
  for (int i = 0; i + 1 < m; ++i)
    FShift[static_cast<unsigned char>(FBytes[static_cast<std::size_t>(i)])] = m - 1 - i;
}

int TbmRENeedle::Find(const unsigned char *text, int length, int from) const {
  int m = static_cast<int>(FBytes.size());
  if (m == 1) {
    const void *hit = std::memchr(text + from, FBytes[0], static_cast<std::size_t>(length - from));
    return hit ? static_cast<int>(static_cast<const unsigned char *>(hit) - text) : -1;
  }
  const auto *needle = reinterpret_cast<const unsigned char *>(FBytes.data());
  auto matchesAt = [&](int p) {
    for (int k = 1; k < m - 1; ++k)
      if (text[p + k] != needle[k]) return false;
    return true;
  };
  const int limit = length - m + 1; // candidate positions lie below it
  int i = from;
#ifdef __SSE2__
  // Sixteen candidate positions at a time: those whose first and last bytes
  // agree with the needle's are compared in full. The last block overlaps
  // the one before it rather than leaving a tail to scan byte by byte.
  if (limit - i >= 16) {
    const __m128i first16 = _mm_set1_epi8(static_cast<char>(needle[0]));
    const __m128i last16 = _mm_set1_epi8(static_cast<char>(needle[m - 1]));
    auto candidates = [&](int p) {
      __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + p));
      __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + p + m - 1));
      return static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first16), _mm_cmpeq_epi8(b, last16))));
    };
    for (;;) {
      int p = i + 16 <= limit ? i : limit - 16;
      unsigned mask = candidates(p) & ~((1u << (i - p)) - 1u);
      for (; mask; mask &= mask - 1) {
        int k = p + __builtin_ctz(mask);
        if (matchesAt(k)) return k;
      }
      if (p + 16 >= limit) return -1;
      i = p + 16;
    }
  }
#endif
  const unsigned char last = needle[m - 1];
  while (i < limit) {
    unsigned char c = text[i + m - 1];
    if (c == last && text[i] == needle[0] && matchesAt(i)) return i;
    i += FShift[c];
  }
  return -1;
}

void TbmRESearchPlan::SetRequired(const std::vector<std::int32_t> &codes) {
  for (int kind = 0; kind < 3; ++kind) {
    // The longest run of codes that encode as themselves, in one pass.
    const bool *lead = LeadTable(static_cast<TbmCharCode>(kind));
    std::string best, run;
    for (std::int32_t code : codes) {
      std::string bytes = EncodeRun({code}, lead);
      if (bytes.empty()) {
        if (run.size() > best.size()) best.swap(run);
        run.clear();
      } else {
        run += bytes;
      }
    }
    if (run.size() > best.size()) best.swap(run);
    FRequired[kind].Assign(best);
  }
}

TbmRESearchPlan::TbmRESearchPlan(const TbmRETree &tree, const TbmREWchRanges &ranges,
                                 const TbmREDFATable &automaton)
    : FLineHead(automaton.LineHead), FLineTail(automaton.LineTail) {
  FlattenAutomaton(automaton);
  FindPrefix();
  FClasses = ranges.Count() + 1;
  BuildClassTable(ranges);
  CopyLeaves(tree, ranges);
  FindSkipBytes(ranges);
  Flush();
}

void TbmRESearchPlan::FlattenAutomaton(const TbmREDFATable &automaton) {
  int states = automaton.Count();
  FTransStart.reserve(static_cast<std::size_t>(states) + 1);
  for (int i = 0; i < states; ++i) {
    const TbmREState *s = automaton[i];
    FTransStart.push_back(static_cast<int>(FTrans.size()));
    for (const TbmRETransition *t = s->Transitions; t; t = t->Next)
      FTrans.push_back({t->Lo, t->Hi, t->Target->Index});
    FAccepting.push_back(s->Accepting);
    FTail.push_back(FLineTail && s->Delta(kLineTail) != nullptr);
  }
  FTransStart.push_back(static_cast<int>(FTrans.size()));
  if (FLineHead && states > 0) FHead = Step(0, kLineHead);
}

// The literal prefix: single-code transitions that every match begins with.
void TbmRESearchPlan::FindPrefix() {
  std::vector<std::int32_t> prefix;
  if (!FLineHead && !FAccepting.empty()) {
    int s = 0;
    while (static_cast<int>(prefix.size()) < kMaxPrefix && !FAccepting[s] && !FTail[s]) {
      int first = FTransStart[s];
      if (FTransStart[s + 1] - first != 1) break;
      const Trans &t = FTrans[static_cast<std::size_t>(first)];
      if (t.Lo != t.Hi || t.Lo < 0) break;
      prefix.push_back(t.Lo);
      s = t.Target;
    }
  }
  for (int kind = 0; kind < 3; ++kind)
    FPrefix[kind].Assign(EncodeRun(prefix, LeadTable(static_cast<TbmCharCode>(kind))));
}

// Each leaf's class, follow positions and role, and the sets that start the
// threads.
void TbmRESearchPlan::CopyLeaves(const TbmRETree &tree, const TbmREWchRanges &ranges) {
  const auto &leaves = tree.Leaves();
  FLeafClass.assign(leaves.size(), -1);
  FLeafFlag.assign(leaves.size(), 0);
  for (const auto &leaf : leaves) {
    auto id = static_cast<std::size_t>(leaf->Id);
    FFollowStart.push_back(static_cast<int>(FFollow.size()));
    const auto &follow = leaf->Follow.Items();
    FFollow.insert(FFollow.end(), follow.begin(), follow.end());
    if (!dynamic_cast<const TbmRECharNode *>(leaf.get())) continue;
    if (leaf->Lo == kEnd)
      FLeafFlag[id] = kAccept;
    else if (leaf->Lo == kLineTail && FLineTail)
      FLeafFlag[id] = kTail;
    if (leaf->Lo < 0) continue;
    int i = ranges.Find(leaf->Lo, leaf->Hi);
    if (i < ranges.Count() && ranges[i] == TbmREWchRange{leaf->Lo, leaf->Hi}) FLeafClass[id] = i;
  }
  FFollowStart.push_back(static_cast<int>(FFollow.size()));
  FStartSet = tree.Root()->First.Items();
  for (int leaf : FStartSet)
    if (leaves[static_cast<std::size_t>(leaf)]->Lo == kLineHead && FLineHead) {
      auto l = static_cast<std::size_t>(leaf);
      FHeadSet.insert(FHeadSet.end(), FFollow.begin() + FFollowStart[l],
                      FFollow.begin() + FFollowStart[l + 1]);
    }
  std::sort(FHeadSet.begin(), FHeadSet.end());
  FHeadSet.erase(std::unique(FHeadSet.begin(), FHeadSet.end()), FHeadSet.end());
}

// Bytes on which a character can begin a thread from the initial state (or
// change the state at a line end); every other byte is skipped there.
void TbmRESearchPlan::FindSkipBytes(const TbmREWchRanges &ranges) {
  for (int leaf : FStartSet) {
    int cls = FLeafClass[static_cast<std::size_t>(leaf)];
    if (cls < 0) continue;
    std::int32_t lo = ranges[cls].Lo;
    std::int32_t hi = ranges[cls].Hi;
    for (std::int32_t c = lo; c <= std::min(hi, 255); ++c)
      FSkipBytes[c] = true;
    if (hi >= 256)
      for (std::int32_t b = std::max(lo, 256) >> 8; b <= (hi >> 8); ++b)
        FSkipBytes[b] = true;
  }
  bool lineEnds = FLineHead || (!FTail.empty() && FTail[0]);
  if (lineEnds) FSkipBytes[10] = FSkipBytes[13] = true;
  for (int b = 0; b < 256; ++b)
    if (FSkipBytes[b]) {
      if (FSkipCount < 4) FSkipList[FSkipCount] = static_cast<unsigned char>(b);
      ++FSkipCount;
    }
  FindStartChars(ranges, lineEnds);
}

// When threads can begin on at most four single codes, they are looked for
// as whole characters: a lead byte alone stops far more often than its
// character occurs.
void TbmRESearchPlan::FindStartChars(const TbmREWchRanges &ranges, bool lineEnds) {
  std::vector<std::int32_t> codes;
  if (lineEnds) codes = {10, 13};
  for (int leaf : FStartSet) {
    int cls = FLeafClass[static_cast<std::size_t>(leaf)];
    if (cls < 0) continue;
    const TbmREWchRange &r = ranges[cls];
    if (r.Lo != r.Hi || (r.Lo >= 256 && (r.Lo & 0xFF) == 0)) return;
    codes.push_back(r.Lo);
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  if (codes.empty() || codes.size() > 4) return;
  for (std::int32_t code : codes) {
    StartChar &c = FStartChars[FStartCharCount++];
    c.Double = code >= 256;
    c.First = static_cast<unsigned char>(c.Double ? code >> 8 : code);
    c.Second = static_cast<unsigned char>(code & 0xFF);
  }
}

// Codes by blocks of 256 (one lead byte): a block that one class covers
// whole (or none) needs no table of its own, so the tables stay small.
void TbmRESearchPlan::BuildClassTable(const TbmREWchRanges &ranges) {
  const int none = ranges.Count();
  FBlockClass.assign(256, none);
  FBlocks.clear();
  for (int block = 0; block < 256; ++block) {
    const std::int32_t first = block * 256;
    const std::int32_t last = first + 255;
    int i = ranges.Find(first, first);
    if (i > 0 && ranges[i - 1].Hi >= first) --i; // the interval that reaches into the block
    if (i >= ranges.Count() || ranges[i].Lo > last) continue; // no class in the block
    if (ranges[i].Lo <= first && ranges[i].Hi >= last) {
      FBlockClass[static_cast<std::size_t>(block)] = i;
      continue;
    }
    std::size_t base = FBlocks.size();
    FBlocks.resize(base + 256, none);
    for (; i < ranges.Count() && ranges[i].Lo <= last; ++i)
      for (std::int32_t c = std::max(ranges[i].Lo, first); c <= std::min(ranges[i].Hi, last); ++c)
        FBlocks[base + static_cast<std::size_t>(c - first)] = i;
    FBlockClass[static_cast<std::size_t>(block)] = -static_cast<std::int32_t>(base / 256) - 1;
  }
}

// ------------------------------------------------------- anchored automaton

int TbmRESearchPlan::Step(int state, std::int32_t code) const {
  int first = FTransStart[static_cast<std::size_t>(state)];
  int last = FTransStart[static_cast<std::size_t>(state) + 1];
  if (last - first > 8) {
    auto begin = FTrans.begin() + first;
    auto end = FTrans.begin() + last;
    auto it =
        std::upper_bound(begin, end, code, [](std::int32_t c, const Trans &t) { return c < t.Lo; });
    if (it == begin) return -1;
    --it;
    return code <= it->Hi ? it->Target : -1;
  }
  for (int i = first; i < last; ++i) {
    const Trans &t = FTrans[static_cast<std::size_t>(i)];
    if (code < t.Lo) break;
    if (code <= t.Hi) return t.Target;
  }
  return -1;
}

// The threads that start at p (the initial state, and at a line head the
// line-head state), run until both die; the longest match or -1.
//
// Runs from successive starts often meet: once the initial-state thread of a
// run that found nothing has been in state q at offset o, any later thread in
// q at o finds nothing either (its future is the same), so it stops there.
// FMemo keeps one such state per offset; it is only used on long texts, and
// only as far as runs have gone (a run that finds its match early leaves a
// long line's memo short).
int TbmRESearchPlan::RunThreads(const unsigned char *text, int length, int p, bool lineHead,
                                const bool *lead) const {
  const bool memo = FMemoUsed;
  FVisited.clear();
  int t = 0;
  int h = lineHead ? FHead : -1;
  int n = -1;
  int o = p;
  while (t >= 0 || h >= 0) {
    if (memo && t >= 0) {
      if (MemoAt(o) == t)
        t = -1;
      else
        FVisited.emplace_back(o, t);
      if (t < 0 && h < 0) break;
    }
    int next = o;
    std::int32_t c = o < length ? Decode(text, length, o, lead, next) : -1;
    bool lineEnd = c == 10 || c == 13 || c == -1;
    for (int *q : {&t, &h}) {
      if (*q < 0) continue;
      if (FAccepting[static_cast<std::size_t>(*q)]) n = o - p;
      if (lineEnd && FTail[static_cast<std::size_t>(*q)]) n = o - p;
      *q = c == -1 ? -1 : Step(*q, c);
    }
    o = next;
  }
  if (memo && n < 0 && !FVisited.empty()) {
    // The offsets of a run only grow: the last is the furthest.
    const std::size_t reach = static_cast<std::size_t>(FVisited.back().first) + 1;
    if (reach > FMemo.size()) FMemo.resize(std::max(reach, 2 * FMemo.size()), -1);
    for (const auto &[offset, state] : FVisited)
      FMemo[static_cast<std::size_t>(offset)] = state;
  }
  return n;
}

int TbmRESearchPlan::MemoAt(int offset) const {
  return static_cast<std::size_t>(offset) < FMemo.size() ? FMemo[static_cast<std::size_t>(offset)]
                                                         : -1;
}

// Long texts get the memo of RunThreads, short ones do without it.
void TbmRESearchPlan::PrepareMemo(int length) const {
  FMemoUsed = length >= kMemoFrom;
  FMemo.clear();
}

int TbmRESearchPlan::RestartSearch(const unsigned char *text, int length, int start, int &matchLen,
                                   const bool *lead) const {
  bool h = FLineHead && LineHeadAt(text, length, start, lead);
  bool s0Live = FAccepting[0] || FTail[0];
  PrepareMemo(length);
  bool skip = !FAccepting[0] && FSkipCount < kSkipLimit;
  for (int p = start;;) {
    // Characters whose first byte is not a skip byte start no thread (and
    // are no line end), so the start positions on them can be passed over.
    if (skip && !h) SkipStart(text, length, p, lead);
    int next = p;
    std::int32_t c = p < length ? Decode(text, length, p, lead, next) : -1;
    if (s0Live || (h && FHead >= 0) || (c >= 0 && Step(0, c) >= 0)) {
      int n = RunThreads(text, length, p, h, lead);
      if (n >= 0) {
        matchLen = n;
        return p;
      }
    }
    if (c == -1) return -1;
    h = FLineHead && LineHeadAfter(text, length, p, next);
    p = next;
  }
}

int TbmRESearchPlan::PrefixSearch(const unsigned char *text, int length, int start, int &matchLen,
                                  const bool *lead, const TbmRENeedle &prefix) const {
  int base = start; // a known character boundary
  int from = start;
  PrepareMemo(length);
  while (from < length) {
    int q = prefix.Find(text, length, from);
    if (q < 0) return -1;
    if (!IsBoundary(text, base, q, lead)) {
      base = from = q + 1; // q is a trail byte, so a character starts after it
      continue;
    }
    int n = RunThreads(text, length, q, false, lead);
    if (n >= 0) {
      matchLen = n;
      return q;
    }
    base = q;
    from = q + 1;
  }
  return -1;
}

bool TbmRESearchPlan::HasRequired(const unsigned char *text, int length, int start,
                                  const bool *lead, const TbmRENeedle &required) const {
  int base = start;
  for (int from = start; from < length;) {
    int q = required.Find(text, length, from);
    if (q < 0) return false;
    if (IsBoundary(text, base, q, lead)) return true;
    base = from = q + 1;
  }
  return false;
}

// -------------------------------------------------------- unanchored pass

void TbmRESearchPlan::Flush() {
  if (!FSets.empty()) ++FFlushes;
  FSets.clear();
  FFlags.clear();
  FRows.clear();
  FHeadNext.clear();
  FByHash.clear();
  FCacheUsed = 0;
  std::vector<int> start = FStartSet;
  Intern(start); // state 0: the initial state alone
}

int TbmRESearchPlan::Intern(std::vector<int> &set) {
  std::uint64_t h = bmreHashSet(set);
  auto range = FByHash.equal_range(h);
  for (auto it = range.first; it != range.second; ++it)
    if (FSets[static_cast<std::size_t>(it->second)] == set) return it->second;
  std::size_t cost = (set.size() + static_cast<std::size_t>(FClasses) + 16) * sizeof(int);
  if (FCacheUsed + cost > FCacheLimit && FSets.size() > 1) {
    std::vector<int> keep = set;
    Flush();
    return Intern(keep);
  }
  int id = static_cast<int>(FSets.size());
  std::uint8_t flags = 0;
  for (int leaf : set)
    flags |= FLeafFlag[static_cast<std::size_t>(leaf)];
  FFlags.push_back(flags);
  FSets.push_back(set);
  FRows.resize(FRows.size() + static_cast<std::size_t>(FClasses), -1);
  FHeadNext.push_back(-1);
  FByHash.emplace(h, id);
  FCacheUsed += cost;
  return id;
}

int TbmRESearchPlan::NextState(int state, int cls) {
  FScratch.clear();
  for (int leaf : FSets[static_cast<std::size_t>(state)]) {
    auto l = static_cast<std::size_t>(leaf);
    if (FLeafClass[l] == cls)
      FScratch.insert(FScratch.end(), FFollow.begin() + FFollowStart[l],
                      FFollow.begin() + FFollowStart[l + 1]);
  }
  FScratch.insert(FScratch.end(), FStartSet.begin(), FStartSet.end());
  std::sort(FScratch.begin(), FScratch.end());
  FScratch.erase(std::unique(FScratch.begin(), FScratch.end()), FScratch.end());
  std::size_t before = FFlushes;
  int next = Intern(FScratch);
  if (static_cast<std::size_t>(FFlushes) == before)
    FRows[static_cast<std::size_t>(state) * static_cast<std::size_t>(FClasses) +
          static_cast<std::size_t>(cls)] = next;
  return next;
}

int TbmRESearchPlan::HeadState(int state) {
  if (FHeadNext[static_cast<std::size_t>(state)] >= 0)
    return FHeadNext[static_cast<std::size_t>(state)];
  std::vector<int> set = FSets[static_cast<std::size_t>(state)];
  set.insert(set.end(), FHeadSet.begin(), FHeadSet.end());
  std::sort(set.begin(), set.end());
  set.erase(std::unique(set.begin(), set.end()), set.end());
  std::size_t before = FFlushes;
  int next = Intern(set);
  if (static_cast<std::size_t>(FFlushes) == before)
    FHeadNext[static_cast<std::size_t>(state)] = next;
  return next;
}

// The first offset at or after q whose byte is a skip byte, or length.
int TbmRESearchPlan::FindAnyByte(const unsigned char *text, int length, int q) const {
  if (FSkipCount == 0) return length;
#ifdef __SSE2__
  if (FSkipCount <= 4) {
    const __m128i b0 = _mm_set1_epi8(static_cast<char>(FSkipList[0]));
    const __m128i b1 = _mm_set1_epi8(static_cast<char>(FSkipList[1]));
    const __m128i b2 = _mm_set1_epi8(static_cast<char>(FSkipList[FSkipCount > 2 ? 2 : 1]));
    const __m128i b3 = _mm_set1_epi8(static_cast<char>(FSkipList[FSkipCount > 3 ? 3 : 1]));
    for (; q + 16 <= length; q += 16) {
      __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + q));
      __m128i eq = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, b0), _mm_cmpeq_epi8(v, b1)),
                                _mm_or_si128(_mm_cmpeq_epi8(v, b2), _mm_cmpeq_epi8(v, b3)));
      if (int mask = _mm_movemask_epi8(eq)) return q + __builtin_ctz(static_cast<unsigned>(mask));
    }
  }
#endif
  while (q < length && !FSkipBytes[text[q]])
    ++q;
  return q;
}

// The first offset at or after q where one of the start characters' bytes
// stand, or length.
int TbmRESearchPlan::FindStartChar(const unsigned char *text, int length, int q) const {
  auto at = [&](int i) {
    for (int k = 0; k < FStartCharCount; ++k) {
      const StartChar &c = FStartChars[k];
      if (text[i] == c.First && (!c.Double || (i + 1 < length && text[i + 1] == c.Second)))
        return true;
    }
    return false;
  };
#ifdef __SSE2__
  __m128i first[4], second[4];
  for (int k = 0; k < FStartCharCount; ++k) {
    first[k] = _mm_set1_epi8(static_cast<char>(FStartChars[k].First));
    second[k] = _mm_set1_epi8(static_cast<char>(FStartChars[k].Second));
  }
  for (; q + 17 <= length; q += 16) {
    __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + q));
    __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text + q + 1));
    __m128i any = _mm_setzero_si128();
    for (int k = 0; k < FStartCharCount; ++k) {
      __m128i eq = _mm_cmpeq_epi8(v0, first[k]);
      if (FStartChars[k].Double) eq = _mm_and_si128(eq, _mm_cmpeq_epi8(v1, second[k]));
      any = _mm_or_si128(any, eq);
    }
    if (int mask = _mm_movemask_epi8(any)) return q + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; q < length; ++q)
    if (at(q)) return q;
  return length;
}

// From the initial state, moves `pos` to the next character boundary whose
// first byte can change the state (or to the end).
void TbmRESearchPlan::SkipStart(const unsigned char *text, int length, int &pos,
                                const bool *lead) const {
  int base = pos;
  int q = pos;
  for (;;) {
    if (FStartCharCount > 0) {
      q = FindStartChar(text, length, q);
    } else if (FSkipCount == 1) {
      const void *hit = std::memchr(text + q, FSkipList[0], static_cast<std::size_t>(length - q));
      q = hit ? static_cast<int>(static_cast<const unsigned char *>(hit) - text) : length;
    } else {
      q = FindAnyByte(text, length, q);
    }
    if (q >= length || IsBoundary(text, base, q, lead)) {
      pos = q;
      return;
    }
    base = q = q + 1;
  }
}

bool TbmRESearchPlan::AnyMatch(const unsigned char *text, int length, int start, TbmCharCode kind) {
  const bool *lead = LeadTable(kind);
  int cur = 0;
  if (FLineHead && LineHeadAt(text, length, start, lead)) cur = HeadState(cur);
  bool skip = FSkipCount < kSkipLimit;
  int pos = start;
  for (;;) {
    std::uint8_t flags = FFlags[static_cast<std::size_t>(cur)];
    if (flags) {
      if (flags & kAccept) return true;
      if (pos >= length || text[pos] == 10 || text[pos] == 13) return true;
    }
    if (cur == 0 && skip) {
      SkipStart(text, length, pos, lead);
      if (pos >= length) return flags != 0; // at the end only a line-tail anchor can still match
    }
    if (pos >= length) return false;
    int next;
    std::int32_t code = Decode(text, length, pos, lead, next);
    int cls = ClassOf(code);
    int to = FRows[static_cast<std::size_t>(cur) * static_cast<std::size_t>(FClasses) +
                   static_cast<std::size_t>(cls)];
    if (to < 0) to = NextState(cur, cls);
    if (FLineHead && LineHeadAfter(text, length, pos, next)) to = HeadState(to);
    cur = to;
    pos = next;
  }
}

int TbmRESearchPlan::Match(const unsigned char *text, int length, int start, int &matchLen,
                           TbmCharCode kind) {
  const bool *lead = LeadTable(kind);
  const TbmRENeedle &prefix = FPrefix[kind];
  if (!prefix.Empty()) return PrefixSearch(text, length, start, matchLen, lead, prefix);
  const TbmRENeedle &required = FRequired[kind];
  if (!required.Empty() && !HasRequired(text, length, start, lead, required)) return -1;
  if (!AnyMatch(text, length, start, kind)) return -1;
  return RestartSearch(text, length, start, matchLen, lead);
}
