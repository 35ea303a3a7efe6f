#include "jtext/jconvert.h"

#include "jtext/BigBytes.h"
#include "jtext/CrLfText.h"
#include "jtext/EucThreeByte.h"
#include "jtext/EucToSjisPieces.h"
#include "jtext/UdcTable.h"
#include "jtext/Utf8Decode.h"

#include "plat/CodePage.h"
#include "plat/Cp932Map.h"
#include "plat/EucJpMs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Byte = unsigned char;

// The byte at `i`, or 0x00 one past the end (the rules rely on it there).
inline Byte At(std::string_view t, std::size_t i) {
  return i < t.size() ? static_cast<Byte>(t[i]) : 0;
}

inline bool In(Byte b, Byte lo, Byte hi) {
  return b >= lo && b <= hi;
}

constexpr Byte kEsc = 0x1B;

// ---- character-code detection ----

bool BinaryPrescan(std::string_view text) {
  const std::size_t n = text.size();
  const std::size_t limit = n == 0 ? 0 : std::min<std::size_t>(512, n - 1);
  for (std::size_t i = 0; i < limit; ++i) {
    const Byte b = text[i];
    if (b < 0x08 || b == 0xFF) return true;
  }
  return false;
}

// Whether the bytes at `i` are 0x8F and a JIS X 0212 character (two bytes
// 0xA1-0xFE that glibc's EUC-JP-MS reads as one): EUC-JP, where Shift-JIS
// would have a kanji of row 0x8F before a half-width katakana or a level-2
// kanji, which Shift-JIS text nearly never shows before any other lead byte.
bool IsThreeByteEuc(std::string_view text, std::size_t i) {
  return At(text, i) == 0x8F &&
         plat::EucJpMsThreeByteToUnicode(At(text, i + 1), At(text, i + 2)) != plat::kNoUnicode;
}

// After an EUC-JP lead byte followed by 0xE0-0xEF (valid in both codes), the
// following bytes down to the first byte below 0x40 may still tell. Scans
// such a run from `q`: returns the offset after the byte at which the run
// stopped and clears `inRun`, or, when the run reaches the end of `text`,
// returns the end and leaves `inRun` set (a text given in pieces goes on
// with the next one).
std::size_t ScanAmbiguousRun(std::string_view text, std::size_t q, int &result, bool &inRun) {
  const std::size_t n = text.size();
  while (q < n && static_cast<Byte>(text[q]) >= 0x40 && result == jcEucOrSjis) {
    const Byte b = text[q];
    if (IsThreeByteEuc(text, q))
      result = jcEuc;
    else if (In(b, 0x81, 0x8D) || In(b, 0x8F, 0x9C))
      result = jcSjis;
    else if (In(b, 0xFD, 0xFE))
      result = jcEuc;
    ++q;
  }
  inRun = q == n && result == jcEucOrSjis;
  return inRun ? n : q + 1;
}

// One step of the scan: examines the byte at `i` and the bytes it names
// (at most two after it), updates `result` and returns the offset where the
// next step begins; `inRun` is set when an ambiguous run begins there.
std::size_t DetectStep(std::string_view text, std::size_t i, int &result, bool &inRun) {
  const Byte b = text[i];
  const Byte c = At(text, i + 1); // i + 1 < size: the caller never starts at the last byte
  if (b == kEsc) {
    if (c != '$') return i + 2;
    const Byte d = At(text, i + 2);
    if (d == 'B') result = jcJisNew;
    if (d == '@') result = jcJisOld;
    return i + 3;
  }
  if (b < 0x08 || b == 0xFF) {
    result = jcBinary;
  } else if (b <= 0x7F || b == 0x80 || b == 0xA0) {
    // tells nothing
  } else if (IsThreeByteEuc(text, i)) {
    result = jcEuc;
    return i + 3;
  } else if (In(b, 0x81, 0x8D) || In(b, 0x8F, 0x9F)) {
    result = jcSjis;
  } else if (b == 0x8E) {
    if (In(c, 0x40, 0x7E) || In(c, 0x80, 0xA0) || In(c, 0xE0, 0xFC)) result = jcSjis;
    if (In(c, 0xA1, 0xDF)) result = jcEucOrSjis;
    return i + 2;
  } else if (In(b, 0xA1, 0xDF)) {
    if (In(c, 0xF0, 0xFE)) {
      result = jcEuc;
    } else if (In(c, 0xA1, 0xDF)) {
      result = jcEucOrSjis;
    } else if (In(c, 0xE0, 0xEF)) {
      result = jcEucOrSjis;
      inRun = true;
    } else if (c <= 0x9F) {
      result = jcSjis;
    }
    return i + 2;
  } else if (In(b, 0xF0, 0xFE)) {
    result = jcEuc;
  } else { // 0xE0-0xEF: a lead byte in both codes
    if (In(c, 0x40, 0x7E) || In(c, 0x80, 0xA0)) result = jcSjis;
    if (In(c, 0xFD, 0xFE)) result = jcEuc;
    if (In(c, 0xA1, 0xFC)) result = jcEucOrSjis;
    return i + 2;
  }
  return i + 1;
}

