#include "jtext/Utf8Exact.h"

#include "jtext/BigBytes.h"
#include "jtext/Graphemes.h"
#include "jtext/Utf8Decode.h"
#include "jtext/jconvert.h"
#include "plat/CodePage.h"
#include "plat/Cp932Map.h"
#include "plat/EucJpMs.h"
#include "plat/UnicodeProps.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

using Byte = unsigned char;
constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kGeta = "\x81\xAC"; // 〓

// ---- what each code point becomes ----

// The CP932 code of every code point of the Basic Multilingual Plane that
// always becomes it: CP932 holds it, it is no paired form, no character of
// the user-defined area, and it never joins the character before it. 0 for
// all others, which take the careful way.
const std::vector<std::uint16_t> &PlainCodes() {
  static const std::vector<std::uint16_t> codes = [] {
    std::vector<std::uint16_t> c(0x10000, 0);
    const int *toCp932 = plat::Cp932FromUnicodeTable();
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
      const int code = toCp932[cp];
      if (code <= 0 || IsPairedCode(code) || IsUdcCode(code)) continue;
      const plat::GraphemeBreak k = plat::GraphemeBreakOf(cp);
      if (k == plat::GraphemeBreak::Extend || k == plat::GraphemeBreak::ZWJ ||
          k == plat::GraphemeBreak::SpacingMark || k == plat::GraphemeBreak::Prepend)
        continue;
      c[cp] = static_cast<std::uint16_t>(code);
    }
    return c;
  }();
  return codes;
}

// The CP932 code of `cp`, or -1.
int Cp932Of(char32_t cp) {
  return cp < 0x10000 ? plat::Cp932FromUnicodeTable()[cp] : plat::kNoCp932;
}

// The code a code point of a cluster becomes by itself under `pairs` and
// `table`, or -1 when it needs the cluster's table code. The ASCII pairs
// keep their ASCII form.
int DirectCode(char32_t cp, const TUtf8Pairs &pairs, const TUdcTable &table) {
  const int code = Cp932Of(cp);
  if (code == plat::kNoCp932) return -1;
  if (IsPairedCode(code) &&
      (code < 0x80 ? cp != static_cast<char32_t>(code) : pairs.WriteBack(code) != cp))
    return -1;
  if (IsUdcCode(code) && table.Has(code)) return -1;
  return code;
}

inline Byte *PutCode(Byte *dst, int code) {
  if (code > 0xFF) *dst++ = static_cast<Byte>(code >> 8);
  *dst++ = static_cast<Byte>(code & 0xFF);
  return dst;
}

// The end of the run of ASCII bytes from `i`, eight at a time.
inline std::size_t AsciiEnd(std::string_view s, std::size_t i) {
  const std::size_t n = s.size();
  while (i + 8 <= n) {
    std::uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    if (w & 0x8080808080808080ull) break;
    i += 8;
  }
  while (i < n && static_cast<Byte>(s[i]) < 0x80)
    ++i;
  return i;
}

// ---- the walk over a UTF-8 text ----

