/*
 * Checks the rules by which the editor picks its font and the shape of its backslash. They are
 * plain functions from settings, a list of families or a document's code to a result, so no window
 * or installed font is needed. For UTF-8 documents the outcome also rests on the character pairs
 * recorded for the text.
 */
#include "model/EditorFont.h"

#include "model/Utf8Document.h"

#include <gtest/gtest.h>

using plat::BackslashGlyph;

TEST(EditorFont, AnEmptySettingIsTheJapaneseFixedFont) {
  EXPECT_EQ(EditorFace(""), "FixedSys");
  EXPECT_EQ(EditorFace("Noto Sans Mono CJK JP"), "Noto Sans Mono CJK JP");
}

// A family flagged as neither fixed nor Japanese goes last whatever its name, as IPAMincho does,
// and DejaVu Sans, given twice, is offered once.
TEST(EditorFont, TheDialogOffersTheJapaneseFixedFontsFirstThenMonospaceThenTheRest) {
  const std::vector<TFontFamily> families = {
      {"DejaVu Sans", false, false},
      {"DejaVu Sans Mono", true, false},
      {"IPAGothic", true, true},
      {"IPAMincho", false, false},
      {"Noto Sans Mono CJK JP", true, true},
      {"Liberation Mono", true, false},
      {"DejaVu Sans", false, false},
  };
  EXPECT_EQ(OfferedFontFamilies(families),
            (std::vector<std::string>{"IPAGothic", "Noto Sans Mono CJK JP", "DejaVu Sans Mono",
                                      "Liberation Mono", "DejaVu Sans", "IPAMincho"}));
}

// In UTF-8 the byte stands for one character, and that one is shown; in the
// other codes it is the setting's, or the font's, business.
TEST(EditorFont, ABackslashShowsWhatItStandsFor) {
  TUtf8Pairs none;
  TUtf8Pairs yen;
  // Records that byte 5C stands for the yen sign, which then wins even where the setting asks for
  // a backslash.
  yen.Choose(0x5C, U'\u00A5');
  TUtf8Pairs backslash;
  backslash.Choose(0x5C, U'\\');
  const struct {
    const char *document;
    bool setting;
    int jcode;
    const TUtf8Pairs &pairs;
    BackslashGlyph glyph;
  } cases[] = {
      {"Shift-JIS, as the font draws it", false, 1, none, BackslashGlyph::AsFont},
      {"Shift-JIS, the setting", true, 1, none, BackslashGlyph::Backslash},
      {"EUC-JP, the setting", true, 2, none, BackslashGlyph::Backslash},
      {"UTF-8 holding backslashes", false, jciUtf8, backslash, BackslashGlyph::Backslash},
      {"UTF-8 that never wrote one", false, jciUtf8, none, BackslashGlyph::Backslash},
      {"UTF-8 holding yen signs", true, jciUtf8, yen, BackslashGlyph::Yen},
      {"UTF-8 with BOM holding yen signs", false, jciUtf8Bom, yen, BackslashGlyph::Yen},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(BackslashGlyphFor(c.setting, c.jcode, c.pairs), c.glyph);
  }
}
