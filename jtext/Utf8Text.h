// UTF-8 files for a Shift-JIS editor: recognising them, turning them into
// the CP932 text the document edits, and writing that text back as the
// UTF-8 the file held.
//
// CP932 gives some characters two Unicode forms (WAVE DASH U+301C and
// FULLWIDTH TILDE U+FF5E both become 0x8160, YEN SIGN U+00A5 becomes the
// backslash, ...). A TUtf8Pairs remembers which form a file used first for
// each of them. The functions here convert with the pairs alone: characters
// that CP932 cannot hold, and the second form of a pair in a file that uses
// both, become the placeholder 〓 and are counted, with the place of the
// first one. A document keeps every well-formed UTF-8 file byte for byte by
// giving those characters codes of its own table (jtext/Utf8Exact.h).
#pragma once

#include "jtext/jconvert.h"

#include <map>
#include <string>
#include <string_view>

// The UTF-8 code of `text`: jcUtf8Bom when it starts with the byte-order mark
// EF BB BF; jcUtf8 when the whole text is well-formed UTF-8 (no overlong
// form, no surrogate, nothing above U+10FFFF) and holds at least one
// multi-byte character; otherwise jcAscii, meaning "not UTF-8".
int DetectUtf8(std::string_view text);
// The character code of a file's text: DetectUtf8 when it says UTF-8,
// otherwise DetectJCode.
int DetectTextCode(std::string_view text);

// Whether a piece of text is well-formed UTF-8, and whether it holds a
// multi-byte character. Pieces that each end after an ASCII byte (lines with
// their line break) may be checked one by one: a text is UTF-8 when every
// piece is well-formed and one of them holds a multi-byte character.
struct TUtf8Check {
  bool wellFormed = true;
  bool multiByte = false;
};
TUtf8Check CheckUtf8(std::string_view piece);

// DetectUtf8 of a text that comes in pieces, fed as TJCodeScan is fed.
class TUtf8Scan {
public:
  std::size_t Feed(std::string_view text, bool last);
  int Result() const;
  // True once the result is known: the byte-order mark, or a byte sequence
  // that is not UTF-8.
  bool Decided() const { return FBom || !FCheck.wellFormed; }
  bool Bom() const { return FBom; }

private:
  bool FStarted = false;
  bool FBom = false;
  TUtf8Check FCheck;
};

// DetectTextCode of a text that comes in pieces, fed as TJCodeScan is fed.
class TTextCodeScan {
public:
  std::size_t Feed(std::string_view text, bool last);
  int Result() const;
  // True once no byte to come can change the result.
  bool Decided() const { return FUtf8.Bom() || (FUtf8.Decided() && FJCode.Decided()); }

private:
  TUtf8Scan FUtf8;
  TJCodeScan FJCode;
  // How many bytes at the start of the next text each scan has had already.
  std::size_t FUtf8Ahead = 0, FJCodeAhead = 0;
};

// For each CP932 code that more than one Unicode character becomes, the one
// a document writes it back as. Codes never chosen are written back as
// iconv converts them (0x8160 as U+FF5E, 0x5C as the backslash).
class TUtf8Pairs {
public:
  char32_t WriteBack(int code) const;
  void Choose(int code, char32_t cp) { FChosen[code] = cp; }
  bool Chosen(int code) const { return FChosen.count(code) != 0; }
  // Every code chosen, with its form.
  const std::map<int, char32_t> &Choices() const { return FChosen; }
  friend bool operator==(const TUtf8Pairs &, const TUtf8Pairs &) = default;

private:
  std::map<int, char32_t> FChosen;
};

// Whether CP932 code `code` stands for more than one Unicode character.
bool IsPairedCode(int code);

// A place in a text: 1-based line and character within the line; 0 for none.
struct TTextPlace {
  long line = 0;
  long column = 0;
  friend bool operator==(const TTextPlace &, const TTextPlace &) = default;
};

// The placeholder of a character that cannot be kept: 〓 (U+3013).
inline constexpr char LostPlaceholder[] = "\x81\xAC";

struct TUtf8Decoded {
  std::string text; // CP932
  bool bom = false;
  TUtf8Pairs pairs;
  long lost = 0;        // characters written as the placeholder
  TTextPlace firstLost; // the first of them
};

// The CP932 text of a UTF-8 text (with or without the byte-order mark, which
// is left out). Each character CP932 cannot hold and each byte that is not
// part of a well-formed character becomes the placeholder. Where a text uses
// both forms of a pair, the form it uses more often (the first seen of
// equally frequent ones) is kept and the others become the placeholder.
TUtf8Decoded Utf8ToDocument(std::string_view utf8);
// As Utf8ToDocument, but both forms of a pair become their CP932 code and
// count as kept: for reading text that is never written back.
TUtf8Decoded Utf8ToCp932(std::string_view utf8);

struct TUtf8Encoded {
  std::string bytes;
  long lost = 0; // bytes that are no CP932 character, written as U+FFFD
};

// The UTF-8 bytes of a CP932 text, with the byte-order mark when `bom`, each
// paired code written as `pairs` says.
TUtf8Encoded DocumentToUtf8(std::string_view sjis, const TUtf8Pairs &pairs, bool bom);