// Walks `s` character by character and tells `sink` what it meets:
// Ascii(from, to) for a run of ASCII bytes, Code(code) for a character that
// becomes a plain CP932 code, Cluster(text, out) for a grapheme cluster that
// needs a decision (`out`: npos, or the output position to go back to when
// the cluster begins with the plain character just told), Invalid(at) for a
// byte that starts no character (false stops the walk). Pos() is the sink's
// output position. A cluster that begins with the character just told gets
// that character anew from its code point: a sink writing over `s` may have
// written over its bytes.
template <class Sink> void Walk(std::string_view s, Sink &sink) {
  const std::uint16_t *plain = PlainCodes().data();
  const std::size_t n = s.size();
  std::size_t i = 0, prevStart = npos, prevOut = 0;
  char32_t prevCp = 0;
  while (i < n) {
    if (static_cast<Byte>(s[i]) < 0x80) {
      const std::size_t j = AsciiEnd(s, i);
      prevOut = sink.Pos() + (j - 1 - i);
      sink.Ascii(i, j);
      prevStart = j - 1, prevCp = static_cast<Byte>(s[j - 1]);
      i = j;
      continue;
    }
    const std::size_t start = i;
    char32_t cp;
    if (!NextCodePoint(s, i, cp)) {
      if (!sink.Invalid(start)) return;
      prevStart = npos;
      continue;
    }
    if (const std::uint16_t code = cp < 0x10000 ? plain[cp] : 0) {
      prevStart = start, prevCp = cp, prevOut = sink.Pos();
      sink.Code(code);
      // Kana and kanji mostly follow each other: a tight loop over them.
      while (n - i >= 3) {
        const Byte b = s[i], c1 = s[i + 1], c2 = s[i + 2];
        if (b < 0xE1 || b > 0xEF || b == 0xED || (c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80) break;
        const char32_t next = (char32_t(b & 0x0F) << 12) | (char32_t(c1 & 0x3F) << 6) | (c2 & 0x3F);
        const std::uint16_t nextCode = plain[next];
        if (nextCode == 0) break;
        prevStart = i, prevCp = next, prevOut = sink.Pos();
        sink.Code(nextCode);
        i += 3;
      }
      continue;
    }
    // A mark or joiner belongs to the character before it.
    const bool joins = prevStart != npos && TClusterRule(prevCp).Takes(cp);
    TClusterRule rule(joins ? prevCp : cp);
    if (joins) rule.Takes(cp);
    std::size_t end = i;
    for (std::size_t k = i; k < n;) {
      char32_t next;
      if (!NextCodePoint(s, k, next) || !rule.Takes(next)) break;
      end = k;
    }
    if (joins) {
      std::string text;
      AppendUtf8(text, prevCp);
      text.append(s.substr(start, end - start));
      sink.Cluster(text, prevStart, prevOut);
    } else {
      sink.Cluster(s.substr(start, end - start), start, npos);
    }
    prevStart = npos;
    i = end;
  }
}

// ---- the survey ----

// What one piece holds that the whole text's decisions need.
struct PieceFinds {
  bool wellFormed = true;
  bool multiByte = false;
  std::vector<std::pair<int, char32_t>> forms; // the first form of each paired code seen
  struct Cluster {
    std::string text;
    long times;
    std::size_t first; // offset in the whole text
    int own;           // a user-defined code the cluster stands for itself, or -1
  };
  // Clusters that may need a code, and user-defined characters that stand
  // for their own code, in the order first seen.
  std::vector<Cluster> clusters;
  std::unordered_map<std::string, std::size_t> index;
};

class SurveySink {
public:
  SurveySink(std::size_t base, PieceFinds &finds) : FBase(base), FFinds(finds) {}
  std::size_t Pos() const { return 0; }
  void Ascii(std::size_t, std::size_t) {}
  void Code(int) { FFinds.multiByte = true; }
  bool Invalid(std::size_t) {
    FFinds.wellFormed = false;
    return false;
  }
  void Cluster(std::string_view text, std::size_t from, std::size_t) {
    FFinds.multiByte = true;
    int own = -1;
    if (MayStandAlone(text, own)) return;
    auto [it, added] = FFinds.index.emplace(std::string(text), FFinds.clusters.size());
    if (added)
      FFinds.clusters.push_back({it->first, 1, FBase + from, own});
    else
      ++FFinds.clusters[it->second].times;
  }

private:
  // Whether every code point of the cluster surely becomes its own code. A
  // cluster of characters that Shift-JIS holds notes the first form of its
  // paired characters, which the whole text's first form decides, and a
  // user-defined character (`own`), whose code the table may have given
  // away before it.
  bool MayStandAlone(std::string_view text, int &own) {
    bool sure = true;
    for (std::size_t i = 0; i < text.size();) {
      char32_t cp;
      NextCodePoint(text, i, cp);
      const int code = Cp932Of(cp);
      if (code == plat::kNoCp932 || (code < 0x80 && cp != static_cast<char32_t>(code)))
        return false;
      if (IsUdcCode(code)) own = code, sure = false;
      if (code >= 0x80 && IsPairedCode(code)) sure = false;
    }
    if (own >= 0 && text.size() > 3) own = -1; // a cluster of more than the character
    for (std::size_t i = 0; i < text.size();) {
      char32_t cp;
      NextCodePoint(text, i, cp);
      const int code = Cp932Of(cp);
      if (code >= 0x80 && IsPairedCode(code)) Note(code, cp);
    }
    return sure;
  }
  void Note(int code, char32_t cp) {
    for (const auto &f : FFinds.forms)
      if (f.first == code) return;
    FFinds.forms.emplace_back(code, cp);
  }

  std::size_t FBase;
  PieceFinds &FFinds;
};

bool AllDirect(std::string_view text, const TUtf8Pairs &pairs, const TUdcTable &table) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp;
    if (!NextCodePoint(text, i, cp) || DirectCode(cp, pairs, table) < 0) return false;
  }
  return true;
}

