// The status bar of the document window: six text panels, left to right.
// Panel 1 shows hints and notices, 2 "変更あり" while the document is
// modified, 4 the input mode; 0, 3 and 5 stay empty. A feature that shows a
// text there names its panel (StatusPanels::Hint) rather than a number.
#pragma once

#include <QString>

#include <vector>

class QLabel;
class QStatusBar;

class TStatusPanels {
public:
  enum TPanel { Hint = 1, Modified = 2, InputMode = 4, Count = 6 };

  // Fills `bar` with the panels.
  explicit TStatusPanels(QStatusBar *bar);

  QStatusBar *Bar() const { return FBar; }
  // Panels outside 0 to 5 are ignored (read as empty).
  void SetText(int panel, const QString &text);
  QString Text(int panel) const;

private:
  QStatusBar *FBar;
  std::vector<QLabel *> FPanels;
};
