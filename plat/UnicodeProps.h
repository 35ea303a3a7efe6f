// The Unicode properties a Shift-JIS document needs of the characters it
// holds beyond Shift-JIS: where one user-perceived character (a grapheme
// cluster: a base with its combining marks, an emoji sequence, a flag) ends,
// and how wide a character is drawn. Built on ICU's character properties.
#pragma once

namespace plat {

// The Grapheme_Cluster_Break property, as far as the segmentation rules use it.
enum class GraphemeBreak {
  Other,
  CR,
  LF,
  Control,
  Extend,
  ZWJ,
  RegionalIndicator,
  Prepend,
  SpacingMark,
  L,
  V,
  T,
  LV,
  LVT,
};

GraphemeBreak GraphemeBreakOf(char32_t cp);
bool IsExtendedPictographic(char32_t cp);
// East_Asian_Width is Wide or Fullwidth.
bool IsEastAsianWide(char32_t cp);

} // namespace plat
