#include "model/FindMatcher.h"

#include "plat/CodePage.h"

#include "regex/bmUtils.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

unsigned char FoldAscii(unsigned char b) {
  return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}

bool IsAsciiLetter(unsigned char b) {
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// Whether `pos` is a character boundary of a window whose byte `from` is
// one: not the trail byte of a double-byte character (an odd run of
// lead-range bytes before it, counted back to `from`), not between the CR
// and the LF of a line end. The end of the searchable bytes is one.
bool IsBoundary(const unsigned char *text, int from, int end, int pos, bool singleByte) {
  if (pos <= from || pos >= end) return true;
  if (text[pos - 1] == '\r' && text[pos] == '\n') return false;
  if (singleByte) return true;
  int run = 0;
  for (int i = pos - 1; i >= from && plat::IsSjisLeadByte(text[i]); --i)
    ++run;
  return run % 2 == 0;
}

// The first boundary after `pos`, a boundary: a double-byte character and a
// CR LF are one character each, a lone lead byte at the end is one by itself.
int NextBoundary(const unsigned char *text, int end, int pos, bool singleByte) {
  if (pos + 1 >= end) return pos + 1;
  if (text[pos] == '\r') return pos + (text[pos + 1] == '\n' ? 2 : 1);
  return pos + (!singleByte && plat::IsSjisLeadByte(text[pos]) ? 2 : 1);
}

// The kinds of the bytes of `text` walked from its start: true for a trail
// byte of a double-byte character.
std::vector<bool> TrailBytes(const std::string &text, bool singleByte) {
  std::vector<bool> trail(text.size(), false);
  if (singleByte) return trail;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (bmccIsSjisLeadByte(static_cast<unsigned char>(text[i]))) trail[++i] = true;
  return trail;
}

} // namespace

