#include "docwin/StatusPanels.h"

#include "model/CaretPanel.h"
#include "plat/qt/QtStrings.h"

#include <QLabel>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kBarHeight = 16;
constexpr int kFixedPart = 136; // panels 2, 4 and 5 and their gaps

} // namespace

// The panels' strip: places each panel at the width the bar's width gives
// it, so the hint panel follows every resize, and asks for no width of its
// own (fixed widths would keep the window from shrinking).
class TStatusPanels::TPanelStrip : public QWidget {
public:
  explicit TPanelStrip(std::vector<QLabel *> &panels) : FPanels(panels) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(kBarHeight);
  }
  int CaretWidth = 0;
  void Place() {
    const auto widths = TStatusPanels::Widths(width(), CaretWidth);
    int x = 0;
    for (std::size_t i = 0; i < FPanels.size(); ++i) {
      FPanels[i]->setGeometry(x, 0, widths[i], height());
      FPanels[i]->setVisible(widths[i] > 0);
      x += widths[i];
    }
  }

protected:
  void resizeEvent(QResizeEvent *event) override {
    QWidget::resizeEvent(event);
    Place();
  }

private:
  std::vector<QLabel *> &FPanels;
};

TStatusPanels::TStatusPanels(QStatusBar *bar, TDocument &document)
    : FBar(bar), FDocument(document) {
  bar->setObjectName("StatusBar");
  bar->setSizeGripEnabled(false);
  bar->setContentsMargins(0, 0, 0, 0);
  bar->setStyleSheet("QStatusBar::item { border: none; }");

  FStrip = new TPanelStrip(FPanels);
  FStrip->setParent(bar);
  for (int i = 0; i < Count; ++i) {
    auto *panel = new QLabel(FStrip);
    panel->setObjectName(QString("Panel%1").arg(i));
    // Hints quote the clipboard and the selection: never read as markup.
    panel->setTextFormat(Qt::PlainText);
    // Panels 0 and 5 have no bevel.
    if (i != 0 && i != Count - 1) panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setIndent(2);
    FPanels.push_back(panel);
  }
  bar->addWidget(FStrip, 1);
  FStrip->Place();
  FCaretLater = std::make_unique<QTimer>();
  FCaretLater->setSingleShot(true);
  FCaretLater->setInterval(0);
  QObject::connect(FCaretLater.get(), &QTimer::timeout, [this] { RefreshCaret(); });
  FListening = document.Listen([this](TDocChange change) { DocumentChanged(change); });
  DocumentChanged(TDocChange::Modified);
}

TStatusPanels::~TStatusPanels() = default;

void TStatusPanels::DocumentChanged(TDocChange change) {
  if (change == TDocChange::Modified)
    SetText(Modified, FDocument.Modified() ? plat::Utf8ToQString("変更あり") : QString());
  // Another file: the caret panel may be narrower again.
  if (change == TDocChange::FileName) FStrip->CaretWidth = 0;
  if (change == TDocChange::Codes || change == TDocChange::FileName || change == TDocChange::Caret)
    ShowCaret();
}

void TStatusPanels::ShowCaretPanel(bool shown) {
  if (shown == FCaretShown) return;
  FCaretShown = shown;
  FStrip->CaretWidth = 0;
  if (shown)
    ShowCaret();
  else
    FStrip->Place();
}

// The caret panel follows a run of caret moves between two events (a
// Replace All moves the caret to every hit) once, after the run: its text
// and its measure cost far more than a move. A panel without a width yet is
// filled at once, and reading the panel brings it up to date first.
void TStatusPanels::ShowCaret() {
  if (!FCaretShown) return;
  FCaretStale = true;
  if (FStrip->CaretWidth == 0)
    RefreshCaret();
  else if (!FCaretLater->isActive())
    FCaretLater->start();
}

// The caret panel's text, and its width when the text needs more; nothing
// once the document is gone.
void TStatusPanels::RefreshCaret() const {
  if (!FCaretShown || !FCaretStale || !FListening.Active()) return;
  FCaretStale = false;
  QLabel *panel = FPanels[Caret];
  const QString text = plat::Utf8ToQString(CaretPanelText(FDocument));
  panel->setText(text);
  const int needed = panel->fontMetrics().horizontalAdvance(text) + 2 * panel->indent() +
                     2 * panel->frameWidth() + 4;
  if (needed <= FStrip->CaretWidth) return;
  FStrip->CaretWidth = needed;
  FStrip->Place();
}

void TStatusPanels::ShowHint(const std::string &text) {
  SetText(Hint, plat::Utf8ToQString(text));
}

void TStatusPanels::ShowInputMode(bool insert) {
  SetText(InputMode, plat::Utf8ToQString(insert ? "通常入力" : "上書入力"));
}

void TStatusPanels::ShowFirstInputMode(bool insert) {
  SetText(InputMode, plat::Utf8ToQString(insert ? "挿入" : "上書"));
}

std::array<int, TStatusPanels::Count> TStatusPanels::Widths(int width, int caret) {
  return {0, std::max(0, width - kFixedPart - caret), 60, caret, 60, 16};
}

int TStatusPanels::Width(int panel) const {
  if (panel < 0 || panel >= Count) return 0;
  RefreshCaret();
  return Widths(FStrip->width(), FStrip->CaretWidth)[panel];
}

void TStatusPanels::SetText(int panel, const QString &text) {
  if (panel >= 0 && panel < static_cast<int>(FPanels.size())) FPanels[panel]->setText(text);
}

QString TStatusPanels::Text(int panel) const {
  if (panel == Caret) RefreshCaret();
  if (panel >= 0 && panel < static_cast<int>(FPanels.size())) return FPanels[panel]->text();
  return {};
}