// ---- JIS X 0208 and Shift-JIS arithmetic ----

// The two bytes of every pair of lead and trail byte, indexed by
// lead * 256 + trail: one lookup per double-byte character in the hot loops.
class PairTable {
public:
  template <class Make> explicit PairTable(Make make) : pairs_(65536) {
    for (int lead = 0; lead < 256; ++lead)
      for (int trail = 0; trail < 256; ++trail) {
        const BytePair p = make(static_cast<Byte>(lead), static_cast<Byte>(trail));
        pairs_[lead * 256 + trail] = {p.first, p.second};
      }
  }
  const Byte *Get(Byte lead, Byte trail) const { return pairs_[lead * 256 + trail].data(); }

private:
  std::vector<std::array<Byte, 2>> pairs_;
};

// The CP932 code of the two-byte EUC-JP-MS character `lead` `trail` of the
// user-defined rows, or -1.
int UserDefinedOfEuc(Byte lead, Byte trail) {
  const char32_t cp = plat::EucJpMsTwoByteToUnicode(lead, trail);
  return cp == plat::kNoUnicode ? -1 : plat::Cp932FromUnicode(cp);
}

// EUC-JP to Shift-JIS: JisPairToSjis of both bytes with the top bit cleared.
// Earlier versions wrote the IBM extensions 0xFA-0xFC by that arithmetic
// backwards, as lead bytes 0x93-0x98 (no EUC-JP lead byte) with a trail byte
// 0xA1-0xFE: those pairs are read back as they were written.
// EUC-JP-MS's user-defined rows 0xF5-0xF8 and 0xFD-0xFE are read as the
// user-defined area of CP932; rows 0xF9-0xFC are the NEC-selected IBM
// extensions that earlier versions wrote there, as the arithmetic gives them.
const PairTable &EucPairs() {
  static const PairTable table([](Byte lead, Byte trail) {
    if (In(lead, 0x93, 0x98) && In(trail, 0xA1, 0xFE)) return JisPairToSjis(lead, trail & 0x7F);
    if ((In(lead, 0xF5, 0xF8) || In(lead, 0xFD, 0xFE)) && In(trail, 0xA1, 0xFE)) {
      const int code = UserDefinedOfEuc(lead, trail);
      if (code > 0) return BytePair{static_cast<Byte>(code >> 8), static_cast<Byte>(code)};
    }
    return JisPairToSjis(lead & 0x7F, trail & 0x7F);
  });
  return table;
}

