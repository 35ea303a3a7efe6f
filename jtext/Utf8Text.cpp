#include "jtext/Utf8Text.h"

#include "jtext/Utf8Decode.h"
#include "jtext/Utf8Exact.h"
#include "jtext/jconvert.h"
#include "plat/CodePage.h"
#include "plat/Cp932Map.h"

#include <vector>

namespace {

using Byte = unsigned char;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr char32_t kReplacement = 0xFFFD;

// Bytes that every loop here copies as they are: ASCII but the line break
// (which counts lines), the backslash and the tilde (which pair with other
// characters).
inline bool IsPlain(Byte b) {
  return b < 0x80 && b != '\n' && b != '\\' && b != '~';
}

// The end of the run of plain bytes from `i`.
std::size_t PlainRunEnd(std::string_view s, std::size_t i) {
  while (i < s.size() && IsPlain(static_cast<Byte>(s[i])))
    ++i;
  return i;
}

inline bool IsContinuation(Byte b) {
  return (b & 0xC0) == 0x80;
}

void AppendCode(std::string &out, int code) {
  const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  if (code >= 0x100)
    out.append(bytes, 2);
  else
    out += bytes[1];
}

// The CP932 codes that more than one character becomes, found in the table
// itself rather than listed, so that whatever glibc folds is remembered.
const std::vector<bool> &PairedCodes() {
  static const std::vector<bool> paired = [] {
    std::vector<bool> p(0x10000, false);
    for (char32_t cp = 0; cp < 0x10000; ++cp) {
      const int code = plat::Cp932FromUnicode(cp);
      if (code != plat::kNoCp932 && plat::Cp932ToUnicode(code) != cp) p[code] = true;
    }
    return p;
  }();
  return paired;
}

// How often a text uses each form of the paired codes, in the order first seen.
class PairCounts {
public:
  void Count(int code, char32_t cp) {
    for (Use &u : FUses)
      if (u.code == code && u.cp == cp) {
        ++u.times;
        return;
      }
    FUses.push_back({code, cp, 1});
  }
  // The most used form of each code; the first seen wins a tie.
  TUtf8Pairs Winners() const {
    TUtf8Pairs pairs;
    std::map<int, const Use *> best;
    for (const Use &u : FUses) {
      const Use *&b = best[u.code];
      if (!b || u.times > b->times) b = &u;
    }
    for (const auto &[code, use] : best)
      pairs.Choose(code, use->cp);
    return pairs;
  }

private:
  struct Use {
    int code;
    char32_t cp;
    long times;
  };
  std::vector<Use> FUses;
};

TUtf8Pairs ChoosePairs(std::string_view utf8) {
  const int *toCp932 = plat::Cp932FromUnicodeTable();
  const std::vector<bool> &paired = PairedCodes();
  PairCounts counts;
  for (std::size_t i = 0; i < utf8.size();) {
    i = PlainRunEnd(utf8, i);
    if (i == utf8.size()) break;
    char32_t cp;
    if (!NextCodePoint(utf8, i, cp) || cp >= 0x10000) continue;
    const int code = toCp932[cp];
    if (code != plat::kNoCp932 && paired[code]) counts.Count(code, cp);
  }
  return counts.Winners();
}

} // namespace

int DetectUtf8(std::string_view text) {
  if (text.substr(0, kBom.size()) == kBom) return jcUtf8Bom;
  const TUtf8Check check = CheckUtf8(text);
  return check.wellFormed && check.multiByte ? jcUtf8 : jcAscii;
}

int DetectTextCode(std::string_view text) {
  const int utf8 = DetectUtf8(text);
  return utf8 != jcAscii ? utf8 : DetectJCode(text);
}

