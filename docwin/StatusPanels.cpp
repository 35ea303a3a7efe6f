#include "docwin/StatusPanels.h"

#include <QLabel>
#include <QStatusBar>

TStatusPanels::TStatusPanels(QStatusBar *bar) : FBar(bar) {
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(false);
  // Fixed widths; the hint panel (-1) takes what is left.
  const int widths[Count] = {0, -1, 60, 0, 60, 16};
  for (int width : widths) {
    auto *panel = new QLabel(bar);
    // Hints quote the clipboard and the selection: never read as markup.
    panel->setTextFormat(Qt::PlainText);
    if (width >= 0) panel->setFixedWidth(width);
    bar->addWidget(panel, width < 0 ? 1 : 0);
    FPanels.push_back(panel);
  }
}

void TStatusPanels::SetText(int panel, const QString &text) {
  if (panel >= 0 && panel < static_cast<int>(FPanels.size())) FPanels[panel]->setText(text);
}

QString TStatusPanels::Text(int panel) const {
  if (panel >= 0 && panel < static_cast<int>(FPanels.size())) return FPanels[panel]->text();
  return {};
}