// Shift-JIS to EUC-JP, indexed by lead * 256 + trail: the byte count and
// the bytes. The IBM extensions (rows 0xED-0xEE and 0xFA-0xFC) and the
// user-defined area (0xF0-0xF9) are written as glibc's EUC-JP-MS writes
// them, mostly as three-byte characters, so that other programs read them;
// every other pair is SjisPairToJis with the top bit of both bytes set.
class SjisToEucTable {
public:
  SjisToEucTable() : FCodes(65536) {
    for (int lead = 0; lead < 256; ++lead)
      for (int trail = 0; trail < 256; ++trail) {
        const BytePair j = SjisPairToJis(static_cast<Byte>(lead), static_cast<Byte>(trail));
        FCodes[lead * 256 + trail] = {2, static_cast<Byte>(j.first | 0x80),
                                      static_cast<Byte>(j.second | 0x80), 0};
      }
    for (int lead :
         {0xED, 0xEE, 0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC})
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        const char32_t cp = plat::Cp932ToUnicode(lead * 256 + trail);
        const plat::EucBytes e = plat::EucJpMsFromUnicode(cp);
        if (cp == plat::kNoUnicode || e.size < 2) continue;
        FCodes[lead * 256 + trail] = {e.size, e.bytes[0], e.bytes[1], e.bytes[2]};
      }
  }
  // Four bytes: the count, then up to three bytes of EUC-JP.
  const Byte *Get(Byte lead, Byte trail) const { return FCodes[lead * 256 + trail].data(); }

private:
  std::vector<std::array<Byte, 4>> FCodes;
};

const SjisToEucTable &SjisPairs() {
  static const SjisToEucTable table;
  return table;
}

// The JIS cell of each half-width katakana 0xA1-0xDF, indexed by byte - 0xA1.
constexpr std::array<Byte, 63> kHalfKanaCell = {
    0x23, 0x56, 0x57, 0x22, 0x26,                               // ｡｢｣､･ (row 0x21)
    0x72,                                                       // ｦ
    0x21, 0x23, 0x25, 0x27, 0x29,                               // ｧｨｩｪｫ
    0x63, 0x65, 0x67, 0x43,                                     // ｬｭｮｯ
    0x3C,                                                       // ｰ (row 0x21)
    0x22, 0x24, 0x26, 0x28, 0x2A, 0x2B, 0x2D, 0x2F, 0x31, 0x33, // ｱ-ｺ
    0x35, 0x37, 0x39, 0x3B, 0x3D, 0x3F, 0x41, 0x44, 0x46, 0x48, // ｻ-ﾄ
    0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x52, 0x55, 0x58, 0x5B, // ﾅ-ﾎ
    0x5E, 0x5F, 0x60, 0x61, 0x62, 0x64, 0x66, 0x68,             // ﾏ-ﾖ
    0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F, 0x73,                   // ﾗ-ﾝ
    0x2B, 0x2C,                                                 // ﾞﾟ (row 0x21)
};

constexpr Byte kDakuten = 0xDE;
constexpr Byte kHandakuten = 0xDF;
// 〓, the customary mark for a character that cannot be shown: what a byte
// after the EUC-JP prefix 0x8E that is no half-width katakana becomes.
constexpr BytePair kGeta = {0x22, 0x2E};
constexpr std::uint16_t kGetaSjis = 0x81AC;

// The JIS bytes of kana `k` followed by the voiced-sound mark `mark` (0 for
// none); `merged` tells whether the mark became part of the character.
BytePair KanaWithMark(Byte k, Byte mark, bool &merged) {
  merged = false;
  const int i = k - 0x80;
  Byte cell = kHalfKanaCell[k - 0xA1];
  if (In(i, 0x21, 0x25) || i == 0x30 || i == 0x5E || i == 0x5F) return {0x21, cell};
  if (i == 0x33 && mark == kDakuten) {
    cell = 0x74, merged = true;
  } else if (In(i, 0x36, 0x44) && mark == kDakuten) {
    cell += 1, merged = true;
  } else if (In(i, 0x4A, 0x4E) && (mark == kDakuten || mark == kHandakuten)) {
    cell += mark == kDakuten ? 1 : 2, merged = true;
  }
  return {0x25, cell};
}

// ---- conversions ----

enum class Mode { OneByte, TwoByte };

// Handles an escape sequence at `i` of a JIS text: returns false when it is
// cut off by the end of the text, which ends the conversion.
bool TakeEscape(std::string_view text, std::size_t &i, Mode &mode) {
  if (text.size() - i < 3) return false;
  const Byte kind = text[i + 1];
  if (kind == '$') mode = Mode::TwoByte;
  if (kind == '(') mode = Mode::OneByte;
  i += 3;
  return true;
}

void Put(std::string &out, BytePair p) {
  out += static_cast<char>(p.first);
  out += static_cast<char>(p.second);
}

