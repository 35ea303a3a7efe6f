#include "jtext/RecodeStream.h"

#include "jtext/BigBytes.h"
#include "jtext/EucThreeByte.h"
#include "jtext/EucToSjisPieces.h"
#include "jtext/Utf8Exact.h"
#include "plat/CodePage.h"
#include "plat/Cp932Map.h"
#include "plat/EucJpMs.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

namespace {

using Byte = unsigned char;

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr Byte kEsc = 0x1B;

unsigned ThreadsOf(const TPieceLayout &layout, std::size_t bytes) {
  if (layout.threads) return layout.threads;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t worth = bytes / std::max<std::size_t>(layout.pieceBytes, 1);
  return static_cast<unsigned>(std::clamp<std::size_t>(worth, 1, std::min(8u, cores)));
}

// Appends `bytes` to `out`, taking them over when `out` is empty.
void Append(std::string &out, std::string &&bytes) {
  if (out.empty())
    out = std::move(bytes);
  else
    out += bytes;
}

// The starts of up to `pieces` pieces of `text` of about equal size, each but
// the first just after a byte for which `ends` holds (the conversion starts
// afresh after it), and the text's end.
template <class Ends>
std::vector<std::size_t> Bounds(std::string_view text, unsigned pieces, Ends ends) {
  std::vector<std::size_t> bounds{0};
  for (unsigned k = 1; k < pieces; ++k) {
    const std::size_t next = text.size() / pieces * (k + 1);
    for (std::size_t i = std::max(text.size() / pieces * k, bounds.back()); i < next; ++i) {
      if (ends(static_cast<Byte>(text[i]))) {
        if (i + 1 < text.size()) bounds.push_back(i + 1);
        break;
      }
    }
  }
  bounds.push_back(text.size());
  return bounds;
}

// Appends convert(text) to `out`, for a conversion that starts afresh after
// a byte for which `ends` holds: the pieces of Bounds are converted on
// threads of their own.
template <class Convert, class Ends>
void ConvertInPieces(std::string_view text, const TPieceLayout &layout, std::string &out, Ends ends,
                     Convert convert) {
  const std::vector<std::size_t> bounds = Bounds(text, ThreadsOf(layout, text.size()), ends);
  const std::size_t count = bounds.size() - 1;
  if (count == 1) {
    Append(out, convert(text));
    return;
  }
  std::vector<std::string> parts(count);
  std::vector<std::exception_ptr> errors(count);
  RunEach(count, [&](std::size_t k) {
    try {
      parts[k] = convert(text.substr(bounds[k], bounds[k + 1] - bounds[k]));
    } catch (...) {
      errors[k] = std::current_exception();
    }
  });
  for (const std::exception_ptr &e : errors)
    if (e) std::rethrow_exception(e);
  for (std::string &part : parts)
    Append(out, std::move(part));
}

// The offset just after the last byte of `text` that `ends` says always
// ends a step of a conversion; 0 when there is none.
template <class Ends> std::size_t AfterLast(std::string_view text, Ends ends) {
  for (std::size_t i = text.size(); i > 0; --i)
    if (ends(static_cast<Byte>(text[i - 1]))) return i;
  return 0;
}

// The offset where the steps of a conversion that takes a lead byte with the
// byte after it, walked from the start of `text`, leave a lead byte without
// its partner (or the end): for a text of lead bytes only, where AfterLast
// finds nothing.
template <class Pairs> std::size_t WholeSteps(std::string_view text, Pairs pairs) {
  std::size_t i = 0;
  while (i + 1 < text.size())
    i += pairs(static_cast<Byte>(text[i]), static_cast<Byte>(text[i + 1])) ? 2 : 1;
  return i;
}

// Bytes that EucToSjis never takes with the bytes after them: a step ends
// with them, whether they stand alone or follow a lead byte (no three-byte
// character holds one).
bool EucEndsStep(Byte b) {
  return b <= 0x80 || b == 0xFF;
}

bool IsEucCell(Byte b) {
  return b >= 0xA1 && b <= 0xFE;
}

// Where the steps of EucToSjis, walked from the start of `text`, reach a
// step whose bytes have not all come: for a text without a byte that ends a
// step, where AfterLast finds nothing. A step is a byte up to 0x80 or 0xFF
// alone, 0x8F with two bytes 0xA1-0xFE after it, any other byte with the byte
// after it.
std::size_t WholeEucSteps(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const Byte b = text[i];
    std::size_t step = EucEndsStep(b) ? 1 : 2;
    if (b == 0x8F) {
      if (i + 3 > text.size()) break; // the bytes that tell are still to come
      if (IsEucCell(text[i + 1]) && IsEucCell(text[i + 2])) step = 3;
    }
    if (i + step > text.size()) break;
    i += step;
  }
  return i;
}
bool SjisEndsStep(Byte b) {
  return b < 0x80 || (b >= 0xA1 && b <= 0xDF);
}

