/*
 * Checks that TNetChange can tell whether a series of edits has left a text just as it was at the
 * reset. A small text holder announces each edit before making it, as the tracker needs to read
 * the old bytes, and IsNothing is then compared with the known outcome. Two tests use hand-made
 * edits, and the last compares random ones with the full text.
 */
#include "editor/NetChange.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// A text whose edits are reported to a TNetChange the way the editor does.
struct Tracked {
  std::string text;
  TNetChange net;
  // Returns the bytes from a up to but not including b of the text as it is now. It captures this,
  // so a Tracked must not be copied or moved: the copy would go on reading the first object.
  TNetChange::Reader read = [this](std::int64_t a, std::int64_t b) {
    return text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
  };
  explicit Tracked(std::string t) : text(std::move(t)) { net.Reset(); }
  void Insert(std::int64_t at, const std::string &s) {
    // Has to run before the text changes, because the tracker may fetch old bytes through read.
    net.BeforeInsert(at, static_cast<std::int64_t>(s.size()), read);
    text.insert(static_cast<std::size_t>(at), s);
  }
  void Delete(std::int64_t at, std::int64_t n) {
    net.BeforeDelete(at, n, read);
    text.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(n));
  }
  bool Nothing() const { return net.IsNothing(read); }
};

} // namespace

TEST(NetChange, APreviewPutBackIsNothingAndAnyDifferenceIsSeen) {
  Tracked t("0123abc4567");
  EXPECT_TRUE(t.Nothing());
  // Preview: the selection abc replaced by (abc), then by [abc], then back.
  t.Delete(4, 3);
  t.Insert(4, "(abc)");
  EXPECT_FALSE(t.Nothing());
  t.Delete(4, 5);
  t.Insert(4, "[abc]");
  t.Delete(4, 5);
  t.Insert(4, "abc");
  EXPECT_TRUE(t.Nothing());
  // The same bytes somewhere else are a change.
  t.Delete(4, 3);
  t.Insert(0, "abc");
  EXPECT_EQ(t.text, "abc01234567");
  EXPECT_FALSE(t.Nothing());
  t.Delete(0, 3);
  t.Insert(4, "abd");
  EXPECT_FALSE(t.Nothing()) << "one byte differs";
  // The text is "0123abd4567" here, so position 6 holds the wrong byte "d".
  t.Delete(6, 1);
  t.Insert(6, "c");
  EXPECT_TRUE(t.Nothing());
}

TEST(NetChange, EditsOnBothSidesOfEachOtherAreCoveredAsOneRange) {
  Tracked t("abcdefgh");
  t.Insert(6, "X");
  t.Insert(1, "Y");
  t.Delete(3, 2);
  // X went in after f, Y after a, and then c and d were taken out between them. The next three
  // edits undo this in a different order.
  EXPECT_EQ(t.text, "aYbefXgh");
  t.Insert(3, "cd");
  t.Delete(1, 1);
  t.Delete(6, 1);
  EXPECT_EQ(t.text, "abcdefgh");
  EXPECT_TRUE(t.Nothing());
}

TEST(NetChange, RandomEditsAgreeWithComparingTheWholeText) {
  // A fixed seed, so that a failing round and step can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    // The literal is split because "e" and "f" are hex digits and would otherwise be read as part
    // of \x75.
    const std::string original = "ab\r\ncd\x81\x75"
                                 "ef";
    Tracked t(original);
    for (int step = 0; step < 8; ++step) {
      const auto size = static_cast<std::int64_t>(t.text.size());
      std::int64_t at = std::uniform_int_distribution<std::int64_t>(0, size)(rng);
      // At the end of the text there is nothing to delete, so the step inserts. This also covers a
      // text that has become empty.
      if (rng() % 2 && at < size) {
        std::int64_t n = std::uniform_int_distribution<std::int64_t>(1, size - at)(rng);
        t.Delete(at, n);
      } else {
        t.Insert(at, std::string(1 + rng() % 3, "abcdef"[rng() % 6]));
      }
      ASSERT_EQ(t.Nothing(), t.text == original) << "round " << round << " step " << step;
    }
  }
}
