// The character at the caret, for users who hunt the characters that break
// mail and web forms: its Shift-JIS (CP932) code, the Unicode code point it
// stands for, its JIS row and cell (区点, in CP932's numbering beyond row 94),
// and whether it is machine-dependent (機種依存文字): the NEC special
// characters of row 13, the NEC-selected IBM extensions of rows 89 to 92, the
// IBM extensions of rows 115 to 119, and the user-defined area of rows 95 to
// 114.
#pragma once

#include <string>
#include <string_view>

class TUtf8Pairs;
class ZIvoVodu;

enum class TCharPlace {
  Char,    // a character stands at the caret
  LineEnd, // the caret is at the end of a logical line
  TextEnd  // the caret is at the end of the text
};

enum class TMachineDependence { None, NecSpecial, NecIbm, Ibm, UserDefined };

struct TCaretChar {
  TCharPlace place = TCharPlace::TextEnd;
  std::string bytes;     // the character's Shift-JIS bytes (one or two)
  int code = -1;         // one byte as itself, two as lead * 256 + trail
  char32_t unicode = 0;  // 0: none (no character in CP932)
  int ku = 0, ten = 0;   // row and cell of a double-byte character; 0 for others
  bool halfKana = false; // a half-width katakana (JIS X 0201)
  TMachineDependence dependence = TMachineDependence::None;
};

// What the Shift-JIS bytes of one character are (a lead byte without its
// trail byte is taken alone). Where `pairs` is given (a document read from
// UTF-8), a code that two Unicode characters share stands for the one the
// document writes back.
TCaretChar DescribeSjisChar(std::string_view bytes, const TUtf8Pairs *pairs = nullptr);
// The character at the caret of `edit` (the end of a wrapped row is the
// start of the next one).
TCaretChar CaretChar(const ZIvoVodu &edit, const TUtf8Pairs *pairs = nullptr);

// The name of a machine-dependent class: "NEC特殊文字" ...; empty for None.
std::string DependenceName(TMachineDependence dependence);
// The short form for the status bar: "U+3042 82A0 4区2点", with " 機種依存"
// after a machine-dependent character; "行末" or "EOF" where there is none.
std::string CaretCharShort(const TCaretChar &c);
// The report of the command: the character, its codes and what it is.
std::string CaretCharReport(const TCaretChar &c);