// Puts the pieces' finds together in the order of the text, deciding as
// one pass through the whole text decides: a user-defined character keeps
// its code unless the table gave it away before it first appears.
void Merge(std::vector<PieceFinds> &finds, TUtf8Survey &out) {
  for (const PieceFinds &f : finds)
    for (const auto &[code, cp] : f.forms)
      if (!out.pairs.Chosen(code)) out.pairs.Choose(code, cp);
  std::unordered_map<std::string_view, std::size_t> seen;
  std::vector<PieceFinds::Cluster *> order;
  for (PieceFinds &f : finds)
    for (PieceFinds::Cluster &c : f.clusters) {
      auto [it, added] = seen.emplace(c.text, order.size());
      if (added)
        order.push_back(&c);
      else
        order[it->second]->times += c.times;
    }
  for (const PieceFinds::Cluster *c : order) {
    if (c->own >= 0 && !out.table.Has(c->own)) out.table.Reserve(c->own);
    if (AllDirect(c->text, out.pairs, out.table)) continue;
    if (out.table.Add(c->text) >= 0) continue;
    out.lost += c->times;
    out.firstLost = std::min(out.firstLost, c->first);
  }
}

// ---- the conversion ----

// Writes document text over the UTF-8 it reads (behind it or elsewhere).
class ConvertSink {
public:
  ConvertSink(std::string_view s, Byte *dst, TUtf8Pairs &pairs, TUdcTable &table, bool grow,
              std::string_view placeholder, long *lost)
      : FS(s), FBase(dst), FDst(dst), FPairs(pairs), FTable(table), FGrow(grow),
        FPlaceholder(placeholder), FLost(lost) {}
  // A byte that starts no character ends the walk, and is kept in `invalid`.
  void StopAtInvalid() { FStrict = true; }
  // For a document that takes no new codes: every form of a paired
  // character is its CP932 code, and a code point CP932 lacks is lost alone.
  void KnownOnly() { FKnown = true; }
  std::size_t InvalidAt() const { return FInvalid; }
  // The offset in `s` of the first character left without a code, or npos.
  std::size_t FirstLost() const { return FFirstLost; }
  std::size_t Pos() const { return static_cast<std::size_t>(FDst - FBase); }
  void Ascii(std::size_t from, std::size_t to) {
    const Byte *src = reinterpret_cast<const Byte *>(FS.data()) + from;
    const std::size_t size = to - from;
    if (size <= 2 && FDst < src) { // a space or a line break: no call
      FDst[0] = src[0];
      if (size == 2) FDst[1] = src[1];
    } else {
      std::memmove(FDst, src, size);
    }
    FDst += size;
  }
  void Code(int code) {
    FMulti = true;
    FDst = PutCode(FDst, code);
  }
  bool MultiByte() const { return FMulti; }
  bool Invalid(std::size_t at) {
    if (FStrict) {
      FInvalid = at;
      return false;
    }
    Lose(at);
    return true;
  }
  void Cluster(std::string_view text, std::size_t from, std::size_t out) {
    FMulti = true;
    if (out != npos) FDst = FBase + out;
    if (FKnown) return KnownCluster(text, from);
    if (FGrow) ChooseForms(text);
    if (AllDirect(text, FPairs, FTable)) {
      // Each code is no longer than the character it is written over.
      for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        NextCodePoint(text, i, cp);
        const int code = DirectCode(cp, FPairs, FTable);
        if (FGrow && IsUdcCode(code)) FTable.Reserve(code);
        FDst = PutCode(FDst, code);
      }
      return;
    }
    const int code = FGrow ? FTable.Add(text) : FTable.CodeOf(text);
    if (code >= 0)
      FDst = PutCode(FDst, code);
    else
      Lose(from);
  }

