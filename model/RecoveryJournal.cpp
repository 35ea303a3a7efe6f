#include "model/RecoveryJournal.h"

#include "model/GapText.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <utility>

namespace {

constexpr std::size_t HeadSize = 8 + 1 + 8 + 4;
constexpr std::size_t SumSize = 8;
constexpr std::size_t ReadPiece = 4u << 20;

void PutLE(std::string &out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>(v >> (8 * i)));
}

// Reads from the highest byte down, so the bytes 2C 01 00 00 give 0x12C, or 300. The caller must
// have checked that all the bytes lie inside the input.
uint64_t GetLE(std::string_view in, std::size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(in[at + i]);
  return v;
}

// A checksum that reads 8 bytes a step: each step is a bijection of the
// state for a given word and of the word for a given state, so a change in
// any one word always changes the sum. (Words as this machine holds them:
// a journal is read where it was written.)
uint64_t Hash64(uint64_t h, std::string_view bytes) {
  constexpr uint64_t Prime = 0x9E3779B97F4A7C15ull;
  const char *p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    h = (h ^ w) * Prime;
    h ^= h >> 32;
  }
  uint64_t w = static_cast<uint64_t>(n) << 56;
  std::memcpy(&w, p, n);
  h = (h ^ w) * Prime;
  return h ^ (h >> 32);
}

uint64_t HeadSum(uint64_t mark, char kind, uint64_t length) {
  std::string head(1, kind);
  PutLE(head, length, 8);
  return Hash64(mark, head) & 0xffffffffu;
}

uint64_t PayloadSum(uint64_t mark, char kind, std::string_view payload) {
  return Hash64(Hash64(mark, std::string_view(&kind, 1)), payload);
}

// The first format's checksum.
uint32_t Fnv1a(char kind, std::string_view payload) {
  uint32_t h = 2166136261u;
  auto mix = [&](char c) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  };
  mix(kind);
  for (char c : payload)
    mix(c);
  return h;
}

// Whether a record's head for `mark` stands at the start of `v`.
bool HeadAt(std::string_view v, uint64_t mark, char &kind, uint64_t &length) {
  if (v.size() < HeadSize || GetLE(v, 0, 8) != mark) return false;
  kind = v[8];
  length = GetLE(v, 9, 8);
  return length <= journal::MaxPayload && GetLE(v, 17, 4) == HeadSum(mark, kind, length);
}

bool ParseInfo(std::string_view p, TRecoveryInfo &info) {
  if (p.size() < 2) return false;
  info.jcode = static_cast<unsigned char>(p[0]);
  info.rcode = static_cast<unsigned char>(p[1]);
  info.fileName = std::string(p.substr(2));
  return true;
}

// The payload of a 'C' record.
bool ParseCodes(std::string_view p, TUtf8Pairs &pairs, TUdcTable &table) {
  std::size_t at = 0;
  auto take = [&](int bytes, uint64_t &v) {
    if (p.size() - at < static_cast<std::size_t>(bytes)) return false;
    v = GetLE(p, at, bytes);
    at += static_cast<std::size_t>(bytes);
    return true;
  };
  uint64_t n = 0, code = 0, value = 0;
  TUtf8Pairs readPairs;
  TUdcTable readTable;
  if (!take(4, n)) return false;
  for (uint64_t i = 0; i < n; ++i) {
    if (!take(2, code) || !take(4, value)) return false;
    readPairs.Choose(static_cast<int>(code), static_cast<char32_t>(value));
  }
  if (!take(4, n)) return false;
  for (uint64_t i = 0; i < n; ++i) {
    if (!take(2, code) || !take(4, value) || p.size() - at < value) return false;
    if (!readTable.Put(static_cast<int>(code), p.substr(at, static_cast<std::size_t>(value))))
      return false;
    at += static_cast<std::size_t>(value);
  }
  if (!take(4, n)) return false;
  for (uint64_t i = 0; i < n; ++i) {
    if (!take(2, code)) return false;
    readTable.Reserve(static_cast<int>(code));
  }
  if (at != p.size()) return false;
  pairs = std::move(readPairs);
  table = std::move(readTable);
  return true;
}

