/*
 * Walks the Shift-JIS bytes once, sorting each step into half-width kana, two-byte character or
 * single byte, and hands it to a writer that remembers its mode and adds an escape sequence only
 * when the mode changes.
 */
#include "jtext/Iso2022Jp.h"

#include "jtext/jconvert.h"
#include "plat/CodePage.h"

namespace {

using Byte = unsigned char;

constexpr BytePair kGeta{0x22, 0x2E}; // 〓

class TJisOut {
public:
  explicit TJisOut(std::size_t size) { FOut.reserve(size + size / 4 + 8); }
  void Single(char c) {
    if (FTwoByte) {
      FOut += "\x1B(B";
      FTwoByte = false;
    }
    FOut += c;
  }
  // Of two characters in a row only the first brings an escape; the second finds FTwoByte set.
  void Double(BytePair p) {
    if (!FTwoByte) {
      FOut += "\x1B$B";
      FTwoByte = true;
    }
    FOut += static_cast<char>(p.first);
    FOut += static_cast<char>(p.second);
  }
  std::string Take() {
    if (FTwoByte) FOut += "\x1B(B";
    FTwoByte = false;
    return std::move(FOut);
  }

private:
  std::string FOut;
  bool FTwoByte = false;
};

} // namespace

std::string SjisToIso2022Jp(std::string_view sjis, long *unwritable) {
  TJisOut out(sjis.size());
  long lost = 0;
  for (std::size_t i = 0; i < sjis.size();) {
    const auto b = static_cast<Byte>(sjis[i]);
    if (b >= 0xA1 && b <= 0xDF) {
      // The call moves i on itself, past a merged voiced-sound mark too.
      out.Double(HalfKanaToJisSjis(sjis, i));
    } else if (plat::IsSjisLeadByte(b) && i + 1 < sjis.size()) {
      if (b >= 0xF0) {
        out.Double(kGeta);
        ++lost;
      } else {
        out.Double(SjisPairToJis(b, static_cast<Byte>(sjis[i + 1])));
      }
      i += 2;
    } else {
      out.Single(sjis[i++]);
    }
  }
  if (unwritable) *unwritable = lost;
  return out.Take();
}
