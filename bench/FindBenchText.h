// The texts of the find benchmarks, in two shapes of about 1,000,000 rows:
// many short lines (1,000,000 lines of 20 to 60 bytes), and long lines
// (10,000 lines of about 7,200 bytes, 100 rows each at column 72). Shift-JIS,
// CR LF. The search text "zqjv" occurs only where it is put: the pieces of
// the text never hold a z, q, j or v.
#pragma once

#include "EditorBenchText.h"

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace findbench {

inline constexpr const char *kNeedle = "zqjv";
inline constexpr int kColumn = 72;
inline constexpr int kShortLines = 1000000;
inline constexpr int kLongLines = 10000;
inline constexpr int kLongLineBytes = 7200;

// hits: how many lines (short) or places spread over the lines (long) hold
// the needle; 0 puts it once, at the end of the last line. `scale` shrinks
// the text to a part of its lines (for a quick run of the scripts).
inline std::string Text(bool longLines, int hits, unsigned seed = 3, double scale = 1) {
  std::mt19937 rng(seed);
  const int lines = std::max(1, static_cast<int>((longLines ? kLongLines : kShortLines) * scale));
  const int perLine = hits > 0 ? (hits + lines - 1) / lines : 0;
  const int every = hits > 0 && hits < lines ? lines / hits : 1;
  std::string text;
  text.reserve(static_cast<std::size_t>(lines) * (longLines ? kLongLineBytes + 40 : 44));
  for (int i = 0; i < lines; ++i) {
    const std::size_t target = longLines ? kLongLineBytes : 20 + rng() % 41;
    const std::size_t start = text.size();
    const int here = hits > 0 && i % every == 0 ? perLine : 0;
    for (int h = 0; h < here; ++h) {
      const std::size_t stop = start + target * (h + 1) / (here + 1);
      while (text.size() < stop)
        text += editorbench::kPieces[rng() % std::size(editorbench::kPieces)];
      text += kNeedle;
    }
    while (text.size() - start < target)
      text += editorbench::kPieces[rng() % std::size(editorbench::kPieces)];
    if (hits == 0 && i + 1 == lines) text += kNeedle;
    if (i + 1 < lines) text += "\r\n";
  }
  return text;
}

} // namespace findbench