bool ApplyEdit(char kind, std::string_view p, TGapText &text) {
  if (kind == 'I') return p.size() >= 8 && text.Insert(GetLE(p, 0, 8), p.substr(8));
  return p.size() == 16 && text.Erase(GetLE(p, 0, 8), GetLE(p, 8, 8));
}

// The journal's bytes through a window of a few megabytes: records are read
// where they lie in it, and only a payload larger than it (the first
// format's whole text) is read past it.
class TReadWindow {
public:
  TReadWindow(const TJournalSource &source, uint64_t size) : FSource(source), FSize(size) {}
  // What is left from the cursor on, as far as the journal's size says.
  uint64_t Left() const { return FSize - std::min(FSize, FBase + FAt); }
  // What was read up to the cursor.
  uint64_t Read() const { return FBase + FAt; }
  // At least `n` bytes from the cursor on; false when the journal ends first.
  bool Ensure(std::size_t n) {
    while (FBytes.size() - FAt < n && !FEnded) {
      if (FAt > 0) {
        FBytes.erase(0, FAt);
        FBase += FAt;
        FAt = 0;
      }
      const std::size_t had = FBytes.size();
      // A piece at a time, never much more than the journal holds.
      const uint64_t unread = FSize - std::min(FSize, FBase + had);
      FBytes.resize(had +
                    std::max<std::size_t>(n - had, std::min<uint64_t>(ReadPiece, unread + 1)));
      const std::size_t got = Fill(FBytes.data() + had, FBytes.size() - had);
      FBytes.resize(had + got);
      FEnded = got == 0;
    }
    return FBytes.size() - FAt >= n;
  }
  std::string_view View() const { return std::string_view(FBytes).substr(FAt); }
  void Skip(std::size_t n) { FAt += std::min(n, FBytes.size() - FAt); }
  // Reads `n` bytes from the cursor on into `out`; how many there were.
  std::size_t Take(char *out, std::size_t n) {
    const std::size_t held = std::min(n, FBytes.size() - FAt);
    std::memcpy(out, FBytes.data() + FAt, held);
    FAt += held;
    std::size_t done = held;
    while (done < n && !FEnded) {
      const std::size_t got = FSource(out + done, n - done);
      FEnded = got == 0;
      done += got;
      FBase += got;
    }
    return done;
  }

private:
  std::size_t Fill(char *out, std::size_t n) {
    std::size_t done = 0;
    while (done < n) {
      const std::size_t got = FSource(out + done, n - done);
      if (got == 0) break;
      done += got;
    }
    return done;
  }

  const TJournalSource &FSource;
  uint64_t FSize;      // the journal's size, as far as it is known
  std::string FBytes;  // the window
  uint64_t FBase = 0;  // bytes of the journal before the window
  std::size_t FAt = 0; // the cursor in the window
  bool FEnded = false;
};

// The replay of a journal of marked records.
class TReplay {
public:
  TReplay(TReadWindow &in, uint64_t mark) : FIn(in), FMark(mark) {}

  std::optional<TRecovered> Run() {
    while (FIn.Ensure(1)) {
      if (!FIn.Ensure(HeadSize)) return Torn();
      uint64_t length = 0;
      char kind = 0;
      if (!HeadAt(FIn.View(), FMark, kind, length)) {
        Unreadable();
        if (!Resync()) return Finish();
        continue;
      }
      if (!FIn.Ensure(HeadSize + length + SumSize)) return Torn();
      const std::string_view record = FIn.View();
      const std::string_view payload = record.substr(HeadSize, length);
      if (GetLE(record, HeadSize + length, 8) == PayloadSum(FMark, kind, payload))
        Apply(kind, payload);
      else
        Damaged(kind, payload);
      FIn.Skip(HeadSize + length + SumSize);
    }
    return Finish();
  }

private:
  // On to the next record whose head is whole; false at the end.
  bool Resync() {
    std::string markBytes;
    PutLE(markBytes, FMark, 8);
    FIn.Skip(1);
    for (;;) {
      if (!FIn.Ensure(HeadSize)) return false;
      const std::string_view v = FIn.View();
      const std::size_t at = v.find(markBytes);
      if (at == std::string_view::npos) {
        FIn.Skip(v.size() - 7);
        continue;
      }
      FIn.Skip(at);
      if (!FIn.Ensure(HeadSize)) return false;
      char kind = 0;
      uint64_t length = 0;
      if (HeadAt(FIn.View(), FMark, kind, length)) return true;
      FIn.Skip(1);
    }
  }

