// glibc's EUC-JP-MS: the EUC-JP that other programs read for the characters
// Windows adds to Shift-JIS. The IBM extension kanji and symbols (CP932 rows
// 0xED-0xEE and 0xFA-0xFC) have no JIS X 0208 code; EUC-JP-MS writes them as
// three-byte JIS X 0212 characters (0x8F and two bytes 0xA1-0xFE), where
// plain JIS X 0212 characters live too.
#pragma once

#include <cstddef>

namespace plat {

// The EUC-JP-MS bytes of one code point.
struct EucBytes {
  unsigned char size = 0; // 0: EUC-JP-MS has no code for it
  unsigned char bytes[3] = {0, 0, 0};
};

// The bytes of `cp` as `iconv -t EUC-JP-MS` writes them; size 0 for every
// code point above U+FFFF and for those it cannot write.
EucBytes EucJpMsFromUnicode(char32_t cp);

// The code point of the three-byte character 0x8F `c` `d` as EUC-JP-MS reads
// it, or kNoUnicode (plat/Cp932Map.h) when it reads none.
char32_t EucJpMsThreeByteToUnicode(unsigned char c, unsigned char d);
// The same for the two-byte character `c` `d` (both 0xA1-0xFE).
char32_t EucJpMsTwoByteToUnicode(unsigned char c, unsigned char d);

} // namespace plat
