/*
 * Follows a UTF-8 file from opening to saving: OpenAsUtf8 turns its bytes into Shift-JIS text and
 * an origin record, and EncodeUtf8 needs the pairs and table of that record to write the same
 * bytes back. Characters Shift-JIS lacks take codes from the table; once those run out, further
 * ones are lost, counted and told. AsksBeforeSaving then uses that count to decide whether saving
 * over the original needs a question, and SavedTo settles it.
 */
#include "model/Utf8Document.h"

#include "tests/support/DocumentTexts.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

namespace {

const std::string kEmojiFile = "ok\r\nab\xF0\x9F\x98\x80\xF0\x9F\x8D\xA3\r\n"; // ok / ab😀🍣
// More distinct characters than the table has codes: the last two are lost.
const std::string kCrowdedFile = "ok\r\nab" + Hangul(kUdcCodes + 2) + "\r\n";

TEST(Utf8Document, OpensOnlyUtf8) {
  std::vector<std::string> told;
  auto tell = [&](const std::string &t) { told.push_back(t); };
  // Pure ASCII is refused too, not only the Shift-JIS bytes after it, although it is valid UTF-8.
  EXPECT_FALSE(OpenAsUtf8("abc\r\n", tell));
  EXPECT_FALSE(OpenAsUtf8("\x82\xA0\x82\xA2", tell));
  const auto plain = OpenAsUtf8("\xE3\x81\x82\r\n", tell);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->text, "\x82\xA0\r\n");
  EXPECT_EQ(plain->JCode, jciUtf8);
  // Two literals, because a hex escape takes in every hex digit that follows: with the "a" joined
  // on, \xBFa would be read as one escape.
  const auto marked = OpenAsUtf8("\xEF\xBB\xBF"
                                 "a",
                                 tell);
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->JCode, jciUtf8Bom);
  EXPECT_EQ(marked->origin.JCode, jciUtf8Bom);
  EXPECT_EQ(marked->text, "a");
  EXPECT_TRUE(told.empty());
}

TEST(Utf8Document, CharactersBeyondShiftJisTakeCodesAndEncodeBack) {
  const auto opened = OpenAsUtf8(kEmojiFile, nullptr);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->origin.lost, 0);
  EXPECT_EQ(opened->origin.table.Size(), 2u);
  EXPECT_EQ(EncodeUtf8(opened->text, jciUtf8, opened->origin.pairs, opened->origin.table),
            kEmojiFile);
}

TEST(Utf8Document, LostCharactersAreToldWithTheirCountAndFirstPlace) {
  std::vector<std::string> told;
  const auto opened = OpenAsUtf8(kCrowdedFile, [&](const std::string &t) { told.push_back(t); });
  ASSERT_TRUE(opened);
  EXPECT_TRUE(opened->text.ends_with("\x81\xAC\x81\xAC\r\n"));
  EXPECT_EQ(opened->origin.lost, 2);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], LostOnOpenText(2, {2, kUdcCodes + 3}));
  EXPECT_NE(told[0].find("2文字"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("2行目の1883文字目"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find("〓"), std::string::npos);
}

TEST(Utf8Document, EncodesWithTheRememberedFormsAndTheMark) {
  const auto opened = OpenAsUtf8("\xE3\x80\x9C", nullptr); // 〜 WAVE DASH
  ASSERT_TRUE(opened);
  const TUdcTable none;
  EXPECT_EQ(EncodeUtf8(opened->text, jciUtf8, opened->origin.pairs, none), "\xE3\x80\x9C");
  EXPECT_EQ(EncodeUtf8(opened->text, jciUtf8Bom, opened->origin.pairs, none),
            "\xEF\xBB\xBF\xE3\x80\x9C");
  // Without the pairs the same Shift-JIS code becomes the full-width tilde, so it is the pairs
  // that bring the wave dash back.
  EXPECT_EQ(EncodeUtf8(opened->text, jciUtf8, {}, none), "\xEF\xBD\x9E"); // ～ as iconv gives it
}

TEST(Utf8Document, OnlySavingOverTheOriginalInItsCodeAsks) {
  TempDir dir;
  const std::string original = dir.File("a.txt"), other = dir.File("b.txt");
  WriteBytes(original, kCrowdedFile);
  WriteBytes(other, "x");
  const std::string link = dir.File("link.txt");
  ASSERT_EQ(::symlink(original.c_str(), link.c_str()), 0);
  TUtf8Origin lossy = OpenAsUtf8(kCrowdedFile, nullptr)->origin;
  TUtf8Origin kept = lossy;
  kept.lost = 0;
  const struct {
    const char *what;
    // A reference, not a copy: lossy and kept must outlive the table, and SavedTo further down
    // changes lossy, so the loop has to run before it.
    const TUtf8Origin &origin;
    std::string originFile;
    std::string target;
    int jcode;
    bool asks;
  } cases[] = {
      {"over the original in UTF-8", lossy, original, original, jciUtf8, true},
      {"through a link to it", lossy, original, link, jciUtf8, true},
      {"over it by a relative name", lossy, original,
       original.substr(0, original.rfind('/')) + "/./a.txt", jciUtf8, true},
      {"under another name", lossy, original, other, jciUtf8, false},
      {"to a new file", lossy, original, dir.File("new.txt"), jciUtf8, false},
      {"in Shift-JIS", lossy, original, original, 1 /* Shift-JIS */, false},
      {"in UTF-8 with the mark", lossy, original, original, jciUtf8Bom, false},
      {"nothing was lost", kept, original, original, jciUtf8, false},
      {"no file yet", lossy, "", original, jciUtf8, false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(AsksBeforeSaving(c.origin, c.originFile, c.target, c.jcode), c.asks) << c.what;
  EXPECT_NE(LostOnSaveQuestion("a.txt", 2).find("\"a.txt\""), std::string::npos);
  // Saved elsewhere, the original still holds what would be lost; saved over
  // it (in any code), nothing is left to ask about.
  SavedTo(lossy, original, other);
  EXPECT_TRUE(AsksBeforeSaving(lossy, original, original, jciUtf8));
  // The link leads to the original, so this counts as saving over it.
  SavedTo(lossy, original, link);
  EXPECT_FALSE(AsksBeforeSaving(lossy, original, original, jciUtf8));
}

} // namespace