// A step of EucToJis or SjisToJis at `i`: its length (0 when it reads bytes
// beyond the end of a text that goes on) and whether it writes a
// double-byte character. The half-width katakana read the byte after them
// (EUC-JP: three), a voiced-sound mark that may merge with them.
struct JisStep {
  std::size_t length;
  bool twoByte;
};
JisStep ToJisStep(std::string_view text, std::size_t i, bool euc, bool last) {
  const Byte b = text[i];
  if (b < 0x80) return {1, false};
  const bool kana = euc ? b == 0x8E : (b >= 0xA1 && b <= 0xDF);
  const std::size_t reads = kana ? (euc ? 4 : 2) : 2;
  if (!last && i + reads > text.size()) return {0, true};
  if (!kana) return {2, true};
  std::size_t p = i;
  if (euc)
    HalfKanaToJisEuc(text, p);
  else
    HalfKanaToJisSjis(text, p);
  return {p - i, true};
}

// The number of characters of a CP932 text.
long Characters(std::string_view sjis) {
  long n = 0;
  for (std::size_t i = 0; i < sjis.size(); ++n)
    i += plat::IsSjisLeadByte(static_cast<Byte>(sjis[i])) ? 2 : 1;
  return n;
}

// The number of characters of an EUC-JP text.
long EucCharacters(std::string_view euc) {
  long n = 0;
  for (std::size_t i = 0; i < euc.size(); ++n) {
    const Byte b = static_cast<Byte>(euc[i]);
    i += b == 0x8F ? 3 : b >= 0x8E ? 2 : 1;
  }
  return n;
}

// Utf8ToCp932 of a part of a text; a byte-order mark is left out only at the
// text's own start.
TUtf8Decoded Cp932Of(std::string_view utf8, bool atStart) {
  if (atStart || utf8.substr(0, kBom.size()) != kBom) return Utf8ToCp932(utf8);
  TUtf8Decoded part = Utf8ToCp932("\n" + std::string(utf8));
  part.text.erase(0, 1);
  if (part.lost > 0) --part.firstLost.line;
  return part;
}

// The three-byte EUC-JP character that the UTF-8 character at `i` becomes
// in place of the placeholder Utf8ToCp932 would write; size 0 for none.
plat::EucBytes ThreeByteAt(std::string_view utf8, std::size_t i) {
  const Byte b = static_cast<Byte>(utf8[i]);
  if (b < 0xE0 || b > 0xEF || i + 2 >= utf8.size()) return {};
  const Byte c = static_cast<Byte>(utf8[i + 1]), d = static_cast<Byte>(utf8[i + 2]);
  if ((c & 0xC0) != 0x80 || (d & 0xC0) != 0x80) return {};
  const char32_t cp = (char32_t{b} & 0x0F) << 12 | (char32_t{c} & 0x3F) << 6 | (d & 0x3F);
  if (cp < 0x800 || plat::Cp932FromUnicode(cp) >= 0) return {};
  const plat::EucBytes euc = plat::EucJpMsFromUnicode(cp);
  // Both forms of a pair have a CP932 code; only true losses are replaced.
  if (euc.size != 3 || Utf8ToCp932(utf8.substr(i, 3)).lost == 0) return {};
  return euc;
}

} // namespace

