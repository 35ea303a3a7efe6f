// Texts for the tests of conversions that take a text in pieces, and the
// feeding of a text to them as a file reader does.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace piecetexts {

using namespace std::string_literals;

// Gives `text` to feed(bytes, last, out) as a reader does, `step` bytes at a
// time: what feed did not take comes again in front of the next bytes.
template <class Feed> std::string InPieces(std::string_view text, std::size_t step, Feed feed) {
  std::string out, window;
  std::size_t at = 0;
  for (;;) {
    const std::size_t take = std::min(step, text.size() - at);
    window.append(text.substr(at, take));
    at += take;
    const bool last = at == text.size();
    const std::size_t used = feed(std::string_view(window), last, out);
    EXPECT_LE(used, window.size());
    if (last) {
      EXPECT_EQ(used, window.size()) << "the last bytes must all be taken";
      return out;
    }
    window.erase(0, used);
  }
}

// Bytes that matter at a cut: line breaks, JIS escapes, the leads, trails and
// prefixes of EUC-JP, Shift-JIS and UTF-8, NUL.
inline std::string RandomBytes(std::mt19937 &rng, std::size_t size) {
  static const std::string alphabet = "a \n\r\x1B$(BJ@\x8E\x8F\xA1\xA4\xB0\xB6\xDE\xDF\xE0\xEF\xF0"
                                      "\xFD\xFF\x80\x81\x82\x40\xA0\xE3\xBB\xBF\xC3\xF4\x90\x9F"s +
                                      '\0';
  static const std::vector<std::string> words = {
      "\x1B$B",       "\x1B(B",           "\x1B(J",           "\r\n",     "\xEF\xBB\xBF",
      "\xE3\x81\x82", "\xF0\x9F\x98\x80", "\x8E\xB6\x8E\xDE", "\xB6\xDE", "\x82\xA0"};
  std::string text;
  while (text.size() < size) {
    if (rng() % 4 == 0)
      text += words[rng() % words.size()];
    else
      text += alphabet[rng() % alphabet.size()];
  }
  return text;
}

// Hand-made texts: each puts a cut where a rule looks ahead.
inline const std::vector<std::string> &Fixtures() {
  static const std::vector<std::string> texts = {
      "",
      "plain ascii\nline\r\n",
      "\xA4\xA2\xA4\xA4\n\xB0\xA1",                // EUC-JP kana and kanji
      "\xB0\n\xA1\xA2\n",                          // a lone EUC-JP lead byte swallows the LF
      "\x8E\xB6\x8E\xDE\x8E\xCA\x8E\xDF\x8E\n",    // half-width kana with marks, 0x8E before LF
      "\x8F\xA2\xAF\x8F\xB0\xA1x",                 // JIS X 0212 in EUC-JP
      "\x80\xFF\xA1\x80\xB0",                      // bytes that are no lead, a lead at the end
      "\x82\xA0\r\n\x82\n\x83\x5C\x5C",            // Shift-JIS, a lead before LF, trail 0x5C
      "\xB6\xDE\xCA\xDF\xB3\xDE\xB6",              // Shift-JIS half-width kana with marks
      "ab\x1B$B0!4A\x1B(Bc\x1B$@0!\x1B(J\n",       // JIS, both kinds of kanji-in
      "\x1B$B0!\n0",                               // JIS ending in two-byte mode, odd
      "x\x1B$",                                    // a JIS escape cut off by the end
      "\xE3\x81\x82\n\xE3\x81",                    // UTF-8, a character cut off by the end
      "\xEF\xBB\xBF\xE3\x81\x82\r\n",              // the byte-order mark
      "a\n\xEF\xBB\xBF\xF0\x9F\x98\x80\xC0\xAF\n", // a mark inside, an emoji, an overlong form
      "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86",      // UTF-8 without ASCII
      "\x81\x81\x81\x81\x81\x81\x81",              // lead bytes only
      "one\rtwo\r\nthree\r",                       // CR first, then CR LF, a CR at the end
      "\r\n\r\r\n\n",                              // CR LF first
      "\r",                                        // a CR that is the whole text
  };
  return texts;
}

inline std::vector<std::string> AllTexts() {
  std::vector<std::string> texts = Fixtures();
  std::mt19937 rng(27);
  for (int k = 0; k < 150; ++k)
    texts.push_back(RandomBytes(rng, 1 + rng() % 120));
  return texts;
}

// The bytes of a text, readable in a failure message.
inline std::string Shown(const std::string &text) {
  std::string shown;
  for (unsigned char c : text) {
    char hex[8];
    std::snprintf(hex, sizeof hex, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
    shown += hex;
  }
  return shown;
}

} // namespace piecetexts
