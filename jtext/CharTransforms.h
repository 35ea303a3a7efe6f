// The character transforms offered on a document's selection: katakana and
// hiragana, full- and half-width katakana, full- and half-width letters,
// digits and symbols, and HTML entity encoding, decoding and tag removal.
//
// Every transform is a pure function from a Shift-JIS string to a Shift-JIS
// string. Those that work character by character take a character to be one
// byte, or a lead byte (0x81-0x9F, 0xE0-0xFC) together with the byte after it;
// a lead byte at the very end of the text is a character of its own. A
// character no rule names is copied unchanged, so no byte is ever lost.
#pragma once

#include <array>
#include <string>
#include <string_view>

// Parallel lists of full-width katakana and their half-width forms (Shift-JIS
// bytes). Entry i of one corresponds to entry i of the other; where an entry
// appears twice the first one decides. The voiced and semi-voiced forms come
// before the plain kana, so ｶﾞ is read as ガ and not as カ followed by ﾞ.
// ヰ and ヱ have no half-width form and stand for themselves in both lists.
extern const std::array<std::string_view, 90> FullKanaList;
extern const std::array<std::string_view, 90> HalfKanaList;

// Parallel lists of the ASCII symbols and their full-width forms. The space
// appears twice (entries 26 and 32) with the same ideographic space.
extern const std::array<char, 32> HalfSymbols;
extern const std::array<std::string_view, 32> FullSymbols;

std::string KatakanaToHiragana(std::string_view text);
std::string HiraganaToKatakana(std::string_view text);
std::string FullKanaToHalf(std::string_view text);
std::string HalfKanaToFull(std::string_view text);
std::string FullAlnumToHalf(std::string_view text);
std::string HalfAlnumToFull(std::string_view text);
std::string HtmlEncode(std::string_view text);
std::string HtmlDecode(std::string_view text);
std::string StripHtmlTags(std::string_view text);

// The commands of the selection's conversion submenu, in menu order: the
// caption (UTF-8) and the transform it runs.
struct CharTransformCommand {
  const char *caption;
  std::string (*transform)(std::string_view text);
};
extern const std::array<CharTransformCommand, 9> CharTransformCommands;
