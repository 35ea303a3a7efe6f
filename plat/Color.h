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

// Resolves a system colour to the plain colour of a light desktop theme; a
// plain colour is returned unchanged (its unused high byte cleared).
constexpr TColor ColorToRGB(TColor c) {
  if (!IsSystemColor(c)) return c & 0xFFFFFFu;
  switch (c & 0xFFu) {
  case 4:
    return RGB(240, 240, 240); // menu
  case 5:
    return clWhite; // window
  case 7:
    return clBlack; // menu text
  case 8:
    return clBlack; // window text
  case 13:
    return RGB(0, 120, 215); // highlight
  case 14:
    return clWhite; // highlight text
  case 15:
    return RGB(240, 240, 240); // button face
  case 16:
    return RGB(160, 160, 160); // button shadow
  case 17:
    return RGB(109, 109, 109); // grey text
  case 20:
    return clWhite; // button highlight
  case 29:
    return RGB(0, 120, 215); // menu highlight
  default:
    return clBlack;
  }
}
