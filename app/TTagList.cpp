/*
 * Lets the user pick an enclosure pair from a popup list while the highlighted pair is tried out
 * in the editor. Run opens the preview, fills and places the list, and hands the dialog to the
 * caller's modal loop; showing it makes row 0 current, which previews the first pair.
 * AcceptCurrent settles the preview before it closes the dialog, so a preview still active after
 * the loop means a cancel, and Run takes it back. Rows are indexes into the caller's vector, held
 * by reference, so its order must not change between Fill and the end of the loop.
 */
#include "app/TTagList.h"

#include "model/KakomiPairEdit.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"
#include "plat/qt/QtSurface.h"
#include "ui/DialogSeam.h"

#include <QAction>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Room around an entry's text inside its row.
constexpr int kTextPadding = 8;

} // namespace

TTagList::TTagList(std::vector<std::string> &pairs, QWidget *parent)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint), FPairs(pairs) {
  setObjectName("TagList");
  // Never shown on a borderless list; it lets scripts find the list window.
  setWindowTitle("TagList");
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  List = new QListWidget(this);
  List->setObjectName("List");
  List->setFont(plat::MakeQFont(plat::FontSpec{"FixedSys", 12}));
  SetColors(clBlack, clWhite);
  List->setUniformItemSizes(true);
  // An entry wider than the list is elided, never scrolled out of sight.
  List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  List->setTextElideMode(Qt::ElideRight);
  layout->addWidget(List);
  resize(ClientWidth, ClientHeight);

  // The list's own popup menu: its entries are the keys that close it.
  ActAccept = new QAction(plat::Utf8ToQString("決定(&E)"), this);
  ActAccept->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  ActClose = new QAction(plat::Utf8ToQString("閉じる(&C)"), this);
  ActClose->setShortcuts({QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::Key_Escape)});
  for (QAction *action : {ActAccept, ActClose}) {
    // The keyboard focus is in List, a child of the dialog, so the shortcuts have to cover
    // children too.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  }
  List->setContextMenuPolicy(Qt::NoContextMenu);
  connect(ActAccept, &QAction::triggered, this, [this] { Guard([&] { AcceptCurrent(); }); });
  // Rejecting only ends the modal loop; the text is put back by Run afterwards.
  connect(ActClose, &QAction::triggered, this, &QDialog::reject);
  connect(List, &QListWidget::currentRowChanged, this,
          [this](int row) { Guard([&] { PreviewRow(row); }); });
  connect(List, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem *) { Guard([&] { AcceptCurrent(); }); });
  // Another program taking over closes the list as cancelled.
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state != Qt::ApplicationActive) CloseList();
          });
}

// Wraps the handlers that touch the preview, because an exception must not travel through Qt's
// event dispatch.
template <class F> void TTagList::Guard(F &&f) {
  RunShowingErrors(std::forward<F>(f));
}

bool TTagList::Run(ZIvoVodu &edit, QPoint below, int rowHeight, bool learning,
                   const std::function<int(QDialog *)> &showModal) {
  // There is one list and one preview, so a call while the list is up is refused.
  if (FPairs.empty() || isVisible()) return false;
  if (!FPreview.Open(edit)) return false;
  // Kept in a field because AcceptCurrent needs it from a signal handler inside the modal loop.
  FLearning = learning;
  bool accepted = false;
  try {
    Fill();
    Place(below, rowHeight);
    accepted = showModal(this) == QDialog::Accepted;
  } catch (...) {
    if (FPreview.Active()) FPreview.Cancel();
    throw;
  }
  // However the list closed, a preview still standing is put back.
  if (FPreview.Active()) {
    FPreview.Cancel();
    accepted = false;
  }
  // Fill builds the entries anew for each run, so an order changed by learning shows at the next
  // opening.
  List->clear();
  return accepted;
}

void TTagList::CloseList() {
  if (isVisible()) reject();
}

void TTagList::SetColors(TColor text, TColor back) {
  QPalette palette = List->palette();
  palette.setColor(QPalette::Base, plat::ToQColor(back));
  palette.setColor(QPalette::Text, plat::ToQColor(text));
  List->setPalette(palette);
}

void TTagList::Fill() {
  // Without the block, adding entries could make a row current and preview it before the list is
  // on the screen.
  List->blockSignals(true);
  List->clear();
  for (const std::string &entry : FPairs) {
    const QString text = plat::SjisToQString(entry);
    auto *item = new QListWidgetItem(text, List);
    item->setToolTip(text);
    item->setSizeHint(QSize(List->fontMetrics().horizontalAdvance(text) + kTextPadding, RowHeight));
  }
  // Leaves no current row, so that setCurrentRow(0) in showEvent is a real change and sends the
  // signal that starts the first preview.
  List->setCurrentRow(-1);
  List->blockSignals(false);
}

// Wide enough for the widest entry (up to half the screen; beyond that the
// entries are elided), and kept on the screen.
void TTagList::Place(QPoint below, int rowHeight) {
  QScreen *screen = QGuiApplication::screenAt(below);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  int widest = 0;
  for (int i = 0; i < List->count(); ++i)
    widest = std::max(widest, List->item(i)->sizeHint().width());
  const int frame = 2 * List->frameWidth();
  // With a frame of 2 in all, four rows need 74 pixels and fit into 80; five need 92 and bring the
  // scroll bar.
  const bool scrolls = List->count() * RowHeight + frame > ClientHeight;
  const int scrollBar = scrolls ? List->verticalScrollBar()->sizeHint().width() : 0;
  // On a screen 1024 wide, a need of 90 gives 120 and a need of 700 gives 512. The inner max keeps
  // the upper bound from falling below the lower one, which clamp requires.
  const int width =
      std::clamp(widest + frame + scrollBar, ClientWidth, std::max(ClientWidth, room.width() / 2));
  resize(width, ClientHeight);
  int x = std::clamp(below.x(), room.left(), std::max(room.left(), room.right() + 1 - width));
  int y = below.y();
  // Example: a screen ending at 768, below.y() 700 and a row 16 tall; 780 is too low, so the list
  // starts at 604 and ends where the row begins.
  if (y + ClientHeight > room.bottom() + 1) y = below.y() - rowHeight - ClientHeight;
  move(x, std::max(room.top(), y));
}

void TTagList::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  List->setFocus();
  Guard([&] { List->setCurrentRow(0); });
}

void TTagList::PreviewRow(int row) {
  if (row >= 0 && row < static_cast<int>(FPairs.size())) FPreview.Preview(FPairs[row]);
}

void TTagList::AcceptCurrent() {
  const int row = List->currentRow();
  if (!FPreview.Active() || row < 0 || row >= static_cast<int>(FPairs.size())) return;
  FPreview.Accept(FPairs[row]);
  // Must follow Accept: learning can move the pair to the top, and FPairs[row] would then be
  // another pair.
  KakomiAge(FPairs, row, FLearning);
  accept();
}
