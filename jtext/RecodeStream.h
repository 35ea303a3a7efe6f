// The conversions of a text that comes in pieces (a file read piece by piece
// and written out as it goes): each stream gives exactly the bytes that the
// whole-text function gives for all the pieces at once, however the text was
// cut, and keeps only a few bytes between pieces.
//
// Put converts the start of the bytes given up to the last step of the
// conversion that they complete (a step: the bytes that become one
// character), with the whole-text function, and says how far it got; the
// caller gives the rest again, followed by the next bytes. A JIS stream
// carries the shift state across the cut, the UTF-8 decoder the place in the
// text. The bytes converted at once are shared out over several threads
// where the conversion starts afresh after a line feed (as EucToSjisInPieces
// does).
#pragma once

#include "jtext/UdcTable.h"
#include "jtext/Utf8Text.h"
#include "jtext/jconvert.h"

#include <cstddef>
#include <string>
#include <string_view>

// How the bytes a stream converts at once are shared out.
struct TPieceLayout {
  unsigned threads = 0;                          // 0: as many as the size is worth
  std::size_t pieceBytes = std::size_t{1} << 20; // a thread's share, at least
};

// RecodeTextFrom(text, source, target) in pieces.
class TRecodeStream {
public:
  TRecodeStream(int source, int target, TPieceLayout layout = {});
  // Converts the start of `text` that its bytes complete (all of it when
  // `last`: the text ends there), appending to `out`; returns its length.
  std::size_t Put(std::string_view text, bool last, std::string &out);
  // EUC-JP to Shift-JIS: the three-byte (JIS X 0212) characters that CP932
  // lacks take codes of `table` (in the order they first appear) instead of
  // becoming 〓; without a table they are counted in ThreeByteLost.
  // ThreeByte counts the three-byte characters converted.
  void CountThreeByte(TUdcTable *table) {
    FCounts = true;
    FTable = table;
  }
  long ThreeByte() const { return FThreeByte; }
  long ThreeByteLost() const { return FThreeByteLost; }

private:
  enum class Kind { Same, EucToSjis, SjisToEuc, ToJis, FromJis };
  std::size_t ConvertToJis(std::string_view text, bool last, std::string &out);
  std::size_t ConvertFromJis(std::string_view text, bool last, std::string &out);

  int FSource, FTarget;
  Kind FKind;
  TPieceLayout FLayout;
  bool FTwoByte = false; // the JIS shift state where the text was cut
  bool FCounts = false;
  TUdcTable *FTable = nullptr;
  long FThreeByte = 0;
  long FThreeByteLost = 0;
};

// The UTF-8 text of a CP932 (Shift-JIS) text as DocumentToUtf8 with no
// remembered forms and no byte-order mark writes it, in pieces.
class TSjisToUtf8Stream {
public:
  explicit TSjisToUtf8Stream(TPieceLayout layout = {}) : FLayout(layout) {}
  std::size_t Put(std::string_view text, bool last, std::string &out) const;
  // The codes of `table` are written as the text they stand for.
  void WithTable(const TUdcTable *table) { FTable = table; }

private:
  TPieceLayout FLayout;
  const TUdcTable *FTable = nullptr;
};

// The CP932 text of a UTF-8 text as Utf8ToCp932 makes it (the byte-order mark
// at the start left out, both forms of a pair kept), in pieces, with the
// count of the characters written as the placeholder and the place of the
// first.
class TUtf8ToSjisStream {
public:
  explicit TUtf8ToSjisStream(TPieceLayout layout = {}) : FLayout(layout) {}
  std::size_t Put(std::string_view text, bool last, std::string &out);
  // Writes EUC-JP instead (Utf8ToEucJp): the characters CP932 lacks that
  // EUC-JP holds as three-byte JIS X 0212 characters are kept.
  void ToEucJp() { FToEuc = true; }
  long Lost() const { return FLost; }
  TTextPlace FirstLost() const { return FFirstLost; }

private:
  void Convert(std::string_view text, std::string &out);
  void Count(const TUtf8Decoded &part, std::string_view input);
  long CharactersOf(std::string_view text) const;
  TPieceLayout FLayout;
  bool FToEuc = false;
  bool FAtStart = true;
  long FLost = 0;
  TTextPlace FFirstLost;
  long FLine = 1; // where the next byte stands, while no character was lost
  long FColumn = 1;
};

// The EUC-JP text of a UTF-8 text: SjisToEuc of Utf8ToCp932, except that
// the characters CP932 lacks which glibc's EUC-JP-MS writes as three-byte
// (JIS X 0212) characters are written as those bytes; what EUC-JP cannot
// hold is counted as lost. The place of the first lost character counts in
// characters, as Utf8ToCp932 counts it. A byte-order mark is left out only
// at the text's start (`atStart`: `utf8` is not a later part of a text).
TUtf8Decoded Utf8ToEucJp(std::string_view utf8, bool atStart = true);

// ChangeLineEnds(text, target) in pieces: the kind of line break replaced is
// that of the text's first one.
class TLineEndStream {
public:
  explicit TLineEndStream(int target, TPieceLayout layout = {})
      : FTarget(target), FLayout(layout) {}
  std::size_t Put(std::string_view text, bool last, std::string &out);
  // Whether the pieces still to come can pass unchanged: the text's kind of
  // line break is known and is the target.
  bool PassesUnchanged() const { return FKind != -1 && !Changes(); }

private:
  bool Changes() const;
  void Replace(std::string_view text, std::string &out) const;
  int FTarget;
  TPieceLayout FLayout;
  int FKind = -1; // -1 until the first line break is seen
};