TUtf8Check CheckUtf8(std::string_view piece) {
  TUtf8Check check;
  for (std::size_t i = 0; i < piece.size();) {
    if (static_cast<Byte>(piece[i]) < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    if (!NextCodePoint(piece, i, cp)) {
      check.wellFormed = false;
      return check;
    }
    check.multiByte = true;
  }
  return check;
}

// A lead byte among the last three bytes may start a character that goes on
// in the next piece; a well-formed character never holds an ASCII or a lead
// byte after its first.
std::size_t TUtf8Scan::Feed(std::string_view text, bool last) {
  if (Decided()) return text.size();
  if (!FStarted) {
    if (text.size() < kBom.size() && !last) return 0;
    FStarted = true;
    FBom = text.substr(0, kBom.size()) == kBom;
    if (FBom) return text.size();
  }
  std::size_t cut = text.size();
  for (std::size_t k = 1; !last && k <= 3 && k <= text.size(); ++k) {
    const Byte b = text[text.size() - k];
    if (!IsContinuation(b)) {
      if (b >= 0xC0) cut = text.size() - k;
      break;
    }
  }
  const TUtf8Check check = CheckUtf8(text.substr(0, cut));
  FCheck.wellFormed = check.wellFormed;
  FCheck.multiByte |= check.multiByte;
  return FCheck.wellFormed ? cut : text.size();
}

int TUtf8Scan::Result() const {
  if (FBom) return jcUtf8Bom;
  return FCheck.wellFormed && FCheck.multiByte ? jcUtf8 : jcAscii;
}

// The Japanese codes are judged from the start alongside: a text may turn
// out not to be UTF-8 at its last byte. The two scans may stop at different
// bytes; what one has had already is not given to it again.
std::size_t TTextCodeScan::Feed(std::string_view text, bool last) {
  const std::size_t utf8 = FUtf8Ahead + FUtf8.Feed(text.substr(FUtf8Ahead), last);
  const std::size_t jcode =
      FUtf8.Bom() ? text.size() : FJCodeAhead + FJCode.Feed(text.substr(FJCodeAhead), last);
  const std::size_t used = std::min(utf8, jcode);
  FUtf8Ahead = utf8 - used;
  FJCodeAhead = jcode - used;
  return used;
}

int TTextCodeScan::Result() const {
  const int utf8 = FUtf8.Result();
  return utf8 != jcAscii ? utf8 : FJCode.Result();
}

char32_t TUtf8Pairs::WriteBack(int code) const {
  auto it = FChosen.find(code);
  return it != FChosen.end() ? it->second : plat::Cp932ToUnicode(code);
}

bool IsPairedCode(int code) {
  return code >= 0 && code < 0x10000 && PairedCodes()[code];
}

namespace {

// How Decode treats the two forms of a pair.
enum class PairRule {
  Fold,      // both become their code
  FirstSeen, // the first form seen is kept; `conflict` says whether another came
  Given,     // the forms in `pairs` are kept
};

TUtf8Decoded Decode(std::string_view utf8, PairRule rule, const TUtf8Pairs &pairs, bool &conflict) {
  TUtf8Decoded out;
  if (utf8.substr(0, kBom.size()) == kBom) {
    out.bom = true;
    utf8.remove_prefix(kBom.size());
  }
  out.pairs = pairs;
  out.text.reserve(utf8.size());
  const int *toCp932 = plat::Cp932FromUnicodeTable();
  const std::vector<bool> &paired = PairedCodes();
  long line = 1, column = 1;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t run = PlainRunEnd(utf8, i);
    out.text.append(utf8.data() + i, run - i);
    column += static_cast<long>(run - i);
    if ((i = run) == utf8.size()) break;
    if (utf8[i] == '\n') {
      out.text += '\n';
      ++i, ++line, column = 1;
      continue;
    }
    char32_t cp = kReplacement;
    int code = plat::kNoCp932;
    if (NextCodePoint(utf8, i, cp) && cp < 0x10000) code = toCp932[cp];
    if (rule != PairRule::Fold && code != plat::kNoCp932 && paired[code]) {
      if (rule == PairRule::FirstSeen && !out.pairs.Chosen(code)) out.pairs.Choose(code, cp);
      if (out.pairs.WriteBack(code) != cp) {
        code = plat::kNoCp932; // the other form of a pair: it would come back changed
        conflict = true;
      }
    }
    if (code == plat::kNoCp932) {
      out.text += LostPlaceholder;
      if (out.lost++ == 0) out.firstLost = {line, column};
    } else {
      AppendCode(out.text, code);
    }
    ++column;
  }
  return out;
}

} // namespace

// Most files use one form of each pair: one pass keeps the first form seen.
// Only a file that uses both is read again, keeping the commoner forms.
TUtf8Decoded Utf8ToDocument(std::string_view utf8) {
  bool conflict = false;
  TUtf8Decoded out = Decode(utf8, PairRule::FirstSeen, {}, conflict);
  if (!conflict) return out;
  const std::string_view body = out.bom ? utf8.substr(kBom.size()) : utf8;
  return Decode(utf8, PairRule::Given, ChoosePairs(body), conflict);
}

TUtf8Decoded Utf8ToCp932(std::string_view utf8) {
  bool conflict = false;
  return Decode(utf8, PairRule::Fold, {}, conflict);
}

TUtf8Encoded DocumentToUtf8(std::string_view sjis, const TUtf8Pairs &pairs, bool bom) {
  static const TUdcTable none;
  return DocumentToUtf8(sjis, pairs, none, bom);
}