// The writer of JIS output: inserts the escape sequences at mode changes.
class JisWriter {
public:
  explicit JisWriter(std::size_t sizeHint) { out_.reserve(sizeHint + sizeHint / 4 + 16); }
  void Single(Byte b) {
    if (mode_ == Mode::TwoByte) {
      out_ += "\x1B(J";
      mode_ = Mode::OneByte;
    }
    out_ += static_cast<char>(b);
  }
  void Double(BytePair p) {
    if (mode_ == Mode::OneByte) {
      out_ += "\x1B$B";
      mode_ = Mode::TwoByte;
    }
    Put(out_, p);
  }
  std::string Take() { return std::move(out_); }

private:
  std::string out_;
  Mode mode_ = Mode::OneByte;
};

} // namespace

const char *JCodeName(int code) {
  static const char *const names[] = {"jcAscii", "jcBinary",    "jcJisNew", "jcJisOld", "jcEuc",
                                      "jcSjis",  "jcEucOrSjis", "jcUtf8",   "jcUtf8Bom"};
  return code >= 0 && code <= jcUtf8Bom ? names[code] : "?";
}

const char *LineEndName(int lineEnd) {
  static const char *const names[] = {"leNone", "leCrLf", "leCr", "leLf"};
  return lineEnd >= 0 && lineEnd <= 3 ? names[lineEnd] : "?";
}

int DetectJCode(std::string_view text) {
  TJCodeScan scan;
  scan.Feed(text, true);
  return scan.Result();
}

// The binary prescan looks at the text's first 512 bytes (all but the last
// byte of a shorter text): the scan waits until more than that has come.
std::size_t TJCodeScan::Feed(std::string_view text, bool last) {
  if (Decided()) return text.size();
  if (!FPrescanned) {
    if (text.size() <= kPrescanBytes && !last) return 0;
    FPrescanned = true;
    if (BinaryPrescan(text)) {
      FResult = jcBinary;
      return text.size();
    }
  }
  return Scan(text, last);
}

// The steps over `text`, the rest of the text when `last`; else up to a step
// that needs bytes not yet come.
std::size_t TJCodeScan::Scan(std::string_view text, bool last) {
  std::size_t i = 0;
  while (!Decided()) {
    if (FInRun) {
      i = ScanAmbiguousRun(text, i, FResult, FInRun);
      if (FInRun) break;
      continue;
    }
    if (i + 1 >= text.size() || (!last && i + 3 > text.size())) break;
    i = DetectStep(text, i, FResult, FInRun);
  }
  return last || Decided() ? text.size() : std::min(i, text.size());
}

BytePair JisPairToSjis(unsigned char j1, unsigned char j2) {
  BytePair s;
  s.first = static_cast<Byte>((j1 + 1) / 2 + (j1 < 0x5F ? 0x70 : 0xB0));
  if (j1 % 2 == 0)
    s.second = static_cast<Byte>(j2 + 0x7E);
  else
    s.second = static_cast<Byte>(j2 < 0x60 ? j2 + 0x1F : j2 + 0x20);
  return s;
}

BytePair SjisPairToJis(unsigned char s1, unsigned char s2) {
  int j1 = (s1 - (s1 < 0xA0 ? 0x70 : 0xB0)) * 2;
  int j2;
  if (s2 >= 0x9F) {
    j2 = s2 - 0x7E;
  } else {
    j1 -= 1;
    j2 = s2 > 0x7F ? s2 - 0x20 : s2 - 0x1F;
  }
  return {static_cast<Byte>(j1), static_cast<Byte>(j2)};
}

BytePair HalfKanaToJisEuc(std::string_view text, std::size_t &p) {
  const Byte k = At(text, p + 1);
  if (!In(k, 0xA1, 0xDF)) {
    p += 2;
    return kGeta;
  }
  const Byte mark = At(text, p + 2) == 0x8E ? At(text, p + 3) : 0;
  bool merged;
  const BytePair jis = KanaWithMark(k, mark, merged);
  p += merged ? 4 : 2;
  return jis;
}

