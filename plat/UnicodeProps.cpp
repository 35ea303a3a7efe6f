/*
 * Looks up single code points in ICU's character property data and keeps no state between calls,
 * so callers see the program's own enum and not ICU's constants.
 */
#include "plat/UnicodeProps.h"

#include <unicode/uchar.h>

namespace plat {

GraphemeBreak GraphemeBreakOf(char32_t cp) {
  switch (u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
  case U_GCB_CR:
    return GraphemeBreak::CR;
  case U_GCB_LF:
    return GraphemeBreak::LF;
  case U_GCB_CONTROL:
    return GraphemeBreak::Control;
  case U_GCB_EXTEND:
    return GraphemeBreak::Extend;
  case U_GCB_ZWJ:
    return GraphemeBreak::ZWJ;
  case U_GCB_REGIONAL_INDICATOR:
    return GraphemeBreak::RegionalIndicator;
  case U_GCB_PREPEND:
    return GraphemeBreak::Prepend;
  case U_GCB_SPACING_MARK:
    return GraphemeBreak::SpacingMark;
  case U_GCB_L:
    return GraphemeBreak::L;
  case U_GCB_V:
    return GraphemeBreak::V;
  case U_GCB_T:
    return GraphemeBreak::T;
  case U_GCB_LV:
    return GraphemeBreak::LV;
  case U_GCB_LVT:
    return GraphemeBreak::LVT;
  // Besides ICU's "other", this takes in values without a case above, which then count as ordinary
  // characters.
  default:
    return GraphemeBreak::Other;
  }
}

bool IsExtendedPictographic(char32_t cp) {
  return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool IsEastAsianWide(char32_t cp) {
  const int w = u_getIntPropertyValue(static_cast<UChar32>(cp), UCHAR_EAST_ASIAN_WIDTH);
  // Ambiguous characters, such as U+00A1, and halfwidth ones, such as U+FF71, are not wide here.
  return w == U_EA_WIDE || w == U_EA_FULLWIDTH;
}

} // namespace plat
