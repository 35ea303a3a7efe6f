#include "editor/NetChange.h"

void TNetChange::Reset() {
  FAny = false;
  FFrom = FTo = 0;
  FWas.clear();
}

// Widens the changed range to cover [from, to) of the current text: the
// bytes added on either side have not changed since the last Reset.
void TNetChange::Cover(std::int64_t from, std::int64_t to, const Reader &read) {
  if (!FAny) {
    FAny = true;
    FFrom = FTo = from;
  }
  if (from < FFrom) {
    FWas.insert(0, read(from, FFrom));
    FFrom = from;
  }
  if (to > FTo) {
    FWas += read(FTo, to);
    FTo = to;
  }
}

void TNetChange::BeforeInsert(std::int64_t at, std::int64_t n, const Reader &read) {
  if (n <= 0) return;
  Cover(at, at, read);
  FTo += n;
}

void TNetChange::BeforeDelete(std::int64_t at, std::int64_t n, const Reader &read) {
  if (n <= 0) return;
  Cover(at, at + n, read);
  FTo -= n;
}

bool TNetChange::IsNothing(const Reader &read) const {
  return !FAny || read(FFrom, FTo) == FWas;
}
