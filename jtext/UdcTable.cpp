/*
 * Keeps a two-way table between the user-defined codes 0xF040 to 0xF9FC and the UTF-8 texts they
 * stand for. Codes map to a dense index; FText holds the text at each index and FCodes leads back
 * from a text to its code. Add and Put write both together and give a text one code at most. A
 * reserved code takes no text, and a code with a text can't be reserved.
 */
#include "jtext/UdcTable.h"

#include "jtext/Graphemes.h"
#include "plat/UnicodeProps.h"

namespace {

constexpr int kTrails = 188; // 0x40-0x7E and 0x80-0xFC

} // namespace

bool IsUdcCode(int code) {
  const int lead = code >> 8, trail = code & 0xFF;
  return lead >= 0xF0 && lead <= 0xF9 && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

// The trail byte skips 0x7F: index 62 gives 0xF07E, 63 gives 0xF080, and 188 starts the next lead
// byte at 0xF140.
int UdcCodeAt(int index) {
  const int lead = 0xF0 + index / kTrails, cell = index % kTrails;
  return lead * 256 + (cell < 0x3F ? 0x40 + cell : 0x41 + cell);
}

int UdcIndexOf(int code) {
  if (!IsUdcCode(code)) return -1;
  const int trail = code & 0xFF;
  return ((code >> 8) - 0xF0) * kTrails + (trail < 0x7F ? trail - 0x40 : trail - 0x41);
}

TUdcTable::TUdcTable() : FText(kUdcCodes), FReserved(kUdcCodes, false) {}

std::string_view TUdcTable::Text(int code) const {
  const int index = UdcIndexOf(code);
  return index < 0 ? std::string_view() : std::string_view(FText[index]);
}

int TUdcTable::CodeOf(std::string_view text) const {
  if (FCodes.empty()) return -1;
  auto it = FCodes.find(std::string(text));
  return it == FCodes.end() ? -1 : it->second;
}

int TUdcTable::Add(std::string_view text) {
  if (text.empty()) return -1;
  if (int code = CodeOf(text); code >= 0) return code;
  // FNext only moves down, so codes are handed out from high to low and a slot passed over is not
  // tried again.
  while (FNext >= 0 && (FReserved[FNext] || !FText[FNext].empty()))
    --FNext;
  if (FNext < 0) return -1;
  const int code = UdcCodeAt(FNext);
  FText[FNext] = std::string(text);
  FCodes.emplace(FText[FNext], code);
  ++FChanges;
  return code;
}

bool TUdcTable::Put(int code, std::string_view text) {
  const int index = UdcIndexOf(code);
  // An existing entry is never overwritten, and a text that already has a code is refused a second
  // one.
  if (index < 0 || text.empty() || FReserved[index] || !FText[index].empty() || CodeOf(text) >= 0)
    return false;
  FText[index] = std::string(text);
  FCodes.emplace(FText[index], code);
  ++FChanges;
  return true;
}

void TUdcTable::Reserve(int code) {
  const int index = UdcIndexOf(code);
  if (index < 0 || !FText[index].empty() || FReserved[index]) return;
  FReserved[index] = true;
  ++FChanges;
}

bool TUdcTable::Reserved(int code) const {
  const int index = UdcIndexOf(code);
  return index >= 0 && FReserved[index];
}

bool TUdcTable::Full() const {
  for (int i = FNext; i >= 0; --i)
    if (!FReserved[i] && FText[i].empty()) return false;
  return true;
}

std::vector<std::pair<int, std::string>> TUdcTable::Entries() const {
  std::vector<std::pair<int, std::string>> out;
  out.reserve(FCodes.size());
  for (int i = 0; i < kUdcCodes; ++i)
    if (!FText[i].empty()) out.emplace_back(UdcCodeAt(i), FText[i]);
  return out;
}

std::vector<int> TUdcTable::ReservedCodes() const {
  std::vector<int> out;
  for (int i = 0; i < kUdcCodes; ++i)
    if (FReserved[i]) out.push_back(UdcCodeAt(i));
  return out;
}

// Searches upwards, from the opposite end to Add.
int TUdcTable::LowestFree() const {
  for (int i = 0; i < kUdcCodes; ++i)
    if (!FReserved[i] && FText[i].empty()) return UdcCodeAt(i);
  return -1;
}

bool TUdcTable::Wide(int code) const {
  return IsWideCharacter(Text(code));
}

bool IsWideCharacter(std::string_view utf8) {
  const std::u32string cps = CodePointsOf(utf8);
  if (cps.empty()) return false;
  if (plat::IsEastAsianWide(cps[0])) return true;
  // U+FE0F asks for the emoji form, which is wide even where its base character is not.
  if (cps.find(U'\uFE0F') != std::u32string::npos) return true;
  // Two regional indicators make a flag; one alone does not pass here.
  return cps.size() == 2 && plat::GraphemeBreakOf(cps[0]) == plat::GraphemeBreak::RegionalIndicator;
}