private:
  void KnownCluster(std::string_view text, std::size_t from) {
    if (const int code = FTable.CodeOf(text); code >= 0) {
      FDst = PutCode(FDst, code);
      return;
    }
    for (std::size_t i = 0; i < text.size();) {
      char32_t cp;
      NextCodePoint(text, i, cp);
      const int code = Cp932Of(cp);
      if (code == plat::kNoCp932 || (IsUdcCode(code) && FTable.Has(code))) {
        Lose(from);
        continue;
      }
      if (IsUdcCode(code)) FTable.Reserve(code);
      FDst = PutCode(FDst, code);
    }
  }
  // Text from outside: a paired form no text chose yet becomes the chosen one.
  // Only a cluster of characters Shift-JIS holds chooses.
  void ChooseForms(std::string_view text) {
    const std::u32string cps = CodePointsOf(text);
    for (char32_t cp : cps) {
      const int code = Cp932Of(cp);
      if (code == plat::kNoCp932 || (code < 0x80 && cp != static_cast<char32_t>(code))) return;
    }
    for (char32_t cp : cps) {
      const int code = Cp932Of(cp);
      if (code >= 0x80 && IsPairedCode(code) && !FPairs.Chosen(code)) FPairs.Choose(code, cp);
    }
  }
  void Lose(std::size_t at) {
    std::memcpy(FDst, FPlaceholder.data(), FPlaceholder.size());
    FDst += FPlaceholder.size();
    if (FLost) ++*FLost;
    FFirstLost = std::min(FFirstLost, at);
  }

  std::string_view FS;
  Byte *FBase;
  Byte *FDst;
  TUtf8Pairs &FPairs;
  TUdcTable &FTable;
  bool FGrow;
  std::string_view FPlaceholder;
  long *FLost;
  bool FStrict = false;
  bool FKnown = false;
  bool FMulti = false;
  std::size_t FInvalid = npos;
  std::size_t FFirstLost = npos;
};

// Converts a piece in place. Without `grow` the sink only reads the pairs
// and the table, so the pieces share the survey's.
std::size_t ConvertPiece(std::string_view s, Byte *dst, const TUtf8Survey &survey) {
  ConvertSink sink(s, dst, const_cast<TUtf8Pairs &>(survey.pairs),
                   const_cast<TUdcTable &>(survey.table), false, kGeta, nullptr);
  Walk(s, sink);
  return sink.Pos();
}

// Whether a grapheme cluster surely ends before `at` (0 < at < size): after
// a line feed; between two ASCII bytes other than CR LF; or between two
// characters of U+3000-U+9FFF (kana, kanji) where the second is a kanji of
// U+4000-U+9FFF (no rule joins such a pair, and no UTF-8 sequence is cut).
bool ClusterEndsBefore(std::string_view text, std::size_t at) {
  const auto prev = static_cast<Byte>(text[at - 1]);
  const auto next = static_cast<Byte>(text[at]);
  if (prev == '\n') return true;
  if (prev < 0x80 && next < 0x80) return !(prev == '\r' && next == '\n');
  return next >= 0xE4 && next <= 0xE9 && at >= 3 && static_cast<Byte>(text[at - 3]) >= 0xE3 &&
         static_cast<Byte>(text[at - 3]) <= 0xE9 &&
         (static_cast<Byte>(text[at - 2]) & 0xC0) == 0x80 && (prev & 0xC0) == 0x80;
}

// Pieces of about equal size for the threads, each starting where a cluster
// does: after a line feed if one comes soon, else at the first place
// ClusterEndsBefore finds (a few huge lines are shared out as well).
std::vector<std::size_t> ClusterPieces(std::string_view text, unsigned pieces) {
  pieces = std::max(pieces, 1u);
  constexpr std::size_t kNear = std::size_t{1} << 16; // how far a line feed is looked for first
  std::vector<std::size_t> bounds{0};
  for (unsigned k = 1; k < pieces; ++k) {
    const std::size_t from = std::max(text.size() / pieces * k, bounds.back() + 1);
    if (from >= text.size()) break;
    std::size_t cut = text.substr(0, std::min(text.size(), from + kNear)).find('\n', from);
    if (cut != std::string_view::npos) {
      ++cut;
    } else {
      cut = from;
      while (cut < text.size() && !ClusterEndsBefore(text, cut))
        ++cut;
    }
    if (cut >= text.size()) break;
    bounds.push_back(cut);
  }
  bounds.push_back(text.size());
  return bounds;
}

} // namespace

