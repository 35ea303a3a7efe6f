// The document editor's font as the settings give it: the family offered in
// the settings dialog and its size, and how the single byte 0x5C is shown
// in a document.
#pragma once

#include "jtext/Utf8Text.h"
#include "plat/Surface.h"

#include <string>
#include <vector>

// The face the editor asks for: the setting FontName, or "FixedSys" (the
// Japanese fixed font) when it is empty.
std::string EditorFace(const std::string &fontName);

// A family of the desktop's fonts, with what the dialog orders it by.
struct TFontFamily {
  std::string Name;        // as the desktop lists it (UTF-8)
  bool FixedPitch = false; // a monospace font
  bool KeepsHalfWidth =
      false; // a Japanese fixed font whose half-width glyphs are half the full ones
};
// The families in the order the dialog offers them: the Japanese fixed fonts
// that keep half- and full-width glyphs 1:2, the other monospace fonts, then
// the rest, each group in the order given (a name given twice only once).
std::vector<std::string> OfferedFontFamilies(const std::vector<TFontFamily> &families);

// How 0x5C shows in a document. A document in UTF-8 shows what the byte
// stands for there (its table of paired characters says whether the file
// wrote a backslash or a yen sign); any other document the backslash when
// `showBackslash` is set, else what the font draws.
plat::BackslashGlyph BackslashGlyphFor(bool showBackslash, int jcode, const TUtf8Pairs &pairs);
