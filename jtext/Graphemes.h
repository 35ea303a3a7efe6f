// The grapheme clusters of Unicode's
// default segmentation (a base with its combining marks, an emoji with its
// modifiers and joined emoji, a flag of two regional indicators, a Hangul
// syllable of conjoining jamo).
#pragma once

#include "jtext/Utf8Decode.h"

#include <cstddef>
#include <string_view>

// Whether a cluster goes on from `prev` (a code point of it) into `next`,
// and the state that the rules carry along a cluster.
class TClusterRule {
public:
  // Starts a cluster at `first`.
  explicit TClusterRule(char32_t first);
  // Whether `next` belongs to the cluster; if so it is taken in.
  bool Takes(char32_t next);

private:
  int FPrev;                  // plat::GraphemeBreak of the last code point
  bool FPictographic = false; // an emoji, then only marks and joiners so far
  bool FAfterJoiner = false;  // ... and the last one the zero width joiner
  int FRegional = 0;          // regional indicators in a row at the end
};

// The end of the cluster that starts at `start` of `utf8`.
std::size_t ClusterEnd(std::string_view utf8, std::size_t start);
