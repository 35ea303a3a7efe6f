/*
 * Answers each lookup between Unicode and CP932 by indexing one of two tables, which the first
 * lookup fills by sending every code below 0x10000 through iconv on its own. Later lookups only
 * read the tables and need no descriptor. If iconv cannot be opened, the exception reaches the
 * caller and the next lookup tries to build the tables again.
 */
#include "plat/Cp932Map.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {
namespace {

// With the byte order named, iconv writes no byte-order mark, and a char32_t can be passed as its
// raw bytes.
constexpr const char *kUtf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
constexpr int kCodes = 0x10000;

iconv_t Open(const char *to, const char *from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to + ": " +
                             std::strerror(errno));
  return cd;
}

// One whole conversion of `in`; false when iconv refuses any of it.
bool Convert(iconv_t cd, const char *in, std::size_t inSize, char *out, std::size_t &outSize) {
  // The descriptor serves the whole loop, so state left by a refused input must not reach the next
  // one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char *src = const_cast<char *>(in);
  char *dst = out;
  std::size_t dstLeft = outSize;
  if (iconv(cd, &src, &inSize, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return false;
  // On entry outSize is the room in `out`, on success the bytes written.
  outSize -= dstLeft;
  return inSize == 0;
}

// Both directions for every code below 0x10000, filled once. The Basic
// Multilingual Plane is enough: CP932 holds nothing above it.
struct Tables {
  std::vector<int> fromUnicode = std::vector<int>(kCodes, kNoCp932);
  std::vector<char32_t> toUnicode = std::vector<char32_t>(kCodes, kNoUnicode);

  Tables() {
    iconv_t toCp932 = Open("CP932", kUtf32);
    iconv_t fromCp932 = Open(kUtf32, "CP932");
    for (char32_t cp = 0; cp < kCodes; ++cp)
      fromUnicode[cp] = Encode(toCp932, cp);
    for (int code = 0; code < kCodes; ++code)
      toUnicode[code] = Decode(fromCp932, code);
    iconv_close(toCp932);
    iconv_close(fromCp932);
  }

  // U+3042 comes out as the bytes 0x82 0xA0, giving 0x82 * 256 + 0xA0 = 0x82A0.
  static int Encode(iconv_t cd, char32_t cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) return kNoCp932;
    char out[8];
    std::size_t size = sizeof out;
    if (!Convert(cd, reinterpret_cast<const char *>(&cp), 4, out, size)) return kNoCp932;
    if (size == 1) return static_cast<unsigned char>(out[0]);
    if (size == 2)
      return static_cast<unsigned char>(out[0]) * 256 + static_cast<unsigned char>(out[1]);
    return kNoCp932; // nothing at all (glibc drops some characters), or more than one character
  }

  static char32_t Decode(iconv_t cd, int code) {
    // 0x41 is passed as one byte; 0x4142 goes in as two, yields two characters (8 bytes) and is
    // rejected.
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const bool single = code < 0x100;
    char32_t out[2];
    std::size_t size = sizeof out;
    if (!Convert(cd, single ? in + 1 : in, single ? 1 : 2, reinterpret_cast<char *>(out), size))
      return kNoUnicode;
    return size == 4 ? out[0] : kNoUnicode; // a pair of single bytes is not one character
  }
};

const Tables &TheTables() {
  static const Tables tables;
  return tables;
}

} // namespace

int Cp932FromUnicode(char32_t cp) {
  return cp < kCodes ? TheTables().fromUnicode[cp] : kNoCp932;
}

char32_t Cp932ToUnicode(int code) {
  // A negative code, kNoCp932 included, must not reach the index.
  return code >= 0 && code < kCodes ? TheTables().toUnicode[code] : kNoUnicode;
}

// Callers index this without a range check, so they must keep below 0x10000 themselves.
const int *Cp932FromUnicodeTable() {
  return TheTables().fromUnicode.data();
}

const char32_t *Cp932ToUnicodeTable() {
  return TheTables().toUnicode.data();
}

} // namespace plat
