// The pattern scanner, the token lists, the interval partition and the
// ignore-case translator.
#include "regex/bmREKit.h"

#include <algorithm>

namespace {

// Entries are looked up by position, so their order must follow the numeric values of the token
// kinds. A new kind needs its text at the matching place.
const char *const kTokenNames[] = {
    "character",
    "character class",
    "union",
    "left parenthesis",
    "right parenthesis",
    "asterisk",
    "plus",
    "question mark",
    "left bracket",
    "negate left bracket",
    "right bracket",
    "dot",
    "line head",
    "line tail",
    "end",
    "logical or",
    "logical and",
    "logical not",
    "logical left parenthis",
    "logical right parenthis",
    "need right bracket \"]\" ",
    "invalid character class",
    "invalid escape sequence",
    "invalid character",
    "need right parenthesis",
    "need normal char or left parenthesis",
    "pattern too complex",
};

constexpr std::int32_t kMaxCode = 0xFFFF;

} // namespace

// A kind outside the table yields an empty string, so an exception message can be built from
// whatever number a token carries.
const char *bmRETokenName(int kind) {
  constexpr int n = sizeof kTokenNames / sizeof kTokenNames[0];
  return kind >= 0 && kind < n ? kTokenNames[kind] : "";
}

EbmREToken::EbmREToken(const TbmREToken &token)
    : std::runtime_error(bmRETokenName(token.Kind)), Kind(token.Kind), Lo(token.Lo), Hi(token.Hi),
      Start(token.Start), End(token.End) {}

// ------------------------------------------------------------------ scanner

TbmREScanner::TbmREScanner(int kind) : FReader(bmccCreateReader(kind)) {
  if (!FReader) throw std::runtime_error("TbmREScanner.SetCharCode: can't create reader");
  FCharCode = static_cast<TbmCharCode>(kind);
}

// Asking for the current kind returns early and keeps the read position. The new reader is created
// before the old one is replaced, so a failure leaves the scanner as it was.
void TbmREScanner::SetCharCode(int kind) {
  if (kind == FCharCode) return;
  auto reader = bmccCreateReader(kind);
  if (!reader) throw std::runtime_error("TbmREScanner.SetCharCode: can't create reader");
  FReader = std::move(reader);
  FCharCode = static_cast<TbmCharCode>(kind);
  Reset();
}

void TbmREScanner::Reset() {
  FReader->Rewind();
  // The class state has to go back together with the position, or the first character would be
  // scanned as a class element.
  FClassCount = 0;
}

void TbmREScanner::SetPattern(const std::string &pattern) {
  FReader->SetText(pattern);
  FClassCount = 0;
}

int TbmREScanner::ReadEscapeOrRaise(TbmREToken &t) {
  int c = FReader->ReadEscape();
  if (c == -1) {
    // End moves past what the failed escape consumed, so the exception spans the sequence from the
    // token's Start.
    t.Kind = bmtkInvalidEscape;
    t.End = FReader->GetBytePos();
    throw EbmREToken(t);
  }
  return c;
}

void TbmREScanner::NextToken(TbmREToken &t) {
  t.Start = FReader->GetBytePos();
  int c = FReader->ReadChar();
  t.Lo = t.Hi = c;
  t.End = FReader->GetBytePos();
  t.Kind = bmtkCharacter;
  // This test comes before the one for the end of the pattern, so an unclosed class raises an
  // error instead of yielding an ordinary end token.
  if (FClassCount > 0) {
    ScanClassElement(t, c);
    return;
  }
  if (c == -1) {
    t.Kind = bmtkEnd;
    return;
  }
  // With RegExp off, operators such as '(' or '*' stay plain characters and no class can open.
  if (!RegExp) return;
  switch (c) {
  case '\\':
    c = ReadEscapeOrRaise(t);
    t.Lo = t.Hi = c;
    t.End = FReader->GetBytePos();
    break;
  case '$':
    t.Kind = bmtkLineTail;
    break;
  case '(':
    t.Kind = bmtkLeftParen;
    break;
  case ')':
    t.Kind = bmtkRightParen;
    break;
  case '*':
    t.Kind = bmtkAsterisk;
    break;
  case '+':
    t.Kind = bmtkPlus;
    break;
  case '.':
    t.Kind = bmtkDot;
    break;
  case '?':
    t.Kind = bmtkQuestion;
    break;
  case '^':
    t.Kind = bmtkLineHead;
    break;
  case '|':
    t.Kind = bmtkUnion;
    break;
  case '[':
    FClassCount = 1;
    // Only '^' directly after the bracket negates. Another character is put back, so that the next
    // call scans it as the first element.
    if (FReader->ReadChar() == '^') {
      t.Kind = bmtkNegLeftBracket;
      t.End = FReader->GetBytePos();
    } else {
      t.Kind = bmtkLeftBracket;
      FReader->UnreadChar();
    }
    break;
  default:
    break;
  }
}