TUtf8Survey SurveyUtf8(std::string_view utf8, unsigned pieces, const TUdcTable &table) {
  PlainCodes(); // built here, so that no thread can fail to build it
  const std::vector<std::size_t> bounds = ClusterPieces(utf8, pieces);
  std::vector<PieceFinds> finds(bounds.size() - 1);
  RunEach(finds.size(), [&](std::size_t k) {
    const std::string_view piece = utf8.substr(bounds[k], bounds[k + 1] - bounds[k]);
    SurveySink sink(bounds[k], finds[k]);
    Walk(piece, sink);
  });
  TUtf8Survey out;
  for (const PieceFinds &f : finds) {
    out.wellFormed = out.wellFormed && f.wellFormed;
    out.multiByte = out.multiByte || f.multiByte;
  }
  if (!out.wellFormed) return out;
  out.table = table;
  Merge(finds, out);
  return out;
}

std::size_t Utf8ToDocumentInPlace(char *buffer, std::size_t from, std::size_t end, std::size_t to,
                                  const TUtf8Survey &survey, unsigned pieces) {
  const std::string_view chunk(buffer + from, end - from);
  const std::vector<std::size_t> bounds = ClusterPieces(chunk, pieces);
  std::vector<std::size_t> written(bounds.size() - 1);
  Byte *const base = reinterpret_cast<Byte *>(buffer + from);
  RunEach(written.size(), [&](std::size_t k) {
    written[k] =
        ConvertPiece(chunk.substr(bounds[k], bounds[k + 1] - bounds[k]), base + bounds[k], survey);
  });
  const std::size_t size = CloseUpPieces(buffer + from, bounds, written);
  if (to != from) std::memmove(buffer + to, buffer + from, size);
  return to + size;
}

std::size_t Utf8ToDocumentInOnePass(char *buffer, std::size_t from, std::size_t end, std::size_t to,
                                    TUtf8Survey &survey, std::size_t base) {
  const std::string_view chunk(buffer + from, end - from);
  ConvertSink sink(chunk, reinterpret_cast<Byte *>(buffer + to), survey.pairs, survey.table, true,
                   kGeta, &survey.lost);
  sink.StopAtInvalid();
  PlainCodes();
  Walk(chunk, sink);
  if (sink.InvalidAt() != npos) {
    // The chunk's bytes before that one are written over: they are put back
    // (exactly, unless characters were lost).
    survey.wellFormed = false;
    const TUtf8Encoded back = DocumentToUtf8(std::string_view(buffer + to, sink.Pos()),
                                             survey.pairs, survey.table, false);
    if (back.bytes.size() == sink.InvalidAt())
      std::memcpy(buffer + from, back.bytes.data(), back.bytes.size());
    return npos;
  }
  if (sink.FirstLost() != npos)
    survey.firstLost = std::min(survey.firstLost, base + sink.FirstLost());
  survey.multiByte = survey.multiByte || sink.MultiByte();
  return to + sink.Pos();
}

bool PutBackUtf8(char *buffer, std::size_t written, std::size_t read, std::size_t from,
                 const TUtf8Survey &survey) {
  if (survey.lost > 0) return false;
  const TUtf8Encoded back =
      DocumentToUtf8(std::string_view(buffer, written), survey.pairs, survey.table, false);
  if (back.lost > 0 || back.bytes.size() != read - from) return false;
  std::memcpy(buffer + from, back.bytes.data(), back.bytes.size());
  return true;
}

TTextPlace PlaceOf(std::string_view utf8, std::size_t offset) {
  offset = std::min(offset, utf8.size());
  const std::string_view before = utf8.substr(0, offset);
  const long line = 1 + static_cast<long>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n') == npos ? 0 : before.rfind('\n') + 1;
  long column = 1;
  for (std::size_t i = lineStart; i < offset; ++i)
    if ((static_cast<Byte>(utf8[i]) & 0xC0) != 0x80) ++column;
  return {line, column};
}

namespace {

// The offset of the first byte of `utf8` that starts no character.
std::size_t FirstLostOffset(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t at = i;
    char32_t cp;
    if (!NextCodePoint(utf8, i, cp)) return at;
  }
  return npos;
}

} // namespace

