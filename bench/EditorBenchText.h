// The Japanese text of the editor benchmarks: Shift-JIS, CR LF line breaks,
// logical lines of 20 to 260 bytes (one to three rows at column 90).
#pragma once

#include <iterator>
#include <random>
#include <string>

namespace editorbench {

// Shift-JIS pieces: kanji (some with a trail byte in the lead range), kana,
// punctuation, half-width katakana and ASCII words.
inline const char *const kPieces[] = {"\x93\xfa\x96\x7b", "\x95\xb6\x8f\xcd",
                                      "\x95\xd2\x8f\x57", "\x8a\xbf\x8e\x9a",
                                      "\x88\x9f",         "\x82\xa0\x82\xa2",
                                      "\x82\xa4\x82\xa6", "\x82\xa9\x82\xab",
                                      "\x83\x4a\x83\x5e", "\x83\x4a\x83\x69",
                                      "\x81\x42",         "\x81\x41",
                                      "\x81\x75",         "\x81\x76",
                                      "\xb1\xb2\xb3",     "text ",
                                      "editor ",          "2026 ",
                                      "\x8e\x9e\x8c\x76", "\x91\xe4"};

// Logical lines of 20 to 260 bytes (one to three rows at column 90), CR LF;
// or of other lengths (the short-line shape: 10 to 60 bytes, about 3 million
// lines per 100 MB, as dictionaries and logs have).
inline std::string JapaneseText(std::size_t bytes, unsigned seed, std::size_t minLine = 20,
                                std::size_t maxLine = 260) {
  std::mt19937 rng(seed);
  std::string text;
  text.reserve(bytes + maxLine + 40);
  while (text.size() < bytes) {
    const std::size_t len = minLine + rng() % (maxLine - minLine + 1);
    const std::size_t start = text.size();
    while (text.size() - start < len)
      text += kPieces[rng() % std::size(kPieces)];
    text += "\r\n";
  }
  return text;
}

// The two shapes of the load benchmarks: 0 long lines, 1 short lines.
inline std::string ShapedText(std::size_t bytes, int shape) {
  return shape == 0 ? JapaneseText(bytes, 1) : JapaneseText(bytes, 1, 10, 60);
}
inline const char *ShapeName(int shape) {
  return shape == 0 ? "long lines" : "short lines";
}

} // namespace editorbench