TUtf8Decoded Utf8ToEucJp(std::string_view utf8, bool atStart) {
  // Most texts lose nothing in CP932: then no character needs looking at.
  TUtf8Decoded result = Cp932Of(utf8, atStart);
  if (result.lost == 0) {
    result.text = SjisToEuc(result.text);
    return result;
  }
  result = {};
  long line = 1, column = 1; // where the next chunk starts, while nothing was lost
  std::size_t from = 0;
  const auto flush = [&](std::size_t to) {
    TUtf8Decoded part = Cp932Of(utf8.substr(from, to - from), atStart && from == 0);
    std::string euc = SjisToEuc(part.text);
    if (part.lost > 0 && result.lost == 0) {
      result.firstLost.line = line + part.firstLost.line - 1;
      result.firstLost.column =
          part.firstLost.line == 1 ? column + part.firstLost.column - 1 : part.firstLost.column;
    }
    result.lost += part.lost;
    if (result.lost == 0) {
      const std::size_t feed = euc.rfind('\n');
      if (feed != std::string::npos) {
        line += static_cast<long>(std::count(euc.begin(), euc.end(), '\n'));
        column = 1 + EucCharacters(std::string_view(euc).substr(feed + 1));
      } else {
        column += EucCharacters(euc);
      }
    }
    Append(result.text, std::move(euc));
  };
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (static_cast<Byte>(utf8[i]) < 0xE0) continue;
    const plat::EucBytes three = ThreeByteAt(utf8, i);
    if (three.size == 0) continue;
    flush(i);
    result.text.append(reinterpret_cast<const char *>(three.bytes), 3);
    ++column;
    from = i + 3;
    i += 2;
  }
  flush(utf8.size());
  return result;
}

// ---- TRecodeStream -------------------------------------------------------------

TRecodeStream::TRecodeStream(int source, int target, TPieceLayout layout)
    : FSource(source), FTarget(target), FKind(Kind::Same), FLayout(layout) {
  const bool jis = source == jcJisNew || source == jcJisOld;
  if (target == jcSjis && source == jcEuc) FKind = Kind::EucToSjis;
  if (target == jcEuc && source == jcSjis) FKind = Kind::SjisToEuc;
  if (target == jcJisNew && (source == jcEuc || source == jcSjis)) FKind = Kind::ToJis;
  if ((target == jcEuc || target == jcSjis) && jis) FKind = Kind::FromJis;
}

std::size_t TRecodeStream::Put(std::string_view text, bool last, std::string &out) {
  switch (FKind) {
  case Kind::Same:
    out += text;
    return text.size();
  case Kind::ToJis:
    return ConvertToJis(text, last, out);
  case Kind::FromJis:
    return ConvertFromJis(text, last, out);
  case Kind::EucToSjis:
  case Kind::SjisToEuc:
    break;
  }
  const bool euc = FKind == Kind::EucToSjis;
  std::size_t cut = text.size();
  if (!last) {
    cut = euc ? AfterLast(text, EucEndsStep) : AfterLast(text, SjisEndsStep);
    if (cut == 0)
      cut = euc ? WholeEucSteps(text) : WholeSteps(text, [](Byte, Byte) { return true; });
  }
  const std::string_view part = text.substr(0, cut);
  if (euc && FCounts) {
    const TEucThreeByte three = SurveyEucThreeByte(part, FTable, ThreadsOf(FLayout, part.size()));
    FThreeByte += three.count;
    FThreeByteLost += three.lost;
    ConvertInPieces(part, FLayout, out, EucEndsStep,
                    [&](std::string_view s) { return EucToSjisInPieces(s, 1, &three.codes); });
  } else if (euc)
    ConvertInPieces(part, FLayout, out, EucEndsStep,
                    [](std::string_view s) { return EucToSjisInPieces(s, 1); });
  else
    ConvertInPieces(part, FLayout, out, SjisEndsStep,
                    [](std::string_view s) { return SjisToEuc(s); });
  return cut;
}

