// jconvert: detection and conversion of the Japanese character codes (JIS,
// EUC-JP, Shift-JIS) and of line breaks, and the byte-kind test of Shift-JIS
// strings. (The row terminators of the line store are the line store's own:
// editor/Sonstrings.h.)
//
// Every function is a pure function over byte strings. Positions are 0-based
// offsets. TJCodeScan detects the character code of a text that comes in
// pieces.
// Wherever a rule looks at the byte one past the end of its input it sees
// 0x00; no function ever reads further than that.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class TUdcTable;

// Character-code numbers: the result of DetectJCode and the source and target
// arguments of the converters.
enum : int {
  jcAscii = 0,     // nothing decided: only 7-bit bytes, or no byte that tells
  jcBinary = 1,    // a byte below 0x08 or the byte 0xFF was seen
  jcJisNew = 2,    // JIS; ESC $ B was seen
  jcJisOld = 3,    // JIS; ESC $ @ was seen
  jcEuc = 4,       // EUC-JP
  jcSjis = 5,      // Shift-JIS
  jcEucOrSjis = 6, // valid as EUC-JP and as Shift-JIS; undecided
  // UTF-8 (jtext/Utf8Text.h decides them, before the rules above).
  jcUtf8 = 7,    // well-formed UTF-8 with a multi-byte character
  jcUtf8Bom = 8, // starts with the UTF-8 byte-order mark
};

// Line-break numbers: the result of DetectLineEnd, the target of
// ChangeLineEnds.
enum : int {
  leNone = 0, // no line break found
  leCrLf = 1,
  leCr = 2,
  leLf = 3,
};

// Byte kinds: the result of ByteKindAt.
enum : int {
  bkSingle = 0,
  bkLead = 1,
  bkTrail = 2,
};

// The names of the numbers above ("jcEuc", "leLf"); "?" for a number out of
// range.
const char *JCodeName(int code);
const char *LineEndName(int lineEnd);

// Two bytes of a double-byte character (JIS X 0208 row and cell, or a
// Shift-JIS lead and trail byte).
struct BytePair {
  unsigned char first = 0;
  unsigned char second = 0;
  friend bool operator==(const BytePair &, const BytePair &) = default;
};

// Which character code `text` is in: jcAscii ... jcEucOrSjis.
int DetectJCode(std::string_view text);

// DetectJCode of a text that comes in pieces (a file read piece by piece):
// Feed judges the start of the bytes given that it can and says how far it
// got; the caller gives the rest again, followed by the next bytes, the last
// time with `last` set. Result then is what DetectJCode of the whole text
// gives, however it was cut.
class TJCodeScan {
public:
  std::size_t Feed(std::string_view text, bool last);
  int Result() const { return FResult; }
  // True once no byte to come can change the result (binary, JIS, EUC-JP or
  // Shift-JIS found): the rest of the text need not be read.
  bool Decided() const { return FResult != jcAscii && FResult != jcEucOrSjis; }

private:
  static constexpr std::size_t kPrescanBytes = 512;
  std::size_t Scan(std::string_view text, bool last);

  bool FPrescanned = false;
  bool FInRun = false; // inside a run that does not tell EUC-JP from Shift-JIS yet
  int FResult = jcAscii;
};

// Converts `text` to `target`; the source code is found with DetectJCode.
std::string RecodeText(std::string_view text, int target);
// Converts `text` from `source` to `target` (jcJisNew, jcEuc or jcSjis as
// target). A source below jcJisNew, jcEucOrSjis, a source equal to the target
// or an unsupported pair returns the text unchanged.
std::string RecodeTextFrom(std::string_view text, int source, int target);

std::string JisToEuc(std::string_view text);
std::string JisToSjis(std::string_view text);
std::string EucToSjis(std::string_view text);
std::string SjisToEuc(std::string_view text);
// SjisToEuc of document text with its table of characters beyond Shift-JIS:
// each table code is written as glibc's EUC-JP-MS writes its text, or as 〓
// where it has none, counted in `unwritable`.
std::string DocumentToEuc(std::string_view text, const TUdcTable &table, long *unwritable);
std::string EucToJis(std::string_view text);
std::string SjisToJis(std::string_view text);

// JIS X 0208 row and cell to Shift-JIS, and back (results modulo 256).
BytePair JisPairToSjis(unsigned char j1, unsigned char j2);
BytePair SjisPairToJis(unsigned char s1, unsigned char s2);

// The JIS bytes of the half-width katakana at `p`, with a voiced-sound mark
// right after it merged (ｶﾞ gives ガ). The EUC variant expects the 0x8E prefix
// at `p`, the kana after it, and a mark written with its own prefix; the
// Shift-JIS variant expects the kana byte at `p`. On return `p` is the offset
// after the kana and its merged mark. A byte there that is no half-width
// katakana (0xA1-0xDF; after a stray 0x8E in EUC-JP text) gives 〓 (JIS 0x22
// 0x2E) and is passed over like a kana.
BytePair HalfKanaToJisEuc(std::string_view text, std::size_t &p);
BytePair HalfKanaToJisSjis(std::string_view text, std::size_t &p);

// Text from outside (a file read for insertion, the clipboard, the input
// method) in the program's own line breaks: every CR LF, lone CR and lone LF
// becomes CR LF, and NUL bytes (which would end a row) are dropped.
std::string ToCrLfLineBreaks(std::string_view text);

// The line break of `text`, judged by its first one: leNone ... leLf.
int DetectLineEnd(std::string_view text);
// Replaces every line break of the kind DetectLineEnd finds by `target`
// (leCrLf, leCr or leLf); breaks of other kinds stay as they are.
std::string ChangeLineEnds(std::string_view text, int target);
// The same with the kind to replace given: a text written piece by piece
// keeps the kind its first line break decided.
std::string ChangeLineEndsFrom(std::string_view text, int source, int target);

// Kind of the byte at offset `p` of a Shift-JIS string: bkSingle, bkLead or
// bkTrail, from the parity of the run of lead bytes before it. p < 0,
// p >= size or singleByteMode give bkSingle.
int ByteKindAt(std::string_view text, std::ptrdiff_t p, bool singleByteMode);
