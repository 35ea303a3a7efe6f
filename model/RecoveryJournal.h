// Recovery of unsaved work: each document with unsaved changes keeps a
// journal of its edits in the user's state folder, so that a crash, a kill or
// a power cut loses at most the last second of typing.
//
// A journal is a header and then records. Each record begins with the
// journal's own mark and carries a checksum of its kind and length and one of
// its payload, so that the replay tells a damaged record, skips it and finds
// the next good one (a record torn by a crash ends the replay):
//   header  "TVRJ2\n" | mark (8 bytes, random, the journal's own)
//   record  mark (8) | kind (1) | payload length (u64) | head sum (u32)
//           | payload | payload sum (u64)
//   kinds   'N' the document's name and save settings: jcode u8, rcode u8, name bytes
//           'T' a whole text of this many bytes (u64) follows, replacing what came before
//           'P' a piece of that text: offset u64, then the bytes
//           'I' an insertion: offset u64, then the bytes
//           'D' a deletion: offset u64, count u64
//           'C' the document's codes of characters beyond Shift-JIS, replacing
//               those before: u32 n, then n paired forms (code u16, code
//               point u32); u32 n, then n table codes (code u16, length u32,
//               UTF-8 bytes); u32 n, then n reserved codes (u16)
// No payload is longer than MaxPayload (a long insertion is several records),
// so the replay reads a journal of any size through a small window. Integers
// are little-endian; offsets count bytes of the text as GetText gives it.
//
// Journals of the first format are read as well ("TVRJ1\n", then records of
// kind, u32 length, payload and an FNV-1a sum, with 'T' holding the whole
// text); without marks their replay stops at the first bad record.
#pragma once

#include "jtext/UdcTable.h"
#include "jtext/Utf8Text.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct TRecoveryInfo {
  std::string fileName; // native path; empty for a document never saved
  int jcode = 0;        // the save settings' indexes
  int rcode = 0;
  bool operator==(const TRecoveryInfo &) const = default;
};

namespace journal {

inline constexpr std::string_view Magic = "TVRJ2\n";
inline constexpr std::string_view FirstMagic = "TVRJ1\n";
inline constexpr std::size_t MaxPayload = 4u << 20;
// The text pieces and insertions the writer makes are at most this long.
inline constexpr std::size_t PieceBytes = 1u << 20;

// The records of one journal, with its mark.
class TRecords {
public:
  explicit TRecords(std::uint64_t mark) : FMark(mark) {}
  // A new journal's records, with a mark of its own.
  static TRecords Fresh();
  std::uint64_t Mark() const { return FMark; }

  std::string Header() const;
  std::string Info(const TRecoveryInfo &info) const;
  std::string Codes(const TUtf8Pairs &pairs, const TUdcTable &table) const;
  // An insertion as one record per PieceBytes of it.
  std::string Insert(std::uint64_t offset, std::string_view bytes) const;
  std::string Delete(std::uint64_t offset, std::uint64_t count) const;
  // A whole text at once (small texts, tests): Text and its pieces.
  std::string WholeText(std::string_view text) const;
  // A whole text given piece by piece: TextStart(bytes), then each stretch of
  // it through TextPieces, in order.
  std::string TextStart(std::uint64_t bytes) const;
  std::string TextPiece(std::uint64_t offset, std::string_view bytes) const;

  // Any record, for tests that make bad ones.
  std::string Record(char kind, std::string_view payload) const;

private:
  std::uint64_t FMark;
};

// The records of the first format, for tests of reading old journals.
std::string FirstFormatRecord(char kind, std::string_view payload);

} // namespace journal

struct TRecovered {
  TRecoveryInfo info;
  std::string text;
  // Every record was read as it was written.
  bool whole = true;
  // The text stops short of what was journaled: a record that could not be
  // read (damaged or torn) and what came after it are missing.
  bool cut = false;
  // Part of the text could not be checked: a damaged piece of it kept as it
  // was read, or a lost one filled with '?'.
  bool damaged = false;
  // The name record was damaged: the document comes back without a name.
  bool nameLost = false;
  // The record of the codes was damaged: the characters beyond Shift-JIS
  // come back as the codes of the user-defined area they were kept in.
  bool codesLost = false;
  // What the text's codes of characters beyond Shift-JIS stand for, and the
  // form of its paired characters.
  TUtf8Pairs pairs = {};
  TUdcTable table = {};
};

// Where a replay reads the journal's bytes: fills `buffer` with up to `size`
// bytes, 0 at the end. May raise (a read error).
using TJournalSource = std::function<std::size_t(char *buffer, std::size_t size)>;

// Replays a journal of `size` bytes; nothing when it is no journal or holds
// no text.
std::optional<TRecovered> ReplayJournal(const TJournalSource &source, std::uint64_t size);
std::optional<TRecovered> ReplayJournal(std::string_view bytes);
