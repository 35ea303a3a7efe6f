#include "regex/bmRExp.h"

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

SharedObjects &Shared() {
  static SharedObjects shared;
  return shared;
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

TbmRETokens &TbmRExp::TranslateTokens(TbmRETokens &scanned) {
  if (!FIgnoreCase) return scanned;
  SharedObjects &s = Shared();
  s.IgnoreCase.Translate(scanned, s.Translated);
  return s.Translated;
}

TbmREDFATable &TbmRExp::Compile() {
  if (FCompiled) return FAutomaton;
  SharedObjects &s = Shared();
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
  list.Standardize(s.Ranges);
  s.Tree.Build(list, s.Ranges);
  FAutomaton.Build(s.Tree, s.Ranges);
  s.Scanned.FreeAll();
  s.Translated.FreeAll();
  s.Ranges.Clear();
  s.Tree.Clear();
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
  TbmRExp &rexp = bmreSharedRExp();
  TbmCharCode kind = bmccDefaultCharCode();
  rexp.SetCharCode(kind);
  rexp.SetPattern(pattern);
  rexp.SetOption(0, true);
  rexp.SetOption(1, ignoreCase);
  TbmREDFATable &automaton = rexp.Compile();
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("bmreFind: text too long");
  int length = static_cast<int>(text.size());
  int pos = -1;
  bmreMatchDFA(text.data() ? text.data() : "", length, 0, pos, matchLen, automaton,
               *bmreScanReader(kind), *bmreMatchReader(kind));
  matchPos = pos + 1;
  return pos >= 0;
}