BytePair HalfKanaToJisSjis(std::string_view text, std::size_t &p) {
  const Byte k = At(text, p);
  if (!In(k, 0xA1, 0xDF)) {
    p += 1;
    return kGeta;
  }
  bool merged;
  const BytePair jis = KanaWithMark(k, At(text, p + 1), merged);
  p += merged ? 2 : 1;
  return jis;
}

std::string JisToEuc(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  Mode mode = Mode::OneByte;
  for (std::size_t i = 0; i < text.size();) {
    const Byte b = text[i];
    if (b == kEsc) {
      if (!TakeEscape(text, i, mode)) break;
      continue;
    }
    out += static_cast<char>(mode == Mode::TwoByte && In(b, 0x21, 0x7E) ? b | 0x80 : b);
    ++i;
  }
  return out;
}

std::string JisToSjis(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 1);
  Mode mode = Mode::OneByte;
  for (std::size_t i = 0; i < text.size();) {
    const Byte b = text[i];
    if (b == kEsc) {
      if (!TakeEscape(text, i, mode)) break;
    } else if (mode == Mode::TwoByte) {
      Put(out, JisPairToSjis(b, At(text, i + 1)));
      i += 2;
    } else {
      out += static_cast<char>(b);
      ++i;
    }
  }
  return out;
}

namespace {

// The bytes at `p` (`left` of them, the first 0x8F) are a three-byte
// character: 0x8F and two bytes 0xA1-0xFE. Any other byte after 0x8F pairs
// with it as with any lead byte.
inline bool IsThreeByte(const Byte *p, std::size_t left) {
  return left >= 3 && In(p[1], 0xA1, 0xFE) && In(p[2], 0xA1, 0xFE);
}

// Writes the code `codes` give the three-byte character 0x8F `c` `d`, or 〓
// where they give none; returns the end of what it wrote (at most two bytes).
Byte *PutThreeByte(Byte *dst, Byte c, Byte d, const TThreeByteCodes &codes) {
  std::uint16_t code = codes[ThreeByteIndex(c, d)];
  if (code == 0) code = kGetaSjis;
  if (code >= 0x100) *dst++ = static_cast<Byte>(code >> 8);
  *dst++ = static_cast<Byte>(code & 0xFF);
  return dst;
}

// Converts the EUC-JP bytes [src, src + n) to Shift-JIS at `dst` and returns
// the number of bytes written: at most n, or n + 1 when the last byte is a
// lead byte, which pairs with the 0x00 after the end.
std::size_t EucToSjisRun(const Byte *src, std::size_t n, Byte *dst, const TThreeByteCodes &codes) {
  Byte *const start = dst;
  const PairTable &pairs = EucPairs();
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  std::size_t i = 0;
  while (i < n) {
    // ASCII converts to itself, eight bytes at a time: a word is loaded
    // before it is stored, and what it stores past its ASCII bytes lands on
    // bytes already read or is the bytes themselves (written in place).
    if (n - i >= 8) {
      std::uint64_t w;
      std::memcpy(&w, src + i, 8);
      const std::uint64_t high = w & kHigh;
      const std::size_t ascii =
          high == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(high)) / 8;
      const std::size_t ahead =
          reinterpret_cast<std::uintptr_t>(src + i) - reinterpret_cast<std::uintptr_t>(dst);
      if (ascii == 8 || ahead == 0 || ahead >= 8 - ascii) {
        std::memcpy(dst, &w, 8);
        dst += ascii;
        i += ascii;
        if (ascii == 8) continue;
      }
    }
    Byte b = src[i];
    if (b >= 0xA1 && b <= 0xFE && i + 1 < n) {
      // A run of JIS X 0208 characters, the bulk of Japanese text.
      do {
        std::memcpy(dst, pairs.Get(b, src[i + 1]), 2);
        dst += 2;
        i += 2;
      } while (i + 1 < n && (b = src[i]) >= 0xA1 && b <= 0xFE);
      continue;
    }
    if (b < 0x80 || b == 0x80 || b == 0xFF) {
      *dst++ = b;
      ++i;
      continue;
    }
    const Byte next = i + 1 < n ? src[i + 1] : 0;
    if (b == 0x8E) {
      *dst++ = next;
    } else if (b == 0x8F && IsThreeByte(src + i, n - i)) {
      dst = PutThreeByte(dst, next, src[i + 2], codes);
      i += 3;
      continue;
    } else {
      std::memcpy(dst, pairs.Get(b, next), 2);
      dst += 2;
    }
    i += 2;
  }
  return static_cast<std::size_t>(dst - start);
}