  void Apply(char kind, std::string_view p) {
    if (kind != 'P') EndPieces();
    switch (kind) {
    case 'N':
      FUnreadBeforeText = false;
      if (ParseInfo(p, FR.info))
        FR.nameLost = false;
      else
        NameLost();
      return;
    case 'C':
      if (ParseCodes(p, FR.pairs, FR.table))
        FR.codesLost = false;
      else
        CodesLost();
      return;
    case 'T':
      if (p.size() != 8) return Damaged(kind, p);
      // What could not be read before the first text was its name record.
      if (std::exchange(FUnreadBeforeText, false)) NameLost();
      return StartText(GetLE(p, 0, 8));
    case 'P':
      if (!FBuilding && p.size() >= 8) LostTextStart();
      // Pieces lost before this one were bytes of the journal read so far.
      if (p.size() < 8 || !FBuilding || GetLE(p, 0, 8) + (p.size() - 8) > FExpect ||
          GetLE(p, 0, 8) > FBuilt + FIn.Read())
        return Damaged(kind, p);
      return PlacePiece(GetLE(p, 0, 8), p.substr(8));
    case 'I':
    case 'D':
      if (FInStep && !ApplyEdit(kind, p, FText)) Cut();
      return;
    default:
      return Cut();
    }
  }

  // The head was whole, the payload was not: what its kind allows is saved.
  void Damaged(char kind, std::string_view p) {
    if (kind == 'P' && !FBuilding && p.size() >= 8) LostTextStart();
    if (kind == 'P' && FBuilding && p.size() >= 8) {
      // Pieces come in order: this one lies where the last one ended.
      FR.damaged = true;
      const std::string_view bytes =
          p.substr(8, std::min<uint64_t>(p.size() - 8, FExpect - FBuilt));
      return PlacePiece(FBuilt, bytes);
    }
    EndPieces();
    if (kind == 'N') return NameLost();
    if (kind == 'C') return CodesLost();
    if (kind == 'T') return LostTextStart();
    Cut();
  }

  // A text whose start could not be read: its length is not known, so its
  // pieces say how long it is, and whether it is whole cannot be told.
  void LostTextStart() {
    FUnreadBeforeText = false;
    StartText(UINT64_MAX);
    FR.damaged = true;
  }

  // A record that could not even be told: while a text comes in pieces it
  // was one of them (the next piece's offset shows the gap); after that it
  // may have been an edit, so no later edit is applied.
  void Unreadable() {
    if (!FHasText)
      FUnreadBeforeText = true;
    else if (!FBuilding)
      Cut();
  }

  void StartText(uint64_t bytes) {
    FText.Reset(std::min(bytes, FIn.Left()));
    FHasText = true;
    FBuilding = true;
    FBuilt = 0;
    FInStep = false;
    // A new whole text: what was lost before it no longer matters.
    FR.cut = FR.damaged = false;
    // Its bytes follow in the journal: a text longer than what is left of
    // it was cut off there.
    FExpect = bytes;
    if (bytes != UINT64_MAX && bytes > FIn.Left()) {
      FExpect = FIn.Left();
      FR.cut = true;
    }
    if (FExpect == 0) EndPieces();
  }

  void PlacePiece(uint64_t offset, std::string_view bytes) {
    if (offset > FBuilt) FR.damaged = true; // pieces between were lost: filled
    FText.Place(offset, bytes, '?');
    FBuilt = std::max<uint64_t>(FBuilt, offset + bytes.size());
    if (FBuilt == FExpect) EndPieces();
  }

