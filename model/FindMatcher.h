// TFindMatcher: how the document window answers the editor's search windows
// (MainEditFind): plain text compared exactly, plain text with ASCII letters
// folded, or a regular expression through the program's own engine.
//
// A window is a piece of the document in the editor's row format: it starts
// on a character boundary, its line ends are CR LF, and when it reaches the
// end of the text it ends with the end-of-text marker NUL NUL. The editor
// names where a match may start: at or after `from` (the bytes before it are
// context, so that "^" knows whether it stands at a line head) and before
// `limit` (the end of the window's first line; a match further on is found
// when its own line starts a window).
//
// Every match found starts and ends on a character boundary: never on the
// trail byte of a double-byte character, never between the CR and the LF of
// a line end, and never inside or past the end-of-text marker.
#pragma once

#include "regex/bmRExp.h"

#include <string>
#include <string_view>
#include <vector>

// The find dialog's options.
struct TFindOptions {
  bool RegExp = false;     // 正規表現で検索
  bool MatchCase = false;  // 大/小文字の区別
  bool SingleByte = false; // the editor's SingleByteMode: every byte is a character
  bool operator==(const TFindOptions &) const = default;
};

// A match: 0-based byte position in the window and byte length; Pos -1 when
// there is none. A regular expression may match with length 0.
struct TFindMatch {
  int Pos = -1;
  int Len = 0;
  bool Found() const { return Pos >= 0; }
};

class TFindMatcher {
public:
  TFindMatcher();

  // Takes a new search text and options. A regular expression is compiled
  // here, so a pattern error ("need right parenthesis", "pattern too
  // complex", ...) raises EbmREToken now, with the engine's message as its
  // what(); the matcher then holds no search text and matches nothing.
  void Prepare(const std::string &findchr, const TFindOptions &options);
  const std::string &Text() const { return FText; }
  const TFindOptions &Options() const { return FOptions; }

  // The first match in `window` that starts in [from, limit); `from` is a
  // character boundary, like the window's start. An empty search text
  // matches nothing.
  TFindMatch Find(std::string_view window, int from, int limit);
  // Where in `bytes` (text as a window holds it) the first match lying
  // wholly within them may start, judged by the search text's bytes (folded
  // where the case does not count) without the checks of character
  // boundaries: no match starts before the offset returned; bytes.size()
  // when none lies there, 0 when the matcher cannot tell (a regular
  // expression).
  std::size_t Ahead(std::string_view bytes) const;

private:
  TFindMatch FindPlain(std::string_view window, int end, int from, int limit) const;
  bool BytesEqualAt(const unsigned char *at) const;
  TFindMatch FindRegExp(std::string_view window, int end, int from, int limit);
  bool TrailLettersEqual(const unsigned char *at) const;
  void ChooseAnchor();

  std::string FText;
  TFindOptions FOptions;
  bool FReady = false;
  // Plain search: the text with ASCII letters folded when the case does not
  // count; the anchor, the byte of the text that candidates are looked for
  // with memchr (a rare-looking byte; a letter folded is looked for in both
  // cases); and the positions of the text's trail bytes that are ASCII
  // letters: those compare exactly, since a trail byte is half of a
  // double-byte character and not a letter.
  std::string FFolded;
  int FAnchor = 0;
  unsigned char FAnchorBytes[2] = {};
  bool FAnchorBoth = false;
  std::vector<int> FExactAt;
  TbmRExp FRExp;
};

// The message of a search text that cannot be searched with the options (a
// regular expression with a pattern error), or "" when it can.
std::string FindPatternError(const std::string &findchr, const TFindOptions &options);

// The window's searchable length: without a final end-of-text marker.
int FindSearchableEnd(std::string_view window);
