// TCaretSelection: where the caret is, what is selected and the caret's
// remembered places, as the editor engine keeps them. Positions are (row,
// byte column), 0-based; x and y are pixels from the text origin.
#pragma once

struct TCaretSelection {
  int Row = 0, Col = 0;       // the caret
  int X = 0, Y = 0;           // its pixel place, less the scroll offset
  int GoalCol = 0, GoalX = 0; // kept across vertical moves
  bool Selected = false;      // a selection from the anchor to SelEnd
  bool AllSelected = false;   // Select All (the whole text, without moving the caret)
  int AnchorRow = 0, AnchorCol = 0;
  int SelEndRow = 0, SelEndCol = 0;
  int PrevSelEndRow = 0, PrevSelEndCol = 0;
  bool InsertMode = true;
  bool Composing = false;
  int LastRepRow = 0, LastRepCol = 0, LastRepX = 0; // last reported to the caret events

  // The anchor and the selection end go to the caret (no selection left).
  void Collapse() {
    AnchorRow = SelEndRow = Row;
    AnchorCol = SelEndCol = Col;
  }
};
