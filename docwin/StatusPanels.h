// The status bar of the document window: six panels, left to right (the
// window puts the about button's small tool bar before them). Panel 1 shows hints and
// notices, 2 "変更あり" while the document is modified, 4 the input mode;
// 0, 3 and 5 stay empty. A feature that shows a text there names its panel
// (TStatusPanels::Hint) rather than a number.
//
// Panel widths: 0, the bar's width - 136 (recomputed whenever the bar is
// resized), 60, 0, 60 and 16 (room for the size grip).
#pragma once

#include <QString>

#include <array>
#include <vector>

class QLabel;
class QStatusBar;
class QWidget;

class TStatusPanels {
public:
  enum TPanel { Hint = 1, Modified = 2, InputMode = 4, Count = 6 };

  // Fills `bar` with the panels.
  explicit TStatusPanels(QStatusBar *bar);

  QStatusBar *Bar() const { return FBar; }
  // Panels outside 0 to 5 are ignored (read as empty).
  void SetText(int panel, const QString &text);
  QString Text(int panel) const;
  // The panels' widths for a bar `width` pixels wide.
  static std::array<int, Count> Widths(int width);
  int Width(int panel) const;

private:
  QStatusBar *FBar;
  QWidget *FStrip = nullptr; // holds the panels, laid out by their widths
  std::vector<QLabel *> FPanels;
};