void TbmREScanner::ScanClassElement(TbmREToken &t, int c) {
  // The count is 1 after the opening bracket and 2 at the first element, so a ']' in first place
  // is an ordinary character: "[]a]" holds ']' and 'a', and the second ']' closes it.
  ++FClassCount;
  if (c == -1) {
    t.Kind = bmtkNeedRightBracket;
    throw EbmREToken(t);
  }
  if (c == ']' && FClassCount > 2) {
    t.Kind = bmtkRightBracket;
    FClassCount = 0;
    return;
  }
  // Decoding comes after the test for ']', so an escaped bracket is an element and does not close
  // the class.
  if (c == '\\') c = ReadEscapeOrRaise(t);
  int d = FReader->ReadChar();
  if (d == '-') {
    int e = FReader->ReadChar();
    // A minus before the closing bracket is literal. For "[a-]" both looked-ahead characters go
    // back, 'a' is returned alone, and the next call returns '-'.
    if (e == ']' || e == -1) {
      FReader->UnreadChar();
      FReader->UnreadChar();
    } else {
      if (e == '\\') e = ReadEscapeOrRaise(t);
      t.Kind = bmtkCharClass;
      t.Lo = c;
      t.Hi = e;
      t.End = FReader->GetBytePos();
      // Equal ends are accepted, but "[z-a]" (122 > 97) raises. Lo, Hi and End are already set, so
      // the exception carries the whole range.
      if (c > e) {
        t.Kind = bmtkInvalidCharClass;
        throw EbmREToken(t);
      }
      return;
    }
  } else {
    FReader->UnreadChar();
  }
  t.Kind = bmtkCharacter;
  t.Lo = t.Hi = c;
  t.End = FReader->GetBytePos();
}

// ------------------------------------------------------------------- tokens

void TbmRETokens::Scan(TbmREScanner &scanner) {
  FreeAll();
  do {
    // The end token counts towards the limit too. The error reuses the offsets of the last token
    // that fitted, which shows how far the scan came.
    if (Count() >= kbmREMaxTokens) {
      TbmREToken t = Items.back();
      t.Kind = bmtkTooComplex;
      throw EbmREToken(t);
    }
    Items.emplace_back();
    scanner.NextToken(Items.back());
  } while (Items.back().Kind != bmtkEnd);
}