int FindSearchableEnd(std::string_view window) {
  if (window.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("TFindMatcher: window too long");
  int end = static_cast<int>(window.size());
  if (end >= 2 && window[end - 1] == '\0' && window[end - 2] == '\0') end -= 2;
  return end;
}

TFindMatcher::TFindMatcher() {
  FRExp.SetCharCode(bmccDefaultCharCode());
  FRExp.SetOption(0, true);
}

void TFindMatcher::Prepare(const std::string &findchr, const TFindOptions &options) {
  FReady = false;
  FText.clear();
  FOptions = options;
  if (options.RegExp) {
    FRExp.SetPattern(findchr);
    FRExp.SetOption(1, !options.MatchCase);
    FRExp.Compile(); // a pattern error leaves the matcher empty
  } else {
    FText = findchr;
    FFolded = findchr;
    if (!options.MatchCase)
      std::transform(FFolded.begin(), FFolded.end(), FFolded.begin(), [](char c) {
        return static_cast<char>(FoldAscii(static_cast<unsigned char>(c)));
      });
    const int m = static_cast<int>(FFolded.size());
    ChooseAnchor();
    FExactAt.clear();
    if (!options.MatchCase) {
      std::vector<bool> trail = TrailBytes(findchr, options.SingleByte);
      for (int i = 0; i < m; ++i)
        if (trail[i] && IsAsciiLetter(static_cast<unsigned char>(findchr[i])))
          FExactAt.push_back(i);
    }
  }
  FText = findchr;
  FReady = true;
}

// The places of the anchor byte, each compared whole: a place where the
// bytes differ is passed over here, not left for a window of the engine and
// a call of Find to reject.
std::size_t TFindMatcher::Ahead(std::string_view bytes) const {
  if (!FReady || FText.empty() || FOptions.RegExp) return 0;
  const auto anchor = static_cast<std::size_t>(FAnchor);
  if (bytes.size() < FFolded.size()) return bytes.size();
  const auto *text = reinterpret_cast<const unsigned char *>(bytes.data());
  const std::size_t scanEnd = bytes.size() - FFolded.size() + anchor + 1; // past the last place
  auto next = [&](std::size_t at, unsigned char b) {
    if (at >= scanEnd) return scanEnd;
    const void *hit = std::memchr(text + at, b, scanEnd - at);
    return hit ? static_cast<std::size_t>(static_cast<const unsigned char *>(hit) - text) : scanEnd;
  };
  std::size_t nextA = next(anchor, FAnchorBytes[0]);
  std::size_t nextB = FAnchorBoth ? next(anchor, FAnchorBytes[1]) : scanEnd;
  for (;;) {
    const std::size_t at = std::min(nextA, nextB);
    if (at >= scanEnd) return bytes.size();
    if (BytesEqualAt(text + at - anchor)) return at - anchor;
    if (at == nextA) nextA = next(at + 1, FAnchorBytes[0]);
    if (at == nextB) nextB = next(at + 1, FAnchorBytes[1]);
  }
}

// Whether the search text's bytes stand at `at`, folded where the case does
// not count.
bool TFindMatcher::BytesEqualAt(const unsigned char *at) const {
  const auto *needle = reinterpret_cast<const unsigned char *>(FFolded.data());
  const std::size_t m = FFolded.size();
  const bool fold = !FOptions.MatchCase;
  for (std::size_t i = 0; i < m; ++i)
    if ((fold ? FoldAscii(at[i]) : at[i]) != needle[i]) return false;
  return true;
}

TFindMatch TFindMatcher::Find(std::string_view window, int from, int limit) {
  if (!FReady || FText.empty()) return {};
  const int end = FindSearchableEnd(window);
  from = std::max(from, 0);
  limit = std::min(limit, end + 1); // an empty match may stand at the end
  if (from >= limit) return {};
  return FOptions.RegExp ? FindRegExp(window, end, from, limit)
                         : FindPlain(window, end, from, limit);
}

bool TFindMatcher::TrailLettersEqual(const unsigned char *at) const {
  for (int i : FExactAt)
    if (at[i] != static_cast<unsigned char>(FText[static_cast<std::size_t>(i)])) return false;
  return true;
}

// How common a byte looks in Japanese text, for the choice of the anchor:
// lead bytes of kana and common kanji, spaces and line ends are common.
static int Commonness(unsigned char b, bool letterTwice) {
  if (b == ' ' || b == '\r' || b == '\n' || (b >= 0x81 && b <= 0x83) || (b >= 0x88 && b <= 0x9F))
    return 3;
  if (letterTwice) return 2;
  if (bmccIsSjisLeadByte(b)) return 1;
  return 0;
}

void TFindMatcher::ChooseAnchor() {
  int best = 4;
  for (int i = static_cast<int>(FText.size()) - 1; i >= 0; --i) {
    const auto b = static_cast<unsigned char>(FText[static_cast<std::size_t>(i)]);
    const bool both = !FOptions.MatchCase && IsAsciiLetter(b);
    const int c = Commonness(b, both);
    if (c >= best) continue;
    best = c;
    FAnchor = i;
    FAnchorBoth = both;
    FAnchorBytes[0] = both ? FoldAscii(b) : b;
    FAnchorBytes[1] = both ? static_cast<unsigned char>(FoldAscii(b) - 'A' + 'a') : b;
  }
}

// Candidates are the places of the anchor byte (memchr, in both cases for a
// folded letter); each is compared whole, folded where the case does not
// count, and kept only on character boundaries with its trail letters exact.
TFindMatch TFindMatcher::FindPlain(std::string_view window, int end, int from, int limit) const {
  const auto *text = reinterpret_cast<const unsigned char *>(window.data());
  const int m = static_cast<int>(FFolded.size());
  const int lastStart = std::min(limit - 1, end - m);
  if (lastStart < from) return {};
  const int scanEnd = lastStart + FAnchor + 1; // one past the last anchor place
  const bool single = FOptions.SingleByte;
  // The next place of each anchor byte at or after `at`, or scanEnd.
  auto next = [&](int at, unsigned char b) {
    const void *hit = std::memchr(text + at, b, static_cast<std::size_t>(scanEnd - at));
    return hit ? static_cast<int>(static_cast<const unsigned char *>(hit) - text) : scanEnd;
  };
  int nextA = next(from + FAnchor, FAnchorBytes[0]);
  int nextB = FAnchorBoth ? next(from + FAnchor, FAnchorBytes[1]) : scanEnd;
  while (true) {
    const int at = std::min(nextA, nextB);
    if (at >= scanEnd) return {};
    const int p = at - FAnchor;
    if (BytesEqualAt(text + p) && IsBoundary(text, from, end, p, single) &&
        IsBoundary(text, from, end, p + m, single) && TrailLettersEqual(text + p))
      return {p, m};
    if (at == nextA) nextA = at + 1 < scanEnd ? next(at + 1, FAnchorBytes[0]) : scanEnd;
    if (at == nextB) nextB = at + 1 < scanEnd ? next(at + 1, FAnchorBytes[1]) : scanEnd;
  }
}

// The engine's leftmost-longest match from `from`; a match that starts or
// ends between the CR and the LF of a line end (a pattern such as \n) would
// split the line end, so the search goes on from the next character.
TFindMatch TFindMatcher::FindRegExp(std::string_view window, int end, int from, int limit) {
  TbmREDFATable &automaton = FRExp.Compile();
  const TbmCharCode kind = FRExp.GetCharCode();
  const auto *text = reinterpret_cast<const unsigned char *>(window.data());
  const bool single = FOptions.SingleByte;
  for (int s = from; s < limit;) {
    int pos = -1, len = 0;
    bmreMatchDFA(window.data() ? window.data() : "", end, s, pos, len, automaton,
                 *bmreScanReader(kind), *bmreMatchReader(kind));
    if (pos < 0 || pos >= limit) return {};
    // The engine's matches start and end on whole characters from `s`; only
    // a line end can be split.
    if (IsBoundary(text, s, end, pos, single) && IsBoundary(text, pos, end, pos + len, single))
      return {pos, len};
    s = NextBoundary(text, end, pos, single);
  }
  return {};
}

std::string FindPatternError(const std::string &findchr, const TFindOptions &options) {
  if (!options.RegExp) return "";
  try {
    TFindMatcher probe;
    probe.Prepare(findchr, options);
  } catch (const EbmREToken &e) {
    return e.what();
  }
  return "";
}
