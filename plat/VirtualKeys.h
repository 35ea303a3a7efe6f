#pragma once
// Virtual-key codes the engine understands, and the Shift/Ctrl/Alt state of a
// key or mouse event. The shell maps its toolkit's keys onto these codes.

#include <cstdint>

using WORD = std::uint16_t;

constexpr WORD VK_LBUTTON = 0x01;
constexpr WORD VK_RBUTTON = 0x02;
constexpr WORD VK_MBUTTON = 0x04;
constexpr WORD VK_BACK = 0x08;
constexpr WORD VK_TAB = 0x09;
constexpr WORD VK_RETURN = 0x0D;
constexpr WORD VK_SHIFT = 0x10;
constexpr WORD VK_CONTROL = 0x11;
constexpr WORD VK_MENU = 0x12; // Alt
constexpr WORD VK_PAUSE = 0x13;
constexpr WORD VK_CAPITAL = 0x14;
constexpr WORD VK_KANA = 0x15;
constexpr WORD VK_KANJI = 0x19;
constexpr WORD VK_ESCAPE = 0x1B;
constexpr WORD VK_CONVERT = 0x1C;
constexpr WORD VK_NONCONVERT = 0x1D;
constexpr WORD VK_SPACE = 0x20;
constexpr WORD VK_PRIOR = 0x21; // Page Up
constexpr WORD VK_NEXT = 0x22;  // Page Down
constexpr WORD VK_END = 0x23;
constexpr WORD VK_HOME = 0x24;
constexpr WORD VK_LEFT = 0x25;
constexpr WORD VK_UP = 0x26;
constexpr WORD VK_RIGHT = 0x27;
constexpr WORD VK_DOWN = 0x28;
constexpr WORD VK_INSERT = 0x2D;
constexpr WORD VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
constexpr WORD VK_A = 'A';
constexpr WORD VK_C = 'C';
constexpr WORD VK_V = 'V';
constexpr WORD VK_X = 'X';
constexpr WORD VK_Z = 'Z';
constexpr WORD VK_F1 = 0x70;
constexpr WORD VK_F2 = 0x71;
constexpr WORD VK_F3 = 0x72;
constexpr WORD VK_F4 = 0x73;
constexpr WORD VK_F5 = 0x74;
constexpr WORD VK_F6 = 0x75;
constexpr WORD VK_F7 = 0x76;
constexpr WORD VK_F8 = 0x77;
constexpr WORD VK_F9 = 0x78;
constexpr WORD VK_F10 = 0x79;
constexpr WORD VK_F11 = 0x7A;
constexpr WORD VK_F12 = 0x7B;
constexpr WORD VK_OEM_COMMA = 0xBC;
constexpr WORD VK_OEM_PERIOD = 0xBE;
constexpr WORD VK_PROCESSKEY = 0xE5; // a key taken by the input method

// Modifier and mouse-button state of an event (a set of these bits).
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1u << 0;
constexpr TShiftState ssAlt = 1u << 1;
constexpr TShiftState ssCtrl = 1u << 2;
constexpr TShiftState ssLeft = 1u << 3;
constexpr TShiftState ssRight = 1u << 4;
constexpr TShiftState ssMiddle = 1u << 5;
constexpr TShiftState ssDouble = 1u << 6;

constexpr bool HasShift(TShiftState s) {
  return (s & ssShift) != 0;
}
constexpr bool HasCtrl(TShiftState s) {
  return (s & ssCtrl) != 0;
}
constexpr bool HasAlt(TShiftState s) {
  return (s & ssAlt) != 0;
}

// Mouse buttons of press and release events.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
