// Recovery of unsaved work: each document with unsaved changes keeps a
// journal of its edits in the user's state folder, so that a crash, a kill or
// a power cut loses at most the last second of typing.
//
// A journal is a header and then records, each closed by a checksum, so that
// a record torn by a crash ends the replay instead of spoiling it:
//   header  "TVRJ1\n"
//   record  kind (1 byte) | payload length (u32) | payload | FNV-1a of kind and payload (u32)
//   kinds   'N' the document's name and save settings: jcode u8, rcode u8, name bytes
//           'T' the whole text (CR LF line breaks), replacing what came before
//           'I' an insertion: offset u64, then the bytes
//           'D' a deletion: offset u64, count u64
// Integers are little-endian. Offsets count bytes of the text as GetText
// gives it.
#pragma once

#include <cstdint>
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

inline constexpr std::string_view Magic = "TVRJ1\n";

std::string InfoRecord(const TRecoveryInfo &info);
std::string TextRecord(std::string_view text);
// TextRecord of a text too large to copy, built piece by piece: Head, then
// the pieces as they are (each given to Add too), then Tail.
class TTextRecordPieces {
public:
  explicit TTextRecordPieces(uint64_t textBytes) : FBytes(textBytes) {}
  std::string Head() const;
  void Add(std::string_view piece);
  std::string Tail() const;

private:
  uint64_t FBytes;
  uint32_t FSum = 0;
  bool FStarted = false;
};
std::string InsertRecord(uint64_t offset, std::string_view bytes);
std::string DeleteRecord(uint64_t offset, uint64_t count);

} // namespace journal

struct TRecovered {
  TRecoveryInfo info;
  std::string text;
  bool whole = true; // false: the journal ended in a torn or bad record
};

// Replays a journal's bytes; nothing when they are no journal or hold no text.
// An edit outside the text so far counts as a bad record: the replay stops.
std::optional<TRecovered> ReplayJournal(std::string_view bytes);
