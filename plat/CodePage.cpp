#include "plat/CodePage.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace plat {
namespace {

constexpr const char *kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

enum Direction { kSjisToUtf8, kUtf8ToSjis, kSjisToUtf16, kUtf16ToSjis, kDirections };

// The iconv descriptors of one thread, opened on first use and kept.
class Descriptors {
public:
  ~Descriptors() {
    for (iconv_t cd : cds_)
      if (cd != Invalid()) iconv_close(cd);
  }
  iconv_t Get(Direction d) {
    if (cds_[d] == Invalid()) cds_[d] = Open(d);
    iconv(cds_[d], nullptr, nullptr, nullptr, nullptr); // back to the initial state
    return cds_[d];
  }

private:
  static iconv_t Invalid() { return reinterpret_cast<iconv_t>(-1); }
  static iconv_t Open(Direction d) {
    static const char *const to[] = {"UTF-8", "CP932", kUtf16, "CP932"};
    static const char *const from[] = {"CP932", "UTF-8", "CP932", kUtf16};
    iconv_t cd = iconv_open(to[d], from[d]);
    if (cd == Invalid())
      throw std::runtime_error(std::string("iconv cannot convert from ") + from[d] + " to " +
                               to[d] + ": " + std::strerror(errno));
    return cd;
  }
  iconv_t cds_[kDirections] = {Invalid(), Invalid(), Invalid(), Invalid()};
};

iconv_t Descriptor(Direction d) {
  thread_local Descriptors descriptors;
  return descriptors.Get(d);
}

// How many input bytes a character that iconv refused takes; at least 1.
using BadLength = std::size_t (*)(const unsigned char *in, std::size_t left);

std::size_t OneByte(const unsigned char *, std::size_t) {
  return 1;
}

// A well-formed UTF-8 sequence is skipped whole (it is a character CP932
// lacks); any other byte on its own.
std::size_t Utf8Length(const unsigned char *in, std::size_t left) {
  const unsigned char b = in[0];
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
  if (b >= 0xC2 && b <= 0xDF)
    len = 2;
  else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  }
  if (len == 0 || left < len || in[1] < lo || in[1] > hi) return 1;
  for (std::size_t i = 2; i < len; ++i)
    if (in[i] < 0x80 || in[i] > 0xBF) return 1;
  return len;
}

// A surrogate pair is skipped whole, any other unit (a lone surrogate or a
// character CP932 lacks) on its own.
std::size_t Utf16Length(const unsigned char *in, std::size_t left) {
  if (left < 4) return left < 2 ? left : 2;
  char16_t first, second;
  std::memcpy(&first, in, 2);
  std::memcpy(&second, in + 2, 2);
  const bool pair = first >= 0xD800 && first <= 0xDBFF && second >= 0xDC00 && second <= 0xDFFF;
  return pair ? 4 : 2;
}

struct Substitution {
  std::string_view bytes; // written for each refused character
  BadLength length;
};

// Runs `cd` over all of `in`; each character it refuses is replaced by the
// substitute and the conversion resumes after it.
std::string Run(iconv_t cd, std::string_view in, const Substitution &sub, bool &lossy) {
  std::string out;
  out.resize(in.size() * 2 + 16);
  char *src = const_cast<char *>(in.data());
  std::size_t srcLeft = in.size();
  std::size_t used = 0;
  while (srcLeft > 0) {
    char *dst = out.data() + used;
    std::size_t dstLeft = out.size() - used;
    const std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = out.size() - dstLeft;
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ (a bad or unmappable character) or EINVAL (cut off by the end)
    std::size_t skip = sub.length(reinterpret_cast<const unsigned char *>(src), srcLeft);
    skip = std::min(std::max<std::size_t>(skip, 1), srcLeft);
    src += skip, srcLeft -= skip;
    if (out.size() - used < sub.bytes.size()) out.resize(out.size() * 2 + sub.bytes.size());
    std::memcpy(out.data() + used, sub.bytes.data(), sub.bytes.size());
    used += sub.bytes.size();
    lossy = true;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(used);
  return out;
}

const std::string_view kReplacementUtf8 = "\xEF\xBF\xBD"; // U+FFFD

std::string_view ReplacementUtf16() {
  static const char16_t unit = 0xFFFD;
  return {reinterpret_cast<const char *>(&unit), 2};
}

} // namespace

Converted SjisToUtf8(std::string_view sjis) {
  Converted c;
  c.text = Run(Descriptor(kSjisToUtf8), sjis, {kReplacementUtf8, OneByte}, c.lossy);
  return c;
}

Converted Utf8ToSjis(std::string_view utf8) {
  Converted c;
  c.text = Run(Descriptor(kUtf8ToSjis), utf8, {"?", Utf8Length}, c.lossy);
  return c;
}

std::u16string SjisToUtf16(std::string_view sjis, bool *lossy) {
  bool bad = false;
  const std::string bytes = Run(Descriptor(kSjisToUtf16), sjis, {ReplacementUtf16(), OneByte}, bad);
  if (lossy) *lossy = bad;
  std::u16string out(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return out;
}

std::string Utf16ToSjis(std::u16string_view utf16, bool *lossy) {
  bool bad = false;
  const std::string_view bytes(reinterpret_cast<const char *>(utf16.data()), utf16.size() * 2);
  std::string out = Run(Descriptor(kUtf16ToSjis), bytes, {"?", Utf16Length}, bad);
  if (lossy) *lossy = bad;
  return out;
}

} // namespace plat
