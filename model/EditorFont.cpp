/*
 * Pure functions that turn font settings, the desktop's font list and a document's code into the
 * editor's choices, sharing no state.
 */
#include "model/EditorFont.h"

#include "model/Utf8Document.h"

#include <set>

std::string EditorFace(const std::string &fontName) {
  return fontName.empty() ? "FixedSys" : fontName;
}

std::vector<std::string> OfferedFontFamilies(const std::vector<TFontFamily> &families) {
  std::vector<std::string> offered;
  std::set<std::string> taken;
  const auto take = [&](auto belongs) {
    // Testing `belongs` before inserting matters: a name refused by one pass must stay out of
    // `taken`, or later passes would skip it.
    for (const TFontFamily &f : families)
      if (belongs(f) && taken.insert(f.Name).second) offered.push_back(f.Name);
  };
  take([](const TFontFamily &f) { return f.KeepsHalfWidth; });
  take([](const TFontFamily &f) { return f.FixedPitch; });
  take([](const TFontFamily &) { return true; });
  return offered;
}

plat::BackslashGlyph BackslashGlyphFor(bool showBackslash, int jcode, const TUtf8Pairs &pairs) {
  // `showBackslash` has no say here; any answer but U+00A5 gives a backslash.
  if (IsUtf8JCode(jcode))
    return pairs.WriteBack(0x5C) == U'\u00A5' ? plat::BackslashGlyph::Yen
                                              : plat::BackslashGlyph::Backslash;
  return showBackslash ? plat::BackslashGlyph::Backslash : plat::BackslashGlyph::AsFont;
}
