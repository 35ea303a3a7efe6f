// EUC-JP's three-byte characters: 0x8F and two bytes 0xA1-0xFE, the JIS X
// 0212 kanji and symbols (and, as glibc's EUC-JP-MS writes them, the IBM
// extensions of Shift-JIS). Those that CP932 holds become their CP932 code;
// the others can take codes of a document's table (jtext/UdcTable.h), so
// that they are saved back as they were.
#pragma once

#include "jtext/UdcTable.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The document code of each three-byte character 0x8F c d, indexed by
// (c - 0xA1) * 94 + d - 0xA1; 0 for none (the converter writes 〓).
using TThreeByteCodes = std::vector<std::uint16_t>;
inline std::size_t ThreeByteIndex(unsigned char c, unsigned char d) {
  return static_cast<std::size_t>(c - 0xA1) * 94 + (d - 0xA1);
}

// The CP932 codes of the three-byte characters glibc's EUC-JP-MS reads.
const TThreeByteCodes &Cp932ThreeByteCodes();

// What the three-byte characters of an EUC-JP text come to.
struct TEucThreeByte {
  TThreeByteCodes codes; // for the converter
  long count = 0;        // three-byte characters in the text
  long lost = 0;         // of them, the ones written as 〓: no code was left, or none is known
};

// Finds the three-byte characters of `euc`, stepping as EucToSjis does (on
// up to `pieces` threads). Each that CP932 lacks gets a code of `table` (in
// the order they first appear); the codes of the user-defined area that
// characters of the text stand for themselves are reserved first. Without a
// table they are only counted as lost.
TEucThreeByte SurveyEucThreeByte(std::string_view euc, TUdcTable *table, unsigned pieces);
inline TEucThreeByte SurveyEucThreeByte(std::string_view euc, TUdcTable &table, unsigned pieces) {
  return SurveyEucThreeByte(euc, &table, pieces);
}