// Converts the pieces of `src` given by `bounds`, each to its own place at
// `dst` (on several threads), then closes them up; returns the bytes written.
// `dst` may be `src`: no piece grows, but for a lead byte at the very end.
std::size_t EucToSjisPieces(const Byte *src, const std::vector<std::size_t> &bounds, Byte *dst,
                            const TThreeByteCodes *codes) {
  const std::size_t count = bounds.size() - 1;
  std::vector<std::size_t> written(count);
  EucPairs(); // built here, so that no thread can fail to build them
  const TThreeByteCodes &three = codes ? *codes : Cp932ThreeByteCodes();
  RunEach(count, [&](std::size_t k) {
    written[k] = EucToSjisRun(src + bounds[k], bounds[k + 1] - bounds[k], dst + bounds[k], three);
  });
  return CloseUpPieces(reinterpret_cast<char *>(dst), bounds, written);
}

} // namespace

std::string EucToSjisInPieces(std::string_view text, unsigned pieces,
                              const TThreeByteCodes *codes) {
  const std::vector<std::size_t> bounds = LineFeedPieces(text, pieces);
  std::string out = ZeroedBytes(text.size() + 1);
  out.resize(EucToSjisPieces(reinterpret_cast<const Byte *>(text.data()), bounds,
                             reinterpret_cast<Byte *>(out.data()), codes));
  return out;
}

std::size_t EucChunkEnd(std::string_view text, std::size_t from, std::size_t size) {
  if (size >= text.size() - std::min(from, text.size())) return text.size();
  const std::size_t lf = text.find('\n', from + size);
  return lf == std::string_view::npos ? text.size() : lf + 1;
}

std::size_t EucToSjisInPlace(char *buffer, std::size_t from, std::size_t end, std::size_t to,
                             unsigned pieces, const TThreeByteCodes *codes) {
  Byte *const chunk = reinterpret_cast<Byte *>(buffer + from);
  const std::string_view text(buffer + from, end - from);
  const std::size_t written = EucToSjisPieces(chunk, LineFeedPieces(text, pieces), chunk, codes);
  if (to != from) std::memmove(buffer + to, chunk, written);
  return to + written;
}

std::string EucToSjis(std::string_view text) {
  return EucToSjisInPieces(text, ThreadsFor(text.size()));
}

std::string SjisToEuc(std::string_view text) {
  const std::size_t n = text.size();
  // At most two bytes for one (half-width katakana), and room for the
  // unused bytes a pair writes past its end.
  std::string out(2 * n + 3, '\0');
  const Byte *src = reinterpret_cast<const Byte *>(text.data());
  Byte *const base = reinterpret_cast<Byte *>(out.data());
  Byte *dst = base;
  const SjisToEucTable &pairs = SjisPairs();
  std::size_t i = 0;
  while (i < n) {
    const Byte b = src[i];
    if (b < 0x80) {
      *dst++ = b;
      ++i;
    } else if (In(b, 0xA1, 0xDF)) {
      dst[0] = 0x8E;
      dst[1] = b;
      dst += 2;
      ++i;
    } else {
      const Byte *euc = pairs.Get(b, i + 1 < n ? src[i + 1] : 0);
      std::memcpy(dst, euc + 1, 3);
      dst += euc[0];
      i += 2;
    }
  }
  out.resize(static_cast<std::size_t>(dst - base));
  return out;
}