// The JIS writer begins each conversion in one-byte mode; a text cut in
// two-byte mode goes on without the escape the writer puts before its first
// double-byte character, or with the escape back to one-byte mode that the
// writer leaves out before a single byte.
std::size_t TRecodeStream::ConvertToJis(std::string_view text, bool last, std::string &out) {
  const bool euc = FSource == jcEuc;
  std::size_t cut = text.size();
  bool twoByteAtCut = FTwoByte;
  if (!last) {
    cut = 0;
    while (cut < text.size()) {
      const JisStep step = ToJisStep(text, cut, euc, false);
      if (step.length == 0) break;
      twoByteAtCut = step.twoByte;
      cut += step.length;
    }
  }
  if (cut == 0) return 0;
  std::string part = RecodeTextFrom(text.substr(0, cut), FSource, FTarget);
  const bool startsTwoByte = ToJisStep(text, 0, euc, true).twoByte;
  if (FTwoByte && startsTwoByte)
    part.erase(0, 3);
  else if (FTwoByte)
    out += "\x1B(J";
  out += part;
  FTwoByte = twoByteAtCut;
  return cut;
}

// JisToEuc and JisToSjis begin in one-byte mode: a text cut in two-byte mode
// goes on behind the escape sequence that sets it (it writes nothing). An
// escape sequence cut off by the end of the text ends the conversion there.
std::size_t TRecodeStream::ConvertFromJis(std::string_view text, bool last, std::string &out) {
  const bool pairs = FTarget == jcSjis;
  bool twoByte = FTwoByte;
  std::size_t cut = 0;
  while (!last && cut < text.size()) {
    if (static_cast<Byte>(text[cut]) == kEsc) {
      if (text.size() - cut < 3) break;
      if (text[cut + 1] == '$') twoByte = true;
      if (text[cut + 1] == '(') twoByte = false;
      cut += 3;
    } else if (pairs && twoByte) {
      if (cut + 2 > text.size()) break;
      cut += 2;
    } else {
      ++cut;
    }
  }
  if (last) cut = text.size();
  std::string part = FTwoByte ? std::string("\x1B$B") : std::string();
  part.append(text.substr(0, cut));
  out += RecodeTextFrom(part, FSource, FTarget);
  FTwoByte = twoByte;
  return cut;
}

// ---- TSjisToUtf8Stream ---------------------------------------------------------

std::size_t TSjisToUtf8Stream::Put(std::string_view text, bool last, std::string &out) const {
  std::size_t cut = text.size();
  if (!last) {
    // A byte that is no lead byte ends its step, alone or as a trail byte.
    cut = AfterLast(text, [](Byte b) { return !plat::IsSjisLeadByte(b); });
    if (cut == 0) {
      cut = WholeSteps(text, [](Byte lead, Byte trail) {
        return plat::Cp932ToUnicode(lead * 256 + trail) != plat::kNoUnicode;
      });
    }
  }
  if (cut > 0)
    ConvertInPieces(
        text.substr(0, cut), FLayout, out, [](Byte b) { return !plat::IsSjisLeadByte(b); },
        [this](std::string_view s) {
          return FTable ? DocumentToUtf8(s, {}, *FTable, false).bytes
                        : DocumentToUtf8(s, {}, false).bytes;
        });
  return cut;
}

// ---- TUtf8ToSjisStream ---------------------------------------------------------

namespace {

// Where a UTF-8 text that goes on may be cut: after its last ASCII byte (a
// character of its own); without one, before its last byte that is no
// continuation byte (it starts a character). 0 when the bytes given do not
// yet complete a character.
std::size_t Utf8Cut(std::string_view text) {
  if (std::size_t cut = AfterLast(text, [](Byte b) { return b < 0x80; })) return cut;
  std::size_t start = text.size();
  while (start > 0 && (static_cast<Byte>(text[start - 1]) & 0xC0) == 0x80)
    --start;
  if (start == 0) return text.size(); // continuation bytes only: each a broken character
  if (start > 1) return start - 1;
  // Only the first byte starts a character: it takes at most four bytes, and
  // every byte after those is a broken character of its own.
  return text.size() >= 4 ? text.size() : 0;
}

} // namespace

