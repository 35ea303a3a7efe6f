/*
 * Finds where a user-perceived character ends in UTF-8 text by asking, code point by code point,
 * whether the next one still belongs. ClusterEnd decodes and seeds a TClusterRule with the first
 * code point, then offers it the following ones in text order. The rule carries just enough of the
 * cluster's past to judge emoji sequences and flag pairs.
 */
#include "jtext/Graphemes.h"

#include "plat/UnicodeProps.h"

using plat::GraphemeBreak;

namespace {

GraphemeBreak Kind(int k) {
  return static_cast<GraphemeBreak>(k);
}

bool IsControl(GraphemeBreak k) {
  return k == GraphemeBreak::CR || k == GraphemeBreak::LF || k == GraphemeBreak::Control;
}

// The Hangul rules: conjoining jamo and syllables that make one syllable.
bool HangulJoins(GraphemeBreak prev, GraphemeBreak next) {
  using G = GraphemeBreak;
  if (prev == G::L) return next == G::L || next == G::V || next == G::LV || next == G::LVT;
  if (prev == G::LV || prev == G::V) return next == G::V || next == G::T;
  if (prev == G::LVT || prev == G::T) return next == G::T;
  return false;
}

} // namespace

TClusterRule::TClusterRule(char32_t first)
    : FPrev(static_cast<int>(plat::GraphemeBreakOf(first))),
      FPictographic(plat::IsExtendedPictographic(first)),
      FRegional(Kind(FPrev) == GraphemeBreak::RegionalIndicator ? 1 : 0) {}

bool TClusterRule::Takes(char32_t next) {
  using G = GraphemeBreak;
  const G prev = Kind(FPrev), kind = plat::GraphemeBreakOf(next);
  const bool pictographic = plat::IsExtendedPictographic(next);
  bool joins;
  // Must precede the control test, which would otherwise split CR LF.
  if (prev == G::CR)
    joins = kind == G::LF;
  else if (IsControl(prev) || IsControl(kind))
    joins = false;
  else if (kind == G::Extend || kind == G::ZWJ || kind == G::SpacingMark || prev == G::Prepend)
    joins = true;
  else if (pictographic && FAfterJoiner)
    joins = true;
  else if (prev == G::RegionalIndicator && kind == G::RegionalIndicator)
    joins = FRegional % 2 == 1;
  else
    joins = HangulJoins(prev, kind);
  // A refusal leaves the state untouched.
  if (!joins) return false;
  // What the emoji rule needs to know of the cluster so far: whether it
  // ends in an emoji with marks after it, and then perhaps a joiner.
  if (pictographic) {
    // An emoji taken after a joiner can itself be followed by another joiner, so chains of any
    // length hold together.
    FPictographic = true, FAfterJoiner = false;
  } else if (kind == G::ZWJ && FPictographic && !FAfterJoiner) {
    FAfterJoiner = true;
  } else if (kind != G::Extend || FAfterJoiner) {
    // A second joiner, or a mark after the joiner, ends the emoji sequence.
    FPictographic = false, FAfterJoiner = false;
  }
  // Of three regional indicators, the second joins at count 1; the third, at count 2, is refused.
  FRegional = kind == G::RegionalIndicator ? FRegional + 1 : 0;
  FPrev = static_cast<int>(kind);
  return true;
}

std::size_t ClusterEnd(std::string_view utf8, std::size_t start) {
  std::size_t i = start;
  char32_t cp;
  if (i >= utf8.size() || !NextCodePoint(utf8, i, cp)) return i;
  TClusterRule rule(cp);
  for (std::size_t j = i; j < utf8.size(); i = j) {
    if (!NextCodePoint(utf8, j, cp) || !rule.Takes(cp)) break;
  }
  // A code point refused or undecodable is left out, since i advances only after acceptance.
  return i;
}
