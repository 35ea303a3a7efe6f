/*
 * Converts between the document's text and UTF-8 or text from elsewhere, using the pairs and the
 * table in FOrigin. FromUtf8 and FromOther may add to that state: they record it before
 * converting, and Told compares afterwards and calls FChanged when something differs. FGrows
 * decides whether they may add; an empty one counts as no. ForSearch converts with copies, so only
 * its reservation step can change the state.
 */
#include "model/DocCodes.h"

#include "editor/Sonstrings.h"
#include "jtext/Utf8Exact.h"
#include "plat/CodePage.h"

#include <utility>

TDocCodes::TDocCodes(TUtf8Origin &origin, std::function<bool()> grows,
                     std::function<void()> changed, const TSonStrings &rows)
    : FOrigin(origin), FGrows(std::move(grows)), FChanged(std::move(changed)), FRows(rows) {}

std::string TDocCodes::ToUtf8(std::string_view text) const {
  return DocumentToUtf8(text, FOrigin.pairs, FOrigin.table, false).bytes;
}

std::string TDocCodes::Meanings(std::string_view text) const {
  return CodeMeanings(text, FOrigin.pairs, FOrigin.table);
}

std::string TDocCodes::FromUtf8(std::string_view utf8, long *replaced) {
  if (replaced) *replaced = 0;
  const unsigned long changes = FOrigin.table.Changes();
  const TUtf8Pairs pairs = FOrigin.pairs;
  std::string text;
  if (FGrows && FGrows()) {
    // The codes the text already holds must be reserved before the conversion hands out new ones,
    // or a new character could get a code that is in use.
    ReserveOwnCodes();
    text = Utf8ToDocumentText(utf8, FOrigin.pairs, FOrigin.table, true, "?", replaced);
  } else {
    text = Utf8ToKnownText(utf8, FOrigin.table, "?", replaced);
  }
  Told(changes, pairs);
  return text;
}

std::string TDocCodes::FromOther(std::string_view text, std::string_view meanings, long *replaced) {
  if (replaced) *replaced = 0;
  const unsigned long changes = FOrigin.table.Changes();
  const TUtf8Pairs pairs = FOrigin.pairs;
  const bool grows = FGrows && FGrows();
  if (grows) ReserveOwnCodes();
  std::string out =
      TextWithMeanings(text, meanings, FOrigin.pairs, FOrigin.table, grows, "?", replaced);
  Told(changes, pairs);
  return out;
}

std::string TDocCodes::ForSearch(std::string_view utf8) {
  ReserveOwnCodes();
  // Taken after the reservation, so the text does not hold this code: a character the document
  // lacks is searched as it and finds nothing. A free code 0xF040 becomes the bytes F0 40.
  const int free = FOrigin.table.LowestFree();
  std::string none = LostPlaceholder;
  if (free >= 0) none = {static_cast<char>(free >> 8), static_cast<char>(free & 0xFF)};
  if (FGrows && FGrows()) {
    // Found as what they are: no form of a paired character stands for
    // another, and nothing is added.
    TUtf8Pairs pairs = FOrigin.pairs;
    TUdcTable table = FOrigin.table;
    return Utf8ToDocumentText(utf8, pairs, table, false, none);
  }
  TUdcTable table = FOrigin.table;
  return Utf8ToKnownText(utf8, table, none);
}

// The codes of the user-defined area the text holds as its own characters
// never go to other characters: found once, when the opening did not.
void TDocCodes::ReserveOwnCodes() {
  if (FSurveyed) return;
  FSurveyed = true;
  const unsigned long changes = FOrigin.table.Changes();
  const int count = FRows.Count();
  for (int r = 0; r < count; ++r) {
    const std::string_view row = FRows.Row(r);
    for (std::size_t i = 0; i < row.size();) {
      const auto lead = static_cast<unsigned char>(row[i]);
      // A lead byte at the end of a row has no trail byte there, so it is passed over as a single
      // byte.
      if (!plat::IsSjisLeadByte(lead) || i + 1 >= row.size()) {
        ++i;
        continue;
      }
      // The bytes F0 40 give 240 * 256 + 64 = 61504.
      const int code = lead * 256 + static_cast<unsigned char>(row[i + 1]);
      if (lead >= 0xF0 && lead <= 0xF9 && !FOrigin.table.Has(code)) FOrigin.table.Reserve(code);
      i += 2;
    }
  }
  if (FOrigin.table.Changes() != changes && FChanged) FChanged();
}

void TDocCodes::Told(unsigned long changesBefore, const TUtf8Pairs &pairsBefore) {
  // The table is compared by its change count, the pairs by value with the copy taken before the
  // conversion.
  if ((FOrigin.table.Changes() != changesBefore || !(FOrigin.pairs == pairsBefore)) && FChanged)
    FChanged();
}