std::size_t TUtf8ToSjisStream::Put(std::string_view text, bool last, std::string &out) {
  const std::size_t cut = last ? text.size() : Utf8Cut(text);
  if (cut > 0) Convert(text.substr(0, cut), out);
  return cut;
}

void TUtf8ToSjisStream::Convert(std::string_view text, std::string &out) {
  const bool atStart = FAtStart;
  FAtStart = false;
  const std::vector<std::size_t> bounds =
      Bounds(text, ThreadsOf(FLayout, text.size()), [](Byte b) { return b < 0x80; });
  const std::size_t count = bounds.size() - 1;
  std::vector<TUtf8Decoded> parts(count);
  std::vector<std::exception_ptr> errors(count);
  RunEach(count, [&](std::size_t k) {
    try {
      const std::string_view part = text.substr(bounds[k], bounds[k + 1] - bounds[k]);
      // Only the text's own start may hold the byte-order mark that is left
      // out; elsewhere those bytes are a character like any other.
      const bool textStart = k == 0 && atStart;
      parts[k] = FToEuc ? Utf8ToEucJp(part, textStart) : Cp932Of(part, textStart);
    } catch (...) {
      errors[k] = std::current_exception();
    }
  });
  for (const std::exception_ptr &e : errors)
    if (e) std::rethrow_exception(e);
  for (std::size_t k = 0; k < count; ++k) {
    Count(parts[k], text.substr(bounds[k], bounds[k + 1] - bounds[k]));
    Append(out, std::move(parts[k].text));
  }
}

// Keeps the count of lost characters and the place of the first: the part's
// places count from its own start, which stands at FLine, FColumn.
void TUtf8ToSjisStream::Count(const TUtf8Decoded &part, std::string_view input) {
  if (FLost > 0) {
    FLost += part.lost;
    return;
  }
  if (part.lost > 0) {
    FLost = part.lost;
    FFirstLost.line = FLine + part.firstLost.line - 1;
    FFirstLost.column =
        part.firstLost.line == 1 ? FColumn + part.firstLost.column - 1 : part.firstLost.column;
    return;
  }
  const long lines = static_cast<long>(std::count(input.begin(), input.end(), '\n'));
  if (lines > 0) {
    FLine += lines;
    FColumn = 1 + CharactersOf(std::string_view(part.text).substr(part.text.rfind('\n') + 1));
  } else {
    FColumn += CharactersOf(part.text);
  }
}

long TUtf8ToSjisStream::CharactersOf(std::string_view text) const {
  return FToEuc ? EucCharacters(text) : Characters(text);
}

// ---- TLineEndStream ------------------------------------------------------------

bool TLineEndStream::Changes() const {
  return FKind != leNone && FKind != FTarget &&
         (FTarget == leCrLf || FTarget == leCr || FTarget == leLf);
}

std::size_t TLineEndStream::Put(std::string_view text, bool last, std::string &out) {
  std::size_t from = 0;
  if (FKind == -1) {
    const std::size_t first = std::min(text.find('\r'), text.find('\n'));
    if (first == std::string_view::npos) {
      out += text;
      return text.size();
    }
    if (text[first] == '\r' && first + 1 == text.size() && !last) {
      out += text.substr(0, first); // the byte after the CR tells its kind
      return first;
    }
    const bool crLf = text[first] == '\r' && first + 1 < text.size() && text[first + 1] == '\n';
    FKind = text[first] == '\n' ? leLf : crLf ? leCrLf : leCr;
    out += text.substr(0, first);
    from = first;
  }
  std::size_t end = text.size();
  if (FKind == leCrLf && !last && end > from && text[end - 1] == '\r') --end; // a CR LF may go on
  if (Changes())
    Replace(text.substr(from, end - from), out);
  else
    out += text.substr(from, end - from);
  return end;
}

// The pieces cut after any byte but a CR change alone.
void TLineEndStream::Replace(std::string_view text, std::string &out) const {
  ConvertInPieces(
      text, FLayout, out, [](Byte b) { return b != '\r'; },
      [this](std::string_view s) { return ChangeLineEndsFrom(s, FKind, FTarget); });
}
