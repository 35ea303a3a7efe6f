/*
 * Encodes document edits as checksummed records and replays them into a text. The builders lay out
 * a payload and hand it to Record, while TTextRecordPieces yields the same layout without holding
 * the text. ReplayJournal walks the records in order, checks length and sum first, and then lets
 * Apply change the result. What was rebuilt before the first bad record is kept, with whole set to
 * false.
 */
#include "model/RecoveryJournal.h"

namespace {

void PutU32(std::string &out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>(v >> (8 * i)));
}

void PutU64(std::string &out, uint64_t v) {
  for (int i = 0; i < 8; ++i)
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

constexpr uint32_t kFnvStart = 2166136261u;

// Takes the running hash as its start, so mixing pieces one after another gives the same sum as
// mixing them joined.
uint32_t Fnv1aMix(uint32_t h, std::string_view bytes) {
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

uint32_t Fnv1a(char kind, std::string_view payload) {
  return Fnv1aMix(Fnv1aMix(kFnvStart, std::string_view(&kind, 1)), payload);
}

std::string Record(char kind, std::string_view payload) {
  std::string out;
  out.reserve(payload.size() + 9);
  out.push_back(kind);
  PutU32(out, static_cast<uint32_t>(payload.size()));
  out.append(payload);
  PutU32(out, Fnv1a(kind, payload));
  return out;
}

// Applies one record to `r`; false when it makes no sense.
bool Apply(char kind, std::string_view p, TRecovered &r, bool &hasText) {
  switch (kind) {
  case 'N':
    if (p.size() < 2) return false;
    r.info.jcode = static_cast<unsigned char>(p[0]);
    r.info.rcode = static_cast<unsigned char>(p[1]);
    r.info.fileName = std::string(p.substr(2));
    return true;
  case 'T':
    r.text = std::string(p);
    hasText = true;
    return true;
  case 'I': {
    // An edit needs a text to apply to, so one that comes before the first 'T' is refused.
    if (p.size() < 8 || !hasText) return false;
    uint64_t at = GetLE(p, 0, 8);
    if (at > r.text.size()) return false;
    r.text.insert(static_cast<std::size_t>(at), p.substr(8));
    return true;
  }
  case 'D': {
    if (p.size() != 16 || !hasText) return false;
    uint64_t at = GetLE(p, 0, 8), count = GetLE(p, 8, 8);
    // Comparing with what is left after `at` avoids a sum that could wrap: in 10 bytes with `at`
    // 7, count may be at most 3.
    if (at > r.text.size() || count > r.text.size() - at) return false;
    r.text.erase(static_cast<std::size_t>(at), static_cast<std::size_t>(count));
    return true;
  }
  default:
    return false;
  }
}

} // namespace

namespace journal {

std::string InfoRecord(const TRecoveryInfo &info) {
  std::string p;
  p.push_back(static_cast<char>(info.jcode));
  p.push_back(static_cast<char>(info.rcode));
  p += info.fileName;
  return Record('N', p);
}

std::string TextRecord(std::string_view text) {
  return Record('T', text);
}

std::string TTextRecordPieces::Head() const {
  std::string out(1, 'T');
  PutU32(out, static_cast<uint32_t>(FBytes));
  return out;
}

void TTextRecordPieces::Add(std::string_view piece) {
  // The kind byte is hashed first, as in Record; Tail covers the case of no pieces.
  if (!FStarted) FSum = Fnv1aMix(kFnvStart, "T");
  FStarted = true;
  FSum = Fnv1aMix(FSum, piece);
}

std::string TTextRecordPieces::Tail() const {
  std::string out;
  PutU32(out, FStarted ? FSum : Fnv1a('T', {}));
  return out;
}

std::string InsertRecord(uint64_t offset, std::string_view bytes) {
  std::string p;
  p.reserve(8 + bytes.size());
  PutU64(p, offset);
  p.append(bytes);
  return Record('I', p);
}

std::string DeleteRecord(uint64_t offset, uint64_t count) {
  std::string p;
  PutU64(p, offset);
  PutU64(p, count);
  return Record('D', p);
}

} // namespace journal

std::optional<TRecovered> ReplayJournal(std::string_view bytes) {
  if (bytes.substr(0, journal::Magic.size()) != journal::Magic) return std::nullopt;
  TRecovered r;
  bool hasText = false;
  std::size_t at = journal::Magic.size();
  while (at < bytes.size()) {
    if (bytes.size() - at < 9) {
      r.whole = false;
      break;
    }
    char kind = bytes[at];
    uint64_t length = GetLE(bytes, at + 1, 4);
    // At least 9 bytes remain here, so the subtraction cannot wrap: with 20 left, a length of 12
    // is torn.
    if (length > bytes.size() - at - 9) {
      r.whole = false;
      break;
    }
    std::string_view payload = bytes.substr(at + 5, static_cast<std::size_t>(length));
    uint32_t sum = static_cast<uint32_t>(GetLE(bytes, at + 5 + payload.size(), 4));
    if (sum != Fnv1a(kind, payload) || !Apply(kind, payload, r, hasText)) {
      r.whole = false;
      break;
    }
    at += 9 + payload.size();
  }
  // An empty 'T' counts as a text, which testing r.text.empty() would miss.
  if (!hasText) return std::nullopt;
  return r;
}
