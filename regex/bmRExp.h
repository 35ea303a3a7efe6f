// bmRExp: the regular-expression object and bmreFind, the one search entry
// point of the program (the find dialog calls it once per line).
#pragma once

#include "regex/bmREKit.h"

#include <string>

class TbmRExpABC {
public:
  virtual ~TbmRExpABC() = default;
  virtual TbmCharCode GetCharCode() const = 0;
  virtual TbmREDFATable &Compile() = 0;
};

// Holds a pattern, its options and its kind, and compiles on demand: the
// automaton is kept until one of them changes.
class TbmRExp : public TbmRExpABC {
public:
  TbmRExp();

  TbmCharCode GetCharCode() const override { return FCharCode; }
  // Raises EbmREToken for a pattern error, std::runtime_error for a kind
  // without a reader; compiled stays false then.
  TbmREDFATable &Compile() override;
  virtual void SetCharCode(int kind);
  // The scanned list itself, or with ignore case the translated list.
  virtual TbmRETokens &TranslateTokens(TbmRETokens &scanned);
  virtual void SetPattern(const std::string &pattern);
  // Index 0: regular expression (false: every character literal); index 1:
  // ignore case of ASCII letters outside classes. Other indexes are ignored.
  virtual void SetOption(int index, bool value);

  const std::string &Pattern() const { return FPattern; }
  bool Compiled() const { return FCompiled; }
  bool Option(int index) const { return index == 0 ? FRegExp : index == 1 && FIgnoreCase; }
  // How many times the automaton has been built (for tests of the cache).
  int Compilations() const { return FCompilations; }

private:
  TbmCharCode FCharCode;
  std::string FPattern;
  TbmREDFATable FAutomaton;
  bool FCompiled = false;
  bool FRegExp = true;
  bool FIgnoreCase = false;
  int FCompilations = 0;
};

// The process-wide regular-expression object that bmreFind uses.
TbmRExp &bmreSharedRExp();
// The scan and match readers of the process for a kind (nullptr for JIS).
TbmWchReader *bmreScanReader(int kind);
TbmWchReader *bmreMatchReader(int kind);

// Searches `text` (one line with its line end) for `pattern` in the default
// character code. matchPos: 1-based byte position of the leftmost, longest
// match, 0 when there is none; matchLen: its byte length (may be 0). Pattern
// errors propagate as EbmREToken. Returns whether a match was found.
bool bmreFind(const std::string &pattern, bool ignoreCase, std::string_view text, int &matchPos,
              int &matchLen);
