/*
 * Turns a pattern into an automaton on demand and runs it over one text at a time. Compile passes
 * the pattern through a scanner, an optional case translation, the partition of codes and the
 * position tree, and keeps only the automaton in the object. The stages in between live in one
 * shared set of objects that is reused each time, so one compilation must finish before another
 * begins. The setters merely mark the automaton as stale when a value really changes.
 */
#include "regex/bmRExp.h"

#include "regex/bmRESearch.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace {

// The objects every compilation shares, made once in this order.
struct SharedObjects {
  TbmREScanner Scanner{bmccShiftJIS};
  TbmRETokens Scanned;
  TbmRETokens Translated;
  TbmREWchRanges Ranges;
  TbmRETree Tree;
  TbmRExp Finder;
  TbmREAsciiIgnoreCaseDic IgnoreCase;
  std::array<std::unique_ptr<TbmWchReader>, 5> ScanReaders;
  std::array<std::unique_ptr<TbmWchReader>, 5> MatchReaders;

  SharedObjects() {
    for (int k = 0; k < 5; ++k) {
      ScanReaders[static_cast<std::size_t>(k)] = bmccCreateReader(k);
      MatchReaders[static_cast<std::size_t>(k)] = bmccCreateReader(k);
    }
  }
};

// The longest run of characters that every match contains one after the
// other: characters of the top level of a pattern without a top-level
// alternative, each neither optional nor repeated from zero. Groups and
// classes are atoms that end a run; "x+" belongs to a run and ends it.
std::vector<std::int32_t> RequiredCodes(const TbmRETokens &list) {
  // An alternative at depth 0 means that no single run is common to all matches, so nothing is
  // required. One inside a group does no harm, because groups are skipped below.
  int depth = 0;
  for (const TbmREToken &t : list.Items) {
    if (t.Kind == bmtkLeftParen) ++depth;
    if (t.Kind == bmtkRightParen) --depth;
    if (t.Kind == bmtkUnion && depth == 0) return {};
  }
  std::vector<std::int32_t> best, run;
  auto endRun = [&] {
    if (run.size() > best.size()) best = run;
    run.clear();
  };
  int n = list.Count();
  for (int i = 0; i < n; ++i) {
    const TbmREToken &t = list[i];
    std::uint8_t next = i + 1 < n ? list[i + 1].Kind : std::uint8_t{bmtkEnd};
    // In "ab*cde+f" the b is optional and ends the run "a", then c, d and e are collected and the
    // plus closes "cde"; "f" is shorter, so "cde" is returned. Among runs of equal length the
    // first is kept.
    if (t.Kind == bmtkCharacter) {
      if (next == bmtkAsterisk || next == bmtkQuestion) {
        endRun();
        ++i;
        continue;
      }
      run.push_back(t.Lo);
      if (next == bmtkPlus) endRun();
      continue;
    }
    endRun();
    if (t.Kind == bmtkLeftBracket) {
      // Stops just before the closing bracket, which the next round handles as an ordinary token
      // that ends a run.
      while (i + 1 < n && list[i + 1].Kind != bmtkRightBracket)
        ++i;
    } else if (t.Kind == bmtkLeftParen) {
      for (int d = 1; i + 1 < n && d > 0;) {
        ++i;
        d += list[i].Kind == bmtkLeftParen ? 1 : list[i].Kind == bmtkRightParen ? -1 : 0;
      }
    }
  }
  endRun();
  return best;
}

// Made when the program starts, before any regular-expression object is
// used; nothing in it depends on other static objects.
SharedObjects gShared;

SharedObjects &Shared() {
  return gShared;
}

} // namespace

TbmRExp::TbmRExp() : FCharCode(bmccDefaultCharCode()) {}

void TbmRExp::SetCharCode(int kind) {
  auto k = static_cast<TbmCharCode>(kind);
  if (kind == FCharCode) return;
  FCharCode = k;
  FCompiled = false;
}

