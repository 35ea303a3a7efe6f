// The editor engine on a fake host, as the editor tests drive it: the setup
// a test needs (client size, wrap column, word wrap, applied settings), the
// rows as strings, the caret, keys, and a record of the engine's events.
#pragma once

#include "FakeHost.h"
#include "editor/SonEdit.h"
#include "plat/Listeners.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

using Rows = std::vector<std::string>;

// What the engine is given before a test starts, in this order: the client
// size, the wrap column, word wrap, then ApplySettings.
struct TEngineSetup {
  int width = 800, height = 400;
  std::optional<int> column;
  std::optional<bool> wordWrap;
  bool applySettings = false;

  TEngineSetup &Size(int w, int h) {
    width = w;
    height = h;
    return *this;
  }
  TEngineSetup &Column(int c) {
    column = c;
    return *this;
  }
  TEngineSetup &WordWrap(bool on) {
    wordWrap = on;
    return *this;
  }
  TEngineSetup &Applied() {
    applySettings = true;
    return *this;
  }
};

struct Engine {
  FakeHost host;
  ZIvoVodu ed{host};
  std::vector<plat::TSubscription> links; // listeners for the life of the engine
  std::vector<std::string> events;        // filled once RecordEvents is called

  explicit Engine(const TEngineSetup &setup = {}) {
    ed.SetClientSize(setup.width, setup.height);
    if (setup.column) ed.SetColumn(*setup.column);
    if (setup.wordWrap) ed.SetWordWrap(*setup.wordWrap);
    if (setup.applySettings) ed.ApplySettings();
  }
  // The usual setup of the tests that edit: 800 x 400, the given column and
  // word wrap.
  static TEngineSetup Editing(bool wrap, int column) {
    return TEngineSetup().Column(column).WordWrap(wrap);
  }

  Rows rows() const {
    Rows out;
    for (int i = 0; i < ed.RowCount(); ++i)
      out.emplace_back(ed.Lines().Row(i));
    return out;
  }
  std::pair<int, int> Caret() const { return {ed.CaretCol(), ed.CaretRow()}; }
  plat::TPoint Anchor() const { return {ed.Caret().AnchorCol, ed.Caret().AnchorRow}; }
  void At(int col, int row) { ed.MoveCaretTo(col, row, 0); }
  void Key(WORD key, TShiftState shift = 0) {
    ed.Input().KeyDown(key, shift);
    ed.Input().KeyUp(key, shift);
  }
  int Count(const std::string &event) const {
    int n = 0;
    for (const std::string &e : events)
      n += e == event ? 1 : 0;
    return n;
  }

  // Records "Change", "Modify(0|1)" and "Redo(0|1)" in `events`, and with
  // `caret` also "Sel" and "Move".
  void RecordEvents(bool caret = false) {
    links.push_back(ed.OnChange.Add([this](ZIvoVodu &) { events.push_back("Change"); }));
    links.push_back(ed.OnChangeModify.Add(
        [this](ZIvoVodu &, bool m) { events.push_back(m ? "Modify(1)" : "Modify(0)"); }));
    links.push_back(ed.OnChangeRedoMode.Add(
        [this](ZIvoVodu &, bool r) { events.push_back(r ? "Redo(1)" : "Redo(0)"); }));
    if (!caret) return;
    links.push_back(ed.OnSelectionChange.Add([this](ZIvoVodu &) { events.push_back("Sel"); }));
    links.push_back(ed.OnMoveCaret.Add([this](ZIvoVodu &) { events.push_back("Move"); }));
  }
};