  // The pieces are over: pieces lost at the end are filled, and edits apply.
  void EndPieces() {
    if (!FBuilding) return;
    FBuilding = false;
    if (FExpect == UINT64_MAX) FExpect = FBuilt;
    if (FBuilt < FExpect) {
      FText.Place(FBuilt, std::string(static_cast<std::size_t>(FExpect - FBuilt), '?'), '?');
      FR.damaged = true;
    }
    FInStep = true;
  }

  void NameLost() {
    FR.nameLost = true;
    FR.info = {};
  }

  void CodesLost() {
    FR.codesLost = true;
    FR.pairs = {};
    FR.table = {};
  }

  void Cut() {
    FInStep = false;
    if (FHasText) FR.cut = true;
  }

  // The journal ends inside a record (a crash while it was written).
  std::optional<TRecovered> Torn() {
    if (FBuilding) {
      FBuilding = false; // the text as far as it came
      FR.cut = true;
    } else {
      Cut();
    }
    return Finish();
  }

  std::optional<TRecovered> Finish() {
    if (FBuilding) {
      FR.cut = true;
      FBuilding = false;
    }
    if (!FHasText) return std::nullopt;
    FR.text = FText.Take();
    FR.whole = !FR.cut && !FR.damaged && !FR.nameLost && !FR.codesLost;
    return std::move(FR);
  }

  TReadWindow &FIn;
  uint64_t FMark;
  TGapText FText;
  TRecovered FR;
  bool FHasText = false;
  bool FBuilding = false; // a whole text's pieces are still coming
  uint64_t FExpect = 0, FBuilt = 0;
  bool FInStep = false;           // the text is whole and no edit was lost since
  bool FUnreadBeforeText = false; // a record before the first text could not be read
};

// A journal of the first format: records without marks, the whole text in
// one; the replay stops at the first record it cannot use.
bool ReadFirstFormatRecord(TReadWindow &in, char &kind, std::string &payload) {
  if (!in.Ensure(5)) return false;
  kind = in.View()[0];
  const std::size_t length = static_cast<std::size_t>(GetLE(in.View(), 1, 4));
  in.Skip(5);
  if (length > in.Left()) return false; // torn, or a length that is no length
  // A whole text is replayed in place and goes on to the editor as it is:
  // room for the edits after it, and for the editor's end marker.
  payload.reserve(kind == 'T' ? length + length / 16 + (64u << 10) : length);
  payload.assign(length, '\0');
  char sum[4];
  return in.Take(payload.data(), length) == length && in.Take(sum, 4) == 4 &&
         GetLE(std::string_view(sum, 4), 0, 4) == Fnv1a(kind, payload);
}

std::optional<TRecovered> ReplayFirstFormat(TReadWindow &in) {
  TRecovered r;
  TGapText text;
  bool hasText = false;
  in.Skip(journal::FirstMagic.size());
  while (in.Ensure(1)) {
    char kind = 0;
    std::string payload;
    bool ok = ReadFirstFormatRecord(in, kind, payload);
    if (ok && kind == 'N')
      ok = ParseInfo(payload, r.info);
    else if (ok && kind == 'T')
      text.Adopt(std::move(payload)), hasText = true;
    else if (ok)
      ok = hasText && (kind == 'I' || kind == 'D') && ApplyEdit(kind, payload, text);
    if (!ok) {
      r.whole = false;
      r.cut = true;
      break;
    }
  }
  if (!hasText) return std::nullopt;
  r.text = text.Take();
  return r;
}

} // namespace