std::string DocumentToEuc(std::string_view text, const TUdcTable &table, long *unwritable) {
  if (unwritable) *unwritable = 0;
  if (table.Empty()) return SjisToEuc(text);
  std::string out;
  out.reserve(text.size() + text.size() / 2 + 16);
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size();) {
    const Byte b = text[i];
    if (!plat::IsSjisLeadByte(b)) {
      ++i;
      continue;
    }
    const int code = b * 256 + At(text, i + 1);
    if (!table.Has(code)) {
      i += 2;
      continue;
    }
    out += SjisToEuc(text.substr(from, i - from));
    const std::u32string cps = CodePointsOf(table.Text(code));
    const plat::EucBytes e = cps.size() == 1 ? plat::EucJpMsFromUnicode(cps[0]) : plat::EucBytes{};
    if (e.size == 0 && unwritable) ++*unwritable;
    if (e.size == 0)
      Put(out, {0xA2, 0xAE}); // 〓
    else
      out.append(reinterpret_cast<const char *>(e.bytes), e.size);
    from = i += 2;
  }
  out += SjisToEuc(text.substr(from));
  return out;
}

std::string EucToJis(std::string_view text) {
  JisWriter w(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Byte b = text[i];
    if (b < 0x80) {
      w.Single(b);
      ++i;
    } else if (b == 0x8E) {
      w.Double(HalfKanaToJisEuc(text, i));
    } else {
      w.Double({static_cast<Byte>(b & 0x7F), static_cast<Byte>(At(text, i + 1) & 0x7F)});
      i += 2;
    }
  }
  return w.Take();
}

std::string SjisToJis(std::string_view text) {
  JisWriter w(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const Byte b = text[i];
    if (b < 0x80) {
      w.Single(b);
      ++i;
    } else if (In(b, 0xA1, 0xDF)) {
      w.Double(HalfKanaToJisSjis(text, i));
    } else {
      w.Double(SjisPairToJis(b, At(text, i + 1)));
      i += 2;
    }
  }
  return w.Take();
}

std::string RecodeText(std::string_view text, int target) {
  return RecodeTextFrom(text, DetectJCode(text), target);
}

std::string RecodeTextFrom(std::string_view text, int source, int target) {
  const bool jis = source == jcJisNew || source == jcJisOld;
  switch (target) {
  case jcJisNew:
    if (source == jcEuc) return EucToJis(text);
    if (source == jcSjis) return SjisToJis(text);
    break;
  case jcEuc:
    if (jis) return JisToEuc(text);
    if (source == jcSjis) return SjisToEuc(text);
    break;
  case jcSjis:
    if (jis) return JisToSjis(text);
    if (source == jcEuc) return EucToSjis(text);
    break;
  default:
    break;
  }
  return std::string(text);
}

std::string ToCrLfLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') continue;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.append("\r\n", 2);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

int DetectLineEnd(std::string_view text) {
  return FirstLineBreak(text);
}

namespace {

std::string_view LineEndBytes(int lineEnd) {
  switch (lineEnd) {
  case leCrLf:
    return "\r\n";
  case leCr:
    return "\r";
  case leLf:
    return "\n";
  default:
    return {};
  }
}

} // namespace

std::string ChangeLineEnds(std::string_view text, int target) {
  return ChangeLineEndsFrom(text, DetectLineEnd(text), target);
}

std::string ChangeLineEndsFrom(std::string_view text, int source, int target) {
  if (source == leNone || source == target || LineEndBytes(target).empty())
    return std::string(text);
  const std::string_view from = LineEndBytes(source);
  const std::string_view to = LineEndBytes(target);
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 16);
  std::size_t i = 0;
  for (;;) {
    const std::size_t hit = text.find(from, i);
    if (hit == std::string_view::npos) break;
    out.append(text.data() + i, hit - i);
    out.append(to);
    i = hit + from.size();
  }
  out.append(text.data() + i, text.size() - i);
  return out;
}

int ByteKindAt(std::string_view text, std::ptrdiff_t p, bool singleByteMode) {
  if (singleByteMode || p < 0 || p >= static_cast<std::ptrdiff_t>(text.size())) return bkSingle;
  std::ptrdiff_t k = 0;
  while (p - k - 1 >= 0 && plat::IsSjisLeadByte(static_cast<Byte>(text[p - k - 1])))
    ++k;
  if (k % 2 == 1) return bkTrail;
  return plat::IsSjisLeadByte(static_cast<Byte>(text[p])) ? bkLead : bkSingle;
}
