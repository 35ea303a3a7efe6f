// The net effect of a run of edits on a text, kept as one replaced range, so
// that the editor can tell whether edits made without undo records (the
// enclosure preview) left the text exactly as it was. Only the bytes around
// the edits are kept, never a copy of the document.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TNetChange {
public:
  // Bytes [from, to) of the current text.
  using Reader = std::function<std::string(std::int64_t from, std::int64_t to)>;

  // Forgets every edit seen: the current text is the one to compare with.
  void Reset();
  // Called before `n` bytes are inserted at offset `at` of the current text.
  void BeforeInsert(std::int64_t at, std::int64_t n, const Reader &read);
  // Called before bytes [at, at + n) of the current text are deleted.
  void BeforeDelete(std::int64_t at, std::int64_t n, const Reader &read);
  // Whether the current text equals the text at the last Reset.
  bool IsNothing(const Reader &read) const;

private:
  void Cover(std::int64_t from, std::int64_t to, const Reader &read);

  bool FAny = false;
  std::int64_t FFrom = 0; // the changed range of the current text
  std::int64_t FTo = 0;
  std::string FWas; // what that range held at the last Reset
};