TUtf8Kept KeepUtf8(std::string_view utf8, unsigned pieces, bool anyway) {
  TUtf8Kept out;
  const int code = anyway ? jcUtf8 : DetectUtf8(utf8);
  if (code == jcAscii) return out;
  out.utf8 = true;
  out.bom = code == jcUtf8Bom || (anyway && utf8.starts_with(kBom));
  const std::string_view body = out.bom ? utf8.substr(kBom.size()) : utf8;
  TUtf8Survey survey = SurveyUtf8(body, pieces);
  if (!survey.wellFormed) {
    // After the byte-order mark, bytes that are no UTF-8: each becomes the
    // placeholder, which may be longer than the byte.
    out.text = Utf8ToDocumentText(body, out.pairs, out.table, true, kGeta, &out.lost);
    if (out.lost > 0) out.firstLost = PlaceOf(body, FirstLostOffset(body));
    return out;
  }
  out.text.assign(body);
  if (pieces <= 1) {
    // One pass: the text is known to be UTF-8 already.
    survey = TUtf8Survey();
    out.text.resize(Utf8ToDocumentInOnePass(out.text.data(), 0, out.text.size(), 0, survey, 0));
  } else {
    out.text.resize(Utf8ToDocumentInPlace(out.text.data(), 0, out.text.size(), 0, survey, pieces));
  }
  out.pairs = std::move(survey.pairs);
  out.table = std::move(survey.table);
  out.lost = survey.lost;
  if (survey.lost > 0) out.firstLost = PlaceOf(body, survey.firstLost);
  return out;
}

std::string Utf8ToDocumentText(std::string_view utf8, TUtf8Pairs &pairs, TUdcTable &table,
                               bool grow, std::string_view placeholder, long *lost) {
  // At most one placeholder for each byte.
  std::string out(utf8.size() * std::max<std::size_t>(placeholder.size(), 1) + 1, '\0');
  ConvertSink sink(utf8, reinterpret_cast<Byte *>(out.data()), pairs, table, grow, placeholder,
                   lost);
  Walk(utf8, sink);
  out.resize(sink.Pos());
  return out;
}

std::string Utf8ToKnownText(std::string_view utf8, TUdcTable &table, std::string_view placeholder,
                            long *lost) {
  std::string out(utf8.size() * std::max<std::size_t>(placeholder.size(), 1) + 1, '\0');
  TUtf8Pairs pairs; // not read: every form is known
  ConvertSink sink(utf8, reinterpret_cast<Byte *>(out.data()), pairs, table, false, placeholder,
                   lost);
  sink.KnownOnly();
  Walk(utf8, sink);
  out.resize(sink.Pos());
  return out;
}

// ---- writing document text back ----

namespace {

// The UTF-8 bytes of every CP932 code that always writes the same bytes:
// the count and up to three bytes; count 0 for paired codes, codes of the
// user-defined area and bytes that are no character.
const std::vector<std::array<Byte, 4>> &PlainUtf8() {
  static const std::vector<std::array<Byte, 4>> table = [] {
    std::vector<std::array<Byte, 4>> t(0x10000, {0, 0, 0, 0});
    const char32_t *toUnicode = plat::Cp932ToUnicodeTable();
    for (int code = 0x80; code < 0x10000; ++code) {
      const char32_t cp = toUnicode[code];
      if (cp == plat::kNoUnicode || IsPairedCode(code) || IsUdcCode(code)) continue;
      std::string bytes;
      AppendUtf8(bytes, cp);
      if (bytes.size() > 3) continue;
      t[code][0] = static_cast<Byte>(bytes.size());
      std::memcpy(&t[code][1], bytes.data(), bytes.size());
    }
    return t;
  }();
  return table;
}

class Utf8Writer {
public:
  Utf8Writer(std::string &out, std::size_t rest) : FOut(out) { Room(rest); }
  // Makes room for `need` more bytes.
  void Room(std::size_t need) {
    const std::size_t at = Pos();
    if (at + need + 4 > FOut.size()) {
      FOut.resize(std::max(FOut.size() * 3 / 2, at + need + 4));
      FBase = reinterpret_cast<Byte *>(FOut.data());
      FDst = FBase + at;
    }
  }
  std::size_t Pos() const { return FBase ? static_cast<std::size_t>(FDst - FBase) : 0; }
  Byte *&Dst() { return FDst; }
  void Put(std::string_view bytes) {
    std::memcpy(FDst, bytes.data(), bytes.size());
    FDst += bytes.size();
  }
  void Finish() { FOut.resize(Pos()); }

private:
  std::string &FOut;
  Byte *FBase = nullptr;
  Byte *FDst = nullptr;
};

} // namespace

