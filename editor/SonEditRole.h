// TSonEditRole: what the parts of the editor engine that keep a role of
// their own (the undo history, the search loop, the painter, input, word
// wrap) share: the engine they serve, which owns them; they are not copied.
#pragma once

class ZIvoVodu;

class TSonEditRole {
public:
  TSonEditRole(const TSonEditRole &) = delete;
  TSonEditRole &operator=(const TSonEditRole &) = delete;

protected:
  explicit TSonEditRole(ZIvoVodu &editor) : FEd(editor) {}
  ~TSonEditRole() = default;

  ZIvoVodu &FEd;
};
