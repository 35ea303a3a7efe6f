/*
 * Drives a TGapText and a plain std::string through the same 3000 random edits for each of four
 * seeds. Sizes are compared after each edit, the content once at the end through Take, after
 * refused edits past the end and a cut to half.
 */
#include "model/GapText.h"

#include <gtest/gtest.h>

#include <random>

// Random insertions, deletions and placements, near each other and far
// apart, give the text a plain string gives.
TEST(GapText, EditsGiveWhatAStringGives) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 rng(seed);
    TGapText text;
    text.Reset(seed == 1 ? 0 : 100);
    std::string plain;
    std::size_t near = 0;
    for (int i = 0; i < 3000; ++i) {
      const std::size_t at =
          rng() % 4 == 0 ? rng() % (plain.size() + 1) : std::min(plain.size(), near + rng() % 3);
      const std::string bytes(rng() % 9, static_cast<char>('a' + rng() % 26));
      switch (rng() % 4) {
      case 0: {
        const std::size_t n = std::min<std::size_t>(rng() % 5, plain.size() - at);
        ASSERT_TRUE(text.Erase(at, n));
        plain.erase(at, n);
        break;
      }
      case 1: {
        const std::size_t to = at + rng() % 3; // may start past the end
        text.Place(to, bytes, '?');
        // std::string::replace throws when its start lies past the end, so the hole is first
        // filled with '?', the filler handed to Place.
        if (to > plain.size()) plain.resize(to, '?');
        if (to + bytes.size() > plain.size()) plain.resize(to + bytes.size());
        plain.replace(to, bytes.size(), bytes);
        break;
      }
      // Two of the four draws land here, so insertions outweigh erasures and the text tends to
      // grow.
      default:
        ASSERT_TRUE(text.Insert(at, bytes));
        plain.insert(at, bytes);
      }
      near = at;
      ASSERT_EQ(text.Size(), plain.size()) << seed << " " << i;
    }
    EXPECT_FALSE(text.Insert(plain.size() + 1, "x"));
    EXPECT_FALSE(text.Erase(plain.size(), 1));
    text.Truncate(plain.size() / 2);
    plain.resize(plain.size() / 2);
    const std::string taken = text.Take();
    EXPECT_EQ(taken, plain) << seed;
    EXPECT_GE(taken.capacity(), taken.size() + 2);
  }
}
