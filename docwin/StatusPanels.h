// The status bar of the document window: six panels, left to right (the
// window puts the about button's small tool bar before them). Panel 1 shows
// hints and notices, 2 "変更あり" while the document is modified, 3 (while
// the setting StatusPos has it shown) the caret: "12行 34列　Shift-JIS　CR LF
// 　U+3042 82A0 4区2点" (model/CaretPanel), 4 the input mode; 0 and 5 stay
// empty. The panels follow the document: the modified mark, the caret, the
// code and line break are its state, never told to the panels; the hints and the input mode are
// said by name (ShowHint, ShowInputMode), never by panel number. The caret
// panel shows a run of caret moves between two events once, after the run
// (Text and Width give it as it stands at any time).
//
// Panel widths: 0, what the others leave (recomputed whenever the bar is
// resized), 60, the caret panel's text (it grows to the widest text it
// showed for the file, so the panels beside it do not move as the caret
// does; 0 while hidden), 60 and 16 (room for the size grip).
#pragma once

#include "model/Document.h"

#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QStatusBar;
class QTimer;
class QWidget;

class TStatusPanels {
public:
  enum TPanel { Hint = 1, Modified = 2, Caret = 3, InputMode = 4, Count = 6 };

  // Fills `bar` with the panels, which follow `document` from now on.
  TStatusPanels(QStatusBar *bar, TDocument &document);
  ~TStatusPanels();
  TStatusPanels(const TStatusPanels &) = delete;
  TStatusPanels &operator=(const TStatusPanels &) = delete;

  QStatusBar *Bar() const { return FBar; }
  // A hint or notice (UTF-8) in panel 1; an empty one clears it.
  void ShowHint(const std::string &text);
  // The editor's input mode after a change: "通常入力" (insert) or "上書入力".
  void ShowInputMode(bool insert);
  // What a new window shows until the first change: "挿入" or "上書".
  void ShowFirstInputMode(bool insert);
  // Shows or hides the caret panel (the setting StatusPos).
  void ShowCaretPanel(bool shown);
  // What panel `panel` shows (empty outside 0 to 5).
  QString Text(int panel) const;
  // The panels' widths for a bar `width` pixels wide with a caret panel
  // `caret` pixels wide.
  static std::array<int, Count> Widths(int width, int caret = 0);
  int Width(int panel) const;

private:
  void SetText(int panel, const QString &text);
  void DocumentChanged(TDocChange change);
  void ShowCaret();
  void RefreshCaret() const;

  QStatusBar *FBar;
  TDocument &FDocument;
  class TPanelStrip;
  TPanelStrip *FStrip = nullptr; // holds the panels, laid out by their widths
  std::vector<QLabel *> FPanels;
  bool FCaretShown = false;
  mutable bool FCaretStale = false;    // the caret panel shows an earlier caret
  std::unique_ptr<QTimer> FCaretLater; // refreshes it after a run of moves
  plat::TSubscription FListening;      // to the document
};