void TbmRExp::SetPattern(const std::string &pattern) {
  if (pattern == FPattern) return;
  FPattern = pattern;
  FCompiled = false;
}

void TbmRExp::SetOption(int index, bool value) {
  bool *option = index == 0 ? &FRegExp : index == 1 ? &FIgnoreCase : nullptr;
  if (!option || *option == value) return;
  *option = value;
  FCompiled = false;
}

// The result refers to one of the lists, not to a copy; Compile empties the shared lists once the
// automaton is built.
TbmRETokens &TbmRExp::TranslateTokens(TbmRETokens &scanned) {
  if (!FIgnoreCase) return scanned;
  SharedObjects &s = Shared();
  s.IgnoreCase.Translate(scanned, s.Translated);
  return s.Translated;
}

TbmREDFATable &TbmRExp::Compile() {
  if (FCompiled) return FAutomaton;
  SharedObjects &s = Shared();
  // Checked before the shared objects are touched. No token exists yet, so the error carries a
  // default one.
  if (FPattern.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2)) {
    TbmREToken t;
    t.Kind = bmtkTooComplex;
    throw EbmREToken(t);
  }
  s.Scanner.SetCharCode(GetCharCode());
  s.Scanner.SetPattern(FPattern);
  s.Scanner.RegExp = FRegExp;
  s.Scanned.Scan(s.Scanner);
  TbmRETokens &list = TranslateTokens(s.Scanned);
  // Fills the partition that both the tree and the automaton are built on, so it must precede
  // them.
  list.Standardize(s.Ranges);
  // Taken from the translated list, so that with ignore case the required codes agree with what
  // the automaton accepts.
  std::vector<std::int32_t> required = RequiredCodes(list);
  s.Tree.Build(list, s.Ranges);
  FAutomaton.Build(s.Tree, s.Ranges);
  if (FAutomaton.Plan()) FAutomaton.Plan()->SetRequired(required);
  s.Scanned.FreeAll();
  s.Translated.FreeAll();
  s.Ranges.Clear();
  s.Tree.Clear();
  // Set last, so an exception in any step above leaves the object uncompiled and the next call
  // starts over.
  FCompiled = true;
  ++FCompilations;
  return FAutomaton;
}

TbmRExp &bmreSharedRExp() {
  return Shared().Finder;
}

TbmWchReader *bmreScanReader(int kind) {
  return kind >= 0 && kind < 5 ? Shared().ScanReaders[static_cast<std::size_t>(kind)].get()
                               : nullptr;
}

TbmWchReader *bmreMatchReader(int kind) {
  return kind >= 0 && kind < 5 ? Shared().MatchReaders[static_cast<std::size_t>(kind)].get()
                               : nullptr;
}

bool bmreFind(const std::string &pattern, bool ignoreCase, std::string_view text, int &matchPos,
              int &matchLen) {
  SharedObjects &shared = Shared();
  TbmRExp &rexp = shared.Finder;
  TbmCharCode kind = bmccDefaultCharCode();
  // Setting the same values again for the next text keeps the automaton, so Compile returns at
  // once.
  rexp.SetCharCode(kind);
  rexp.SetPattern(pattern);
  rexp.SetOption(0, true);
  rexp.SetOption(1, ignoreCase);
  TbmREDFATable &automaton = rexp.Compile();
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("bmreFind: text too long");
  int length = static_cast<int>(text.size());
  int pos = -1;
  // A default string_view has a null data pointer, so an empty literal stands in for it.
  bmreMatchDFA(text.data() ? text.data() : "", length, 0, pos, matchLen, automaton,
               *shared.ScanReaders[kind], *shared.MatchReaders[kind]);
  // The matcher counts from 0 and leaves -1 for no match, so adding 1 gives 0 for none and 1 for a
  // match at the first byte.
  matchPos = pos + 1;
  return pos >= 0;
}