// Rewrites negated classes in place and gathers every interval the tokens use, so that the
// partition is cut at the ends of each one.
void TbmRETokens::Standardize(TbmREWchRanges &ranges) {
  ranges.Clear();
  if (Items.empty()) throw std::runtime_error("TbmRETokens.Standardize Internal Error(1)");
  std::vector<TbmREToken> in;
  // The old list moves into `in`, and Items is rebuilt from it token by token.
  in.swap(Items);
  std::vector<TbmREWchRange> used;
  std::size_t i = 0;
  while (i < in.size()) {
    TbmREToken t = in[i++];
    switch (t.Kind) {
    case bmtkCharacter:
    case bmtkCharClass:
      used.push_back({t.Lo, t.Hi});
      break;
    case bmtkDot:
      used.insert(used.end(), {{0, 9}, {11, 12}, {14, kMaxCode}});
      break;
    case bmtkLineHead:
      // The anchor's own character gets a one-code interval here, as '$' does below, so the
      // partition keeps it apart from its neighbours.
      used.push_back({0x5E, 0x5E});
      break;
    case bmtkLineTail:
      used.push_back({0x24, 0x24});
      break;
    default:
      break;
    }
    if (t.Kind != bmtkNegLeftBracket) {
      Items.push_back(t);
      continue;
    }
    // A negated class becomes the positive class of its complement, which
    // never holds a line feed or a carriage return.
    t.Kind = bmtkLeftBracket;
    Items.push_back(t);
    if (i >= in.size()) throw std::runtime_error("TbmRETokens.Standardize Internal Error(2)");
    TbmREWchRanges excluded;
    std::vector<TbmREWchRange> elements{{10, 10}, {13, 13}};
    std::int32_t firstStart = in[i].Start;
    while (i < in.size() && in[i].Kind != bmtkRightBracket) {
      if (in[i].Kind == bmtkEnd) break;
      elements.push_back({in[i].Lo, in[i].Hi});
      ++i;
    }
    if (i >= in.size() || in[i].Kind != bmtkRightBracket)
      throw std::runtime_error("TbmRETokens.Standardize Internal Error(3)");
    excluded.AddMany(elements);
    // For "[^a]" the elements 10, 13 and 97 leave 0-9, 11-12, 14-96 and 98-65535, which become
    // four class elements.
    excluded.Complement(0, kMaxCode);
    const TbmREToken &close = in[i++];
    for (const TbmREWchRange &r : excluded.Items()) {
      used.push_back(r);
      TbmREToken e;
      e.Kind = r.Lo == r.Hi ? bmtkCharacter : bmtkCharClass;
      e.Lo = r.Lo;
      e.Hi = r.Hi;
      // Generated elements have no text of their own, so each reports the span from the first
      // original element to the closing bracket.
      e.Start = firstStart;
      e.End = close.Start;
      Items.push_back(e);
    }
    Items.push_back(close);
  }
  ranges.AddMany(used);
}

// ---------------------------------------------------------------- partition

void TbmREWchRanges::Add(std::int32_t lo, std::int32_t hi) {
  AddMany({{lo, hi}});
}

// Keeps FItems sorted and disjoint, with every added interval a union of whole items. Adding 5-20
// to 0-9 gives the cuts 0, 5, 10 and 21, hence the items 0-4, 5-9 and 10-20.
void TbmREWchRanges::AddMany(const std::vector<TbmREWchRange> &ranges) {
  if (ranges.empty()) return;
  // The result is the union of everything, cut at every interval's lo and
  // hi + 1: exactly what adding the intervals one by one produces.
  std::vector<TbmREWchRange> all = FItems;
  // Cuts are 64-bit because hi + 1 would overflow for the largest 32-bit value.
  std::vector<std::int64_t> cuts;
  for (const auto &r : ranges)
    if (r.Lo <= r.Hi) all.push_back(r);
  for (const auto &r : all) {
    cuts.push_back(r.Lo);
    cuts.push_back(std::int64_t(r.Hi) + 1);
  }
  std::sort(cuts.begin(), cuts.end());
  // A repeated cut would emit an empty interval whose end lies below its start.
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  std::sort(all.begin(), all.end(),
            [](const TbmREWchRange &a, const TbmREWchRange &b) { return a.Lo < b.Lo; });
  std::vector<TbmREWchRange> out;
  std::size_t c = 0;
  std::size_t i = 0;
  while (i < all.size()) {
    std::int64_t lo = all[i].Lo;
    // Intervals that merely touch join the same stretch, since their shared border is itself a
    // cut: 0-4 and 5-9 form 0-9 and are split again at 5.
    std::int64_t hi = all[i].Hi;
    for (++i; i < all.size() && all[i].Lo <= hi + 1; ++i)
      hi = std::max<std::int64_t>(hi, all[i].Hi);
    // [lo, hi] is one covered stretch; cut it at the breakpoints inside it.
    while (c < cuts.size() && cuts[c] <= lo)
      ++c;
    std::int64_t from = lo;
    for (; c < cuts.size() && cuts[c] <= hi; ++c) {
      out.push_back({static_cast<std::int32_t>(from), static_cast<std::int32_t>(cuts[c] - 1)});
      from = cuts[c];
    }
    out.push_back({static_cast<std::int32_t>(from), static_cast<std::int32_t>(hi)});
  }
  FItems.swap(out);
}

