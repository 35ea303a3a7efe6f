// The status bar of the document window: six panels, left to right (the
// window puts the about button's small tool bar before them). Panel 1 shows
// hints and notices, 2 "変更あり" while the document is modified, 4 the input
// mode; 0, 3 and 5 stay empty. The panels follow the document: the modified
// mark is its state, never one told to them; the hints and the input mode
// are said by name (ShowHint, ShowInputMode), never by panel number.
//
// Panel widths: 0, the bar's width - 136 (recomputed whenever the bar is
// resized), 60, 0, 60 and 16 (room for the size grip).
#pragma once

#include "model/Document.h"

#include <QString>

#include <array>
#include <string>
#include <vector>

class QLabel;
class QStatusBar;
class QWidget;

class TStatusPanels {
public:
  enum TPanel { Hint = 1, Modified = 2, InputMode = 4, Count = 6 };

  // Fills `bar` with the panels, which follow `document` from now on.
  TStatusPanels(QStatusBar *bar, TDocument &document);

  QStatusBar *Bar() const { return FBar; }
  // A hint or notice (UTF-8) in panel 1; an empty one clears it.
  void ShowHint(const std::string &text);
  // The editor's input mode after a change: "通常入力" (insert) or "上書入力".
  void ShowInputMode(bool insert);
  // What a new window shows until the first change: "挿入" or "上書".
  void ShowFirstInputMode(bool insert);
  // What panel `panel` shows (empty outside 0 to 5).
  QString Text(int panel) const;
  // The panels' widths for a bar `width` pixels wide.
  static std::array<int, Count> Widths(int width);
  int Width(int panel) const;

private:
  void SetText(int panel, const QString &text);
  void DocumentChanged(TDocChange change);

  QStatusBar *FBar;
  TDocument &FDocument;
  QWidget *FStrip = nullptr; // holds the panels, laid out by their widths
  std::vector<QLabel *> FPanels;
  plat::TSubscription FListening; // to the document
};
