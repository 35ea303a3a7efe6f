// TUndoHistory: the undo and redo records of the editor engine, their byte
// budget (UndoBuf) and the flags that say what the history can still do.
// ZIvoVodu records into it from its two text primitives and applies its
// records in SonEditUndo.cpp.
#pragma once

#include "editor/NetChange.h"

#include <cstdint>
#include <deque>
#include <string>

// Kinds of undo and redo records.
enum : std::uint8_t {
  ukInsert = 0,    // text was inserted; applying removes it
  ukSelDelete = 1, // a selection was deleted; applying re-inserts, caret after
  ukBackSpace = 2, // BackSpace removed it; as ukSelDelete
  ukDelete = 3,    // the Delete key removed it; re-inserted with the caret before
  ukOverwrite = 5, // typing in overwrite mode replaced it; partner of an ukInsert
};

// One step of the history, on either list. Column and Row are logical-line
// coordinates while WordWrap is on (column = byte offset in the whole logical
// line), rows otherwise.
struct TUndoRecord {
  std::uint8_t Kind = ukInsert;
  int Column = 0;
  int Row = 0;
  std::string Text;
};
using TRedoRecord = TUndoRecord; // the redo list holds the same records

using TUndoList = std::deque<TUndoRecord>; // newest first

class TUndoHistory {
public:
  TUndoList Undo;
  TUndoList Redo;
  std::int64_t Total = 0; // text bytes held by Undo
  bool Truncated = false; // a record was dropped or not kept for lack of room
  bool RedoAvailable = false;
  bool Applying = false;  // the deletion half of an insertion record is applied
  bool Replaying = false; // a record is applied: the edits it makes are not recorded
  // Between ZIvoVodu::BeginUnrecorded and EndUnrecorded: edits are shown but
  // never recorded, and their net effect on the text is kept in Net so that
  // the history can be kept when the text ends up as it was.
  bool Unrecorded = false;
  bool ModifiedBefore = false; // Modified when the span began
  TNetChange Net;

  // Empties both lists and clears every flag; the budget stays.
  void Reset() {
    Undo.clear();
    Redo.clear();
    Total = 0;
    Truncated = RedoAvailable = Applying = Replaying = Unrecorded = false;
    Net.Reset();
  }
  // Drops the oldest undo records until `len` more bytes fit the budget
  // (UndoBuf); false when a record of `len` bytes cannot fit at all.
  bool MakeRoom(std::int64_t len, int budget) {
    while (Total + len > budget && !Undo.empty()) {
      Total -= static_cast<std::int64_t>(Undo.back().Text.size());
      Undo.pop_back();
      Truncated = true;
    }
    return len <= budget;
  }
  // Drops the undo list, for when it no longer matches the text.
  void DropUndo() {
    Undo.clear();
    Total = 0;
    Truncated = true;
  }
};