// Relies on the items being sorted and disjoint, and expects them to lie within lo and hi, as
// inner gaps are not clipped. Touching items leave no gap, and an empty set gives the whole range.
void TbmREWchRanges::Complement(std::int32_t lo, std::int32_t hi) {
  std::vector<TbmREWchRange> out;
  if (FItems.empty()) {
    out.push_back({lo, hi});
  } else {
    if (lo < FItems.front().Lo) out.push_back({lo, FItems.front().Lo - 1});
    for (std::size_t i = 1; i < FItems.size(); ++i)
      if (FItems[i - 1].Hi + 1 < FItems[i].Lo)
        out.push_back({FItems[i - 1].Hi + 1, FItems[i].Lo - 1});
    if (FItems.back().Hi < hi) out.push_back({FItems.back().Hi + 1, hi});
  }
  FItems.swap(out);
}

void TbmREWchRanges::AddDot() {
  // These intervals must stay equal to those Standardize collects for a dot token.
  AddMany({{0, 9}, {11, 12}, {14, kMaxCode}});
}

// Gives the index of the first item not ordered before (lo, hi), or Count() if there is none. This
// is no proof of a hit, so a caller wanting an exact interval must compare the item.
int TbmREWchRanges::Find(std::int32_t lo, std::int32_t hi) const {
  auto it = std::lower_bound(FItems.begin(), FItems.end(), TbmREWchRange{lo, hi},
                             [](const TbmREWchRange &a, const TbmREWchRange &b) {
                               return a.Lo != b.Lo ? a.Lo < b.Lo : a.Hi < b.Hi;
                             });
  return static_cast<int>(it - FItems.begin());
}

// -------------------------------------------------------------- translators

void TbmREDicFrame::CopyRange(const TbmRETokens &source, int from, TbmRETokens &destination,
                              int to) {
  for (int i = from; i < to; ++i)
    destination.Add(source[i]);
}

// Splits the source into runs of characters, whole bracket classes and single operators. For
// "ab[c]*" CopyRange gets "ab" and then "[c]", while '*' and the end token are added directly.
void TbmREDicFrame::Translate(TbmRETokens &source, TbmRETokens &destination) {
  destination.FreeAll();
  int n = source.Count();
  int runStart = 0;
  int i = 0;
  while (i < n) {
    std::uint8_t kind = source[i].Kind;
    if (kind == bmtkCharacter) {
      ++i;
      continue;
    }
    if (runStart < i) CopyRange(source, runStart, destination, i);
    if (kind == bmtkLeftBracket || kind == bmtkNegLeftBracket) {
      int j = i + 1;
      while (j < n && source[j].Kind != bmtkRightBracket)
        ++j;
      // Without a closing bracket the class extends to the end of the list.
      int stop = j < n ? j + 1 : n;
      CopyRange(source, i, destination, stop);
      i = stop;
    } else {
      destination.Add(source[i]);
      ++i;
    }
    runStart = i;
  }
  // Flushes a run that reaches the end of the list with no other token after it.
  if (runStart < n) CopyRange(source, runStart, destination, n);
  source.Items.clear(); // the tokens now belong to the destination
}

namespace {

bool IsAsciiLetter(std::int32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Inserted operators keep the letter's offsets, so they still point to its place in the pattern.
TbmREToken OperatorLike(const TbmREToken &t, std::uint8_t kind) {
  TbmREToken op = t;
  op.Kind = kind;
  return op;
}

} // namespace

void TbmREAsciiIgnoreCaseDic::CopyRange(const TbmRETokens &source, int from,
                                        TbmRETokens &destination, int to) {
  if (from >= to) return;
  // The first token decides for the whole range, because Translate passes either pure character
  // runs or a class starting with its bracket. Classes are therefore copied without case variants.
  if (source[from].Kind != bmtkCharacter) {
    TbmREDicFrame::CopyRange(source, from, destination, to);
    return;
  }
  for (int i = from; i < to; ++i) {
    const TbmREToken &t = source[i];
    if (!IsAsciiLetter(t.Lo)) {
      destination.Add(t);
      continue;
    }
    TbmREToken other = t;
    // Upper-case codes lie below 'a' (97): 'A' is 65 and becomes 97, while 'z' is 122 and becomes
    // 90.
    other.Lo = other.Hi = t.Lo < 'a' ? t.Lo + 32 : t.Lo - 32;
    // The parentheses make a following operator apply to both cases: "a*" turns into "(a|A)*",
    // five tokens in place of one letter.
    destination.Add(OperatorLike(t, bmtkLeftParen));
    destination.Add(t);
    destination.Add(OperatorLike(t, bmtkUnion));
    destination.Add(other);
    destination.Add(OperatorLike(t, bmtkRightParen));
  }
}
