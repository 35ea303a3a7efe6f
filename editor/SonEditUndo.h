// TUndoHistory: the undo and redo history of an editor engine. It records a
// record for each change the engine's two text primitives make, applies the
// newest record of either list through those same primitives (a
// replacement's two records, its partners, go back as one step), keeps the
// lists within the engine's UndoBuf, and drives Modified and the two events
// that follow it (OnChangeModify, OnChangeRedoMode).
//
// Modified says whether the text differs from the saved one: the history
// keeps the place of the saved text among its records (the text after the
// last reset, or the one MarkSaved named), so undoing or redoing back to it
// clears the flag, also when the history was kept across a save. A step that
// loses the way back to it (a record dropped for room, an unrecorded edit,
// new edits after undoing past it) leaves the text modified until the next
// reset or save.
//
// Positions of records are logical-line coordinates while WordWrap is on
// (column = byte offset in the whole logical line), rows otherwise, so that
// records stay valid when the rows are re-wrapped.
#pragma once

#include "editor/NetChange.h"
#include "editor/SonEditRole.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

// Kinds of undo and redo records.
enum : std::uint8_t {
  ukInsert = 0,    // text was inserted; applying removes it
  ukSelDelete = 1, // a selection was deleted; applying re-inserts, caret after
  ukBackSpace = 2, // BackSpace removed it; as ukSelDelete
  ukDelete = 3,    // the Delete key removed it; re-inserted with the caret before
  ukOverwrite = 5, // typing in overwrite mode replaced it; partner of an ukInsert
};

// One step of the history, on either list.
struct TUndoRecord {
  std::uint8_t Kind = ukInsert;
  int Column = 0;
  int Row = 0;
  std::string Text;
};
using TRedoRecord = TUndoRecord; // the redo list holds the same records

using TUndoList = std::deque<TUndoRecord>; // newest first

class TUndoHistory : public TSonEditRole {
public:
  explicit TUndoHistory(ZIvoVodu &editor) : TSonEditRole(editor) {}

  // Called by the primitives before they change the text: records `text`
  // of `kind` at (col, row) (rows), sets Modified, empties the redo list.
  // False when nothing was kept (UndoRec off, no budget, no room).
  bool Record(std::uint8_t kind, std::string_view text, int col, int row);
  // The place in logical lines of row place (col, row), known to whoever
  // edits there next (a replace run knows the line of its hit): records made
  // there take it instead of converting the rows, until ForgetPlace.
  void KnowPlace(int col, int row, int lineCol, int line) { FKnown = {col, row, lineCol, line}; }
  void ForgetPlace() { FKnown = {}; }
  // Applies the newest undo (redo) record, with its partner.
  void Undo();
  void Redo();
  // Empties both lists and clears every flag; Modified becomes false and
  // both events say so (ClearUndo, and every new text).
  void Reset();
  // The text as it stands is the saved one: Modified becomes false, and
  // both lists stay, so that undo goes on to the texts before the save and
  // back to this one.
  void MarkSaved();

  bool Modified() const { return FModified; }
  // Raises OnChangeModify when the flag changes. False is MarkSaved; true
  // says the text differs from any saved one (a recovered text): no undo
  // or redo makes it unmodified again.
  void SetModified(bool modified);
  // Whether undo or redo can reach the saved text (it is the text shown
  // when Modified is false).
  bool ReachesSaved() const { return FSavedAt.has_value(); }

  bool CanUndo() const;
  bool CanRedo() const { return !FRedo.empty(); }
  // A record was dropped or not kept for lack of room: undo can no longer
  // bring Modified back to false.
  bool Truncated() const { return FTruncated; }
  const TUndoList &UndoList() const { return FUndo; }
  const TUndoList &RedoList() const { return FRedo; }
  std::int64_t Total() const { return FTotal; } // text bytes held by the undo list
  // A record is being applied: the edits it makes are not recorded.
  bool Replaying() const { return FReplaying; }
  // The deletion half of an insertion record is being applied.
  bool Applying() const { return FApplying; }

  // Edits shown but never recorded (the enclosure pick list's preview).
  // BeginUnrecorded switches UndoRec off; from then on no edit is recorded,
  // and Undo and Redo do nothing, until EndUnrecorded switches UndoRec on
  // again. When the text is then exactly what it was at BeginUnrecorded,
  // the undo and redo lists and Modified are as they were before and
  // EndUnrecorded returns true. Otherwise the old records no longer match
  // the text and the history is dropped, as after any unrecorded edit.
  // A new text (SetText, Clear, ClearUndo) ends the span.
  void BeginUnrecorded();
  bool EndUnrecorded();
  bool InUnrecorded() const { return FUnrecorded; }
  // Called by the primitives before they change the text within the span.
  void NoteUnrecorded(std::int64_t offset, std::int64_t removed, std::int64_t inserted);

private:
  bool MakeRoom(std::int64_t len);
  void ClearRedo();
  void Drop();
  void ShowModified(bool modified);
  void LoseSaved() { FSavedAt.reset(); }
  bool AtSaved() const { return FSavedAt == 0; }
  void ApplyHead(TUndoList &src, TUndoList &dst, bool toUndo);
  void ApplyInsertion(std::uint8_t kind, const std::string &text, int col, int row);
  void MoveHead(TUndoList &src, TUndoList &dst, std::uint8_t kind, bool toUndo);
  std::string TextAtOffsets(std::int64_t from, std::int64_t to) const;

  void ToLogicalPos(int &col, int &row) const;

  struct TKnownPlace {
    int col = -1, row = -1, lineCol = 0, line = 0;
  };
  TKnownPlace FKnown;
  TUndoList FUndo;
  TUndoList FRedo;
  std::int64_t FTotal = 0;
  bool FModified = false;
  // How many records lie between the text and the saved one: undo records
  // when positive, redo records when negative; none when no step leads there.
  std::optional<long> FSavedAt = 0;
  bool FTruncated = false;
  bool FRedoAvailable = false;
  bool FApplying = false;
  bool FReplaying = false;
  // Between BeginUnrecorded and EndUnrecorded the net effect of the edits
  // is kept in FNet, so that the history can be kept when the text ends up
  // as it was.
  bool FUnrecorded = false;
  bool FModifiedBefore = false;
  TNetChange FNet;
};
