/*
 * Answers each lookup from three tables that are filled by running iconv over single code points
 * and byte pairs. The first lookup that needs them pays for building all three; later ones are
 * plain array reads. When iconv lacks the encoding, the exception leaves through that lookup, and
 * the next one tries the building again.
 */
#include "plat/EucJpMs.h"

#include "plat/Cp932Map.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {
namespace {

// Naming the byte order lets char32_t values pass as they lie in memory and keeps a byte-order
// mark out of the output.
constexpr const char *kUtf32 = std::endian::native == std::endian::little ? "UTF-32LE" : "UTF-32BE";
constexpr int kCells = 94; // 0xA1-0xFE

class Iconv {
public:
  Iconv(const char *to, const char *from) : FCd(iconv_open(to, from)) {
    if (FCd == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to +
                               ": " + std::strerror(errno));
  }
  ~Iconv() { iconv_close(FCd); }
  Iconv(const Iconv &) = delete;
  Iconv &operator=(const Iconv &) = delete;

  // One whole conversion of `in` into `out`; the bytes written, or -1 when
  // iconv refuses any of it.
  long Run(const void *in, std::size_t inSize, void *out, std::size_t outSize) {
    // Returns the descriptor to its initial state, so a refused input cannot affect the next
    // conversion.
    iconv(FCd, nullptr, nullptr, nullptr, nullptr);
    char *src = const_cast<char *>(static_cast<const char *>(in));
    char *dst = static_cast<char *>(out);
    std::size_t dstLeft = outSize;
    if (iconv(FCd, &src, &inSize, &dst, &dstLeft) == static_cast<std::size_t>(-1) || inSize != 0)
      return -1;
    return static_cast<long>(outSize - dstLeft);
  }

private:
  iconv_t FCd;
};

// Both directions filled once from glibc's own table.
struct Tables {
  std::vector<EucBytes> fromUnicode = std::vector<EucBytes>(0x10000);
  std::vector<char32_t> threeByte = std::vector<char32_t>(kCells * kCells, kNoUnicode);
  std::vector<char32_t> twoByte = std::vector<char32_t>(kCells * kCells, kNoUnicode);

  Tables() {
    Iconv toEuc("EUC-JP-MS", kUtf32);
    for (char32_t cp = 1; cp < 0x10000; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      unsigned char out[8];
      const long n = toEuc.Run(&cp, 4, out, sizeof out);
      // The buffer is larger than EucBytes holds, so a longer result is seen here and left as size
      // 0 instead of overrunning bytes.
      if (n < 1 || n > 3) continue;
      EucBytes &e = fromUnicode[cp];
      e.size = static_cast<unsigned char>(n);
      std::memcpy(e.bytes, out, static_cast<std::size_t>(n));
    }
    // The loop starts at 1; size 1 marks the NUL byte as a real code.
    fromUnicode[0] = {1, {0, 0, 0}};
    Iconv fromEuc(kUtf32, "EUC-JP-MS");
    for (int c = 0; c < kCells; ++c)
      for (int d = 0; d < kCells; ++d) {
        const unsigned char in[3] = {0x8F, static_cast<unsigned char>(0xA1 + c),
                                     static_cast<unsigned char>(0xA1 + d)};
        // Room for two, so that a code yielding two characters returns 8 and is not mistaken for a
        // single one.
        char32_t out[2];
        if (fromEuc.Run(in, 3, out, sizeof out) == 4) threeByte[c * kCells + d] = out[0];
        if (fromEuc.Run(in + 1, 2, out, sizeof out) == 4) twoByte[c * kCells + d] = out[0];
      }
  }
};

const Tables &TheTables() {
  static const Tables tables;
  return tables;
}

} // namespace

EucBytes EucJpMsFromUnicode(char32_t cp) {
  return cp < 0x10000 ? TheTables().fromUnicode[cp] : EucBytes{};
}

char32_t EucJpMsThreeByteToUnicode(unsigned char c, unsigned char d) {
  // Tested before the subtraction, which would otherwise give an index outside the table. For 0xA2
  // 0xA3 the cell is 1 * 94 + 2 = 96.
  if (c < 0xA1 || c > 0xFE || d < 0xA1 || d > 0xFE) return kNoUnicode;
  return TheTables().threeByte[(c - 0xA1) * kCells + (d - 0xA1)];
}

char32_t EucJpMsTwoByteToUnicode(unsigned char c, unsigned char d) {
  if (c < 0xA1 || c > 0xFE || d < 0xA1 || d > 0xFE) return kNoUnicode;
  return TheTables().twoByte[(c - 0xA1) * kCells + (d - 0xA1)];
}

} // namespace plat