TUtf8Encoded DocumentToUtf8(std::string_view sjis, const TUtf8Pairs &pairs, const TUdcTable &table,
                            bool bom) {
  TUtf8Encoded out;
  const std::size_t n = sjis.size();
  // Room for a block at a time (a byte writes at most three), so that a
  // large text is not given three times its size at once.
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  Utf8Writer w(out.bytes, std::min(n, kBlock) * 3 / 2 + kBom.size());
  if (bom) w.Put(kBom);
  const auto &plain = PlainUtf8();
  // The backslash and the tilde go with the other ASCII bytes unless the
  // document writes them back in another form.
  const bool asciiPaired = pairs.WriteBack(0x5C) != U'\\' || pairs.WriteBack(0x7E) != U'~';
  std::string bytes;
  for (std::size_t i = 0; i < n;) {
    const std::size_t blockEnd = std::min(n, i + kBlock);
    w.Room(3 * (blockEnd - i) + 3);
    while (i < blockEnd) {
      const Byte b = sjis[i];
      if (b < 0x80 && !(asciiPaired && (b == 0x5C || b == 0x7E))) {
        const std::size_t j = std::min(AsciiEnd(sjis, i), blockEnd);
        const std::size_t stop = asciiPaired ? std::min(j, sjis.find_first_of("\\~", i)) : j;
        std::memcpy(w.Dst(), sjis.data() + i, stop - i);
        w.Dst() += stop - i;
        i = stop;
        continue;
      }
      int code = b;
      if (plat::IsSjisLeadByte(b) && i + 1 < n) code = b * 256 + static_cast<Byte>(sjis[i + 1]);
      const std::array<Byte, 4> &p = plain[code];
      if (p[0] != 0) {
        std::memcpy(w.Dst(), &p[1], 3);
        w.Dst() += p[0];
        i += code > 0xFF ? 2 : 1;
        continue;
      }
      if (IsUdcCode(code) && table.Has(code)) {
        const std::string_view text = table.Text(code);
        w.Room(text.size() + 3 * (blockEnd - i));
        w.Put(text);
        i += 2;
        continue;
      }
      char32_t cp = IsPairedCode(code) ? pairs.WriteBack(code) : plat::Cp932ToUnicode(code);
      if (cp == plat::kNoUnicode && code > 0xFF) { // a bad trail byte: the lead byte alone
        code = b;
        cp = plat::Cp932ToUnicode(code);
      }
      if (cp == plat::kNoUnicode) {
        cp = 0xFFFD;
        ++out.lost;
      }
      bytes.clear();
      AppendUtf8(bytes, cp);
      w.Put(bytes);
      i += code > 0xFF ? 2 : 1;
    }
  }
  w.Finish();
  return out;
}

namespace {

// Calls `each(offset, code)` for every double-byte character of `sjis`.
template <class Each> void EachDoubleByte(std::string_view sjis, Each each) {
  for (std::size_t i = 0; i < sjis.size();) {
    const Byte b = sjis[i];
    if (!plat::IsSjisLeadByte(b) || i + 1 >= sjis.size()) {
      ++i;
      continue;
    }
    each(i, b * 256 + static_cast<Byte>(sjis[i + 1]));
    i += 2;
  }
}

// The text a document writes for double-byte `code`: its table's text, the
// form its pairs give, or what CP932 says; empty for a code that is no
// character.
std::string MeaningOf(int code, const TUtf8Pairs &pairs, const TUdcTable &table) {
  if (table.Has(code)) return std::string(table.Text(code));
  const char32_t cp = IsPairedCode(code) ? pairs.WriteBack(code) : plat::Cp932ToUnicode(code);
  std::string text;
  if (cp != plat::kNoUnicode) AppendUtf8(text, cp);
  return text;
}

constexpr char kHex[] = "0123456789ABCDEF";

} // namespace

std::string CodeMeanings(std::string_view sjis, const TUtf8Pairs &pairs, const TUdcTable &table) {
  std::string out;
  std::vector<int> told;
  EachDoubleByte(sjis, [&](std::size_t, int code) {
    if (!(IsUdcCode(code) && table.Has(code)) && !IsPairedCode(code)) return;
    if (std::find(told.begin(), told.end(), code) != told.end()) return;
    told.push_back(code);
    for (int shift = 12; shift >= 0; shift -= 4)
      out += kHex[(code >> shift) & 0xF];
    out += MeaningOf(code, pairs, table);
    out += '\n';
  });
  return out;
}

