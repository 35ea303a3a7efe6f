/*
 * Looks up the first empty entry and keeps it as an index, since growing the table invalidates
 * iterators; Release ignores unknown entries.
 */
#include "model/TuikaSlots.h"

#include <algorithm>

std::size_t TuikaSlots::Take() {
  auto free = std::find(FTaken.begin(), FTaken.end(), false);
  std::size_t entry = static_cast<std::size_t>(free - FTaken.begin());
  if (free == FTaken.end()) FTaken.push_back(false);
  FTaken[entry] = true;
  return entry;
}

void TuikaSlots::Release(std::size_t entry) {
  if (entry < FTaken.size()) FTaken[entry] = false;
}
