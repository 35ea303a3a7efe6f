#pragma once
// Colours as one 32-bit value 0x00BBGGRR: red in the low byte, as the program's
// colour arithmetic expects (XOR with 0xFFFFFF inverts a plain colour).
// System colours carry the high bit and an index; ColorToRGB resolves them.

#include <cstdint>

using TColor = std::uint32_t;

constexpr TColor RGB(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}
constexpr unsigned GetRValue(TColor c) {
  return c & 0xFFu;
}
constexpr unsigned GetGValue(TColor c) {
  return (c >> 8) & 0xFFu;
}
constexpr unsigned GetBValue(TColor c) {
  return (c >> 16) & 0xFFu;
}

// Plain colours.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

// System colours (theme dependent); the low byte is the index used by ColorToRGB.
constexpr TColor clSystemColor = 0x80000000u;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;

constexpr bool IsSystemColor(TColor c) {
  return (c & clSystemColor) != 0;
}

// The plain colour each system colour stands for, by its index (the low
// byte). A colour theme of the program gives its own table; the light one is
// that of a light desktop theme.
struct TSystemColors {
  TColor ByIndex[32] = {};
  friend constexpr bool operator==(const TSystemColors &, const TSystemColors &) = default;
};

constexpr TSystemColors LightSystemColors() {
  TSystemColors t;
  for (TColor &c : t.ByIndex)
    c = clBlack;
  t.ByIndex[4] = RGB(240, 240, 240);  // menu
  t.ByIndex[5] = clWhite;             // window
  t.ByIndex[7] = clBlack;             // menu text
  t.ByIndex[8] = clBlack;             // window text
  t.ByIndex[13] = RGB(0, 120, 215);   // highlight
  t.ByIndex[14] = clWhite;            // highlight text
  t.ByIndex[15] = RGB(240, 240, 240); // button face
  t.ByIndex[16] = RGB(160, 160, 160); // button shadow
  t.ByIndex[17] = RGB(109, 109, 109); // grey text
  t.ByIndex[20] = clWhite;            // button highlight
  t.ByIndex[29] = RGB(0, 120, 215);   // menu highlight
  return t;
}

// Resolves a system colour through `table`; a plain colour is returned
// unchanged (its unused high byte cleared).
constexpr TColor ResolveColor(TColor c, const TSystemColors &table) {
  if (!IsSystemColor(c)) return c & 0xFFFFFFu;
  const unsigned index = c & 0xFFu;
  return index < 32 ? table.ByIndex[index] : clBlack;
}

// Resolves a system colour to the plain colour of a light desktop theme.
constexpr TColor ColorToRGB(TColor c) {
  return ResolveColor(c, LightSystemColors());
}