std::string TextWithMeanings(std::string_view sjis, std::string_view meanings, TUtf8Pairs &pairs,
                             TUdcTable &table, bool grow, std::string_view placeholder,
                             long *lost) {
  std::unordered_map<int, std::string_view> meant;
  for (std::size_t at = 0; at < meanings.size();) {
    std::size_t end = meanings.find('\n', at);
    if (end == npos) end = meanings.size();
    const std::string_view line = meanings.substr(at, end - at);
    at = end + 1;
    if (line.size() <= 4) continue;
    int code = 0;
    for (char c : line.substr(0, 4)) {
      const char *digit = std::strchr(kHex, c);
      code = code * 16 + (digit && c ? static_cast<int>(digit - kHex) : 0);
    }
    meant.emplace(code, line.substr(4));
  }
  std::string out;
  out.reserve(sjis.size());
  std::size_t copied = 0;
  EachDoubleByte(sjis, [&](std::size_t at, int code) {
    std::string text;
    if (auto it = meant.find(code); it != meant.end())
      text = it->second;
    else if (IsUdcCode(code) && table.Has(code)) // a character of its own there
      AppendUtf8(text, plat::Cp932ToUnicode(code));
    else {
      if (IsUdcCode(code)) table.Reserve(code);
      return;
    }
    if (text == MeaningOf(code, pairs, table)) return;
    out.append(sjis.substr(copied, at - copied));
    out += grow ? Utf8ToDocumentText(text, pairs, table, true, placeholder, lost)
                : Utf8ToKnownText(text, table, placeholder, lost);
    copied = at + 2;
  });
  out.append(sjis.substr(copied));
  return out;
}

std::string ClipboardTextOf(int code, const TUdcTable &table) {
  return std::string(table.Text(code));
}

int CodeOfClipboardText(std::string_view utf8, const TUdcTable &table) {
  return table.CodeOf(utf8);
}

namespace {

// The bytes `target` has for the text of a table code, or nothing.
std::string TargetBytes(std::string_view text, int target) {
  const std::u32string cps = CodePointsOf(text);
  if (cps.size() != 1) return {};
  if (target == jcEuc) {
    const plat::EucBytes e = plat::EucJpMsFromUnicode(cps[0]);
    return std::string(reinterpret_cast<const char *>(e.bytes), e.size);
  }
  const int code = Cp932Of(cps[0]);
  if (code == plat::kNoCp932) return {};
  std::string out;
  Byte two[2];
  out.assign(reinterpret_cast<char *>(two), static_cast<std::size_t>(PutCode(two, code) - two));
  return out;
}

// Walks the characters of document text, calling `code(offset, code)` for
// each table code.
template <class Each> void EachTableCode(std::string_view doc, const TUdcTable &table, Each each) {
  for (std::size_t i = 0; i < doc.size();) {
    const Byte b = doc[i];
    if (!plat::IsSjisLeadByte(b) || i + 1 >= doc.size()) {
      ++i;
      continue;
    }
    const int code = b * 256 + static_cast<Byte>(doc[i + 1]);
    if (b >= 0xF0 && b <= 0xF9 && table.Has(code) && !each(i, code)) return;
    i += 2;
  }
}

} // namespace

std::string DocumentToSjis(std::string_view doc, const TUdcTable &table, long *unwritable) {
  if (unwritable) *unwritable = 0;
  if (table.Empty()) return std::string(doc);
  std::string out;
  out.reserve(doc.size());
  std::size_t copied = 0;
  EachTableCode(doc, table, [&](std::size_t at, int code) {
    out.append(doc.substr(copied, at - copied));
    const std::string bytes = TargetBytes(table.Text(code), jcSjis);
    if (bytes.empty() && unwritable) ++*unwritable;
    out += bytes.empty() ? std::string(kGeta) : bytes;
    copied = at + 2;
    return true;
  });
  out.append(doc.substr(copied));
  return out;
}

std::size_t FirstUnwritable(std::string_view doc, const TUdcTable &table, int target) {
  std::size_t first = npos;
  if (table.Empty()) return first;
  EachTableCode(doc, table, [&](std::size_t at, int code) {
    if (!TargetBytes(table.Text(code), target).empty()) return true;
    first = at;
    return false;
  });
  return first;
}

long CountUnwritable(std::string_view doc, const TUdcTable &table, int target) {
  long count = 0;
  if (table.Empty()) return count;
  EachTableCode(doc, table, [&](std::size_t, int code) {
    if (TargetBytes(table.Text(code), target).empty()) ++count;
    return true;
  });
  return count;
}