namespace journal {

TRecords TRecords::Fresh() {
  std::random_device device;
  const uint64_t seed =
      (static_cast<uint64_t>(device()) << 32) ^ device() ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return TRecords(Hash64(seed, "mark"));
}

std::string TRecords::Record(char kind, std::string_view payload) const {
  std::string out;
  out.reserve(HeadSize + payload.size() + SumSize);
  PutLE(out, FMark, 8);
  out.push_back(kind);
  PutLE(out, payload.size(), 8);
  PutLE(out, HeadSum(FMark, kind, payload.size()), 4);
  out.append(payload);
  PutLE(out, PayloadSum(FMark, kind, payload), 8);
  return out;
}

std::string TRecords::Header() const {
  std::string out(Magic);
  PutLE(out, FMark, 8);
  return out;
}

std::string TRecords::Info(const TRecoveryInfo &info) const {
  std::string p;
  p.push_back(static_cast<char>(info.jcode));
  p.push_back(static_cast<char>(info.rcode));
  p += info.fileName;
  return Record('N', p);
}

std::string TRecords::Codes(const TUtf8Pairs &pairs, const TUdcTable &table) const {
  std::string p;
  PutLE(p, pairs.Choices().size(), 4);
  for (const auto &[code, cp] : pairs.Choices()) {
    PutLE(p, static_cast<uint64_t>(code), 2);
    PutLE(p, cp, 4);
  }
  const auto entries = table.Entries();
  PutLE(p, entries.size(), 4);
  for (const auto &[code, text] : entries) {
    PutLE(p, static_cast<uint64_t>(code), 2);
    PutLE(p, text.size(), 4);
    p += text;
  }
  const std::vector<int> reserved = table.ReservedCodes();
  PutLE(p, reserved.size(), 4);
  for (int code : reserved)
    PutLE(p, static_cast<uint64_t>(code), 2);
  return Record('C', p);
}

namespace {

std::string WithOffset(uint64_t offset, std::string_view bytes) {
  std::string p;
  p.reserve(8 + bytes.size());
  PutLE(p, offset, 8);
  p.append(bytes);
  return p;
}

} // namespace

std::string TRecords::Insert(uint64_t offset, std::string_view bytes) const {
  std::string out;
  do {
    const std::string_view piece = bytes.substr(0, PieceBytes);
    out += Record('I', WithOffset(offset, piece));
    offset += piece.size();
    bytes.remove_prefix(piece.size());
  } while (!bytes.empty());
  return out;
}

std::string TRecords::Delete(uint64_t offset, uint64_t count) const {
  std::string p;
  PutLE(p, offset, 8);
  PutLE(p, count, 8);
  return Record('D', p);
}

std::string TRecords::TextStart(uint64_t bytes) const {
  std::string p;
  PutLE(p, bytes, 8);
  return Record('T', p);
}

std::string TRecords::TextPiece(uint64_t offset, std::string_view bytes) const {
  std::string out;
  while (!bytes.empty()) {
    const std::string_view piece = bytes.substr(0, PieceBytes);
    out += Record('P', WithOffset(offset, piece));
    offset += piece.size();
    bytes.remove_prefix(piece.size());
  }
  return out;
}

std::string TRecords::WholeText(std::string_view text) const {
  return TextStart(text.size()) + TextPiece(0, text);
}

std::string FirstFormatRecord(char kind, std::string_view payload) {
  std::string out(1, kind);
  PutLE(out, payload.size(), 4);
  out.append(payload);
  PutLE(out, Fnv1a(kind, payload), 4);
  return out;
}

} // namespace journal

std::optional<TRecovered> ReplayJournal(const TJournalSource &source, std::uint64_t size) {
  TReadWindow in(source, size);
  if (!in.Ensure(journal::FirstMagic.size())) return std::nullopt;
  if (in.View().starts_with(journal::FirstMagic)) return ReplayFirstFormat(in);
  const std::size_t header = journal::Magic.size() + 8;
  if (!in.Ensure(header + HeadSize)) return std::nullopt; // no record: no text
  // The mark stands in the header and before every record: a header that
  // was damaged takes it from the first record, whose head must then hold.
  const std::string_view v = in.View();
  const bool magic = v.starts_with(journal::Magic);
  uint64_t mark = GetLE(v, journal::Magic.size(), 8);
  const uint64_t first = GetLE(v, header, 8);
  char kind = 0;
  uint64_t length = 0;
  if (HeadAt(v.substr(header), first, kind, length))
    mark = first;
  else if (!magic)
    return std::nullopt; // no journal of ours
  in.Skip(header);
  return TReplay(in, mark).Run();
}

std::optional<TRecovered> ReplayJournal(std::string_view bytes) {
  std::size_t at = 0;
  return ReplayJournal(
      [&](char *buffer, std::size_t size) {
        const std::size_t n = std::min(size, bytes.size() - at);
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return n;
      },
      bytes.size());
}
