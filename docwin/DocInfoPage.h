// The side-bar page "文書情報": where the caret is and what the selection or
// the whole text holds (characters, bytes, lines). UIP refreshes it; the
// window calls it while the page is the one shown.
#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class ZIvoVodu;

class TDocInfoPage : public QWidget {
  Q_OBJECT
public:
  // The analysed text: IL's items, in order.
  enum TScope { Selection = 0, WholeText = 1 };

  explicit TDocInfoPage(QWidget *parent = nullptr);

  void UIP(const ZIvoVodu &edit);
  // The caret label from the display row and byte column, until the next UIP.
  void ShowDisplayPos(const ZIvoVodu &edit);

  QLabel *IL_XY = nullptr;
  QComboBox *IL = nullptr;
  QLabel *IL_CC = nullptr;
  QLabel *IL_BC = nullptr;
  QLabel *IL_LC = nullptr;

signals:
  // The user chose another scope in IL.
  void ScopeChosen(int scope);
};
