/*
 * Builds tool bars from rows of a command table and draws their buttons. Each row whose menu
 * matches the bar's place becomes a separator or an action made by the menus object, which gets
 * its icon here and is then shown by a flat button. Icons come from one table keyed by image
 * number, used for both the theme lookup and the drawn fallback. Painting reads the button's live
 * state each time, so nothing about its look is stored.
 */
#include "docwin/ToolBar.h"

#include "docwin/MainMenus.h"

#include <QAction>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>

namespace {

struct TIconSpec {
  int image;
  const char *themeName; // freedesktop icon naming
  const char *glyph;     // what our own drawing writes (UTF-8)
  QRgb colour;
};

// Image numbers as the window's image list numbers them.
const TIconSpec kIcons[] = {
    {14, "document-new", "新", 0x3465a4}, {1, "document-open", "開", 0xc4a000},
    {2, "document-save", "保", 0x3465a4}, {3, "edit-cut", "切", 0xa40000},
    {4, "edit-copy", "写", 0x4e9a06},     {5, "edit-paste", "貼", 0x75507b},
    {6, "edit-undo", "↶", 0x555753},      {7, "edit-redo", "↷", 0x555753},
    {8, "edit-find", "検", 0xce5c00},     {9, "go-down", "↓", 0xce5c00},
    {10, "go-up", "↑", 0xce5c00},         {11, "edit-find-replace", "置", 0xce5c00},
    {12, "view-sidebar", "▥", 0x204a87},  {13, "preferences-system", "設", 0x555753},
    {16, "help-about", "i", 0x204a87},
};

// A number without an entry, such as 15, gives nullptr, which ToolBarIcon turns into an empty
// icon.
const TIconSpec *SpecOf(int image) {
  for (const TIconSpec &spec : kIcons)
    if (spec.image == image) return &spec;
  return nullptr;
}

// A rounded tile in the command's colour with its glyph in white, drawn
// with the same proportions at every size.
QPixmap DrawnIcon(const TIconSpec &spec, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(spec.colour));
  // At 16 pixels the inset is 1 and the tile 14 wide; at 24 they are 1.5 and 21.
  const qreal inset = size / 16.0;
  p.drawRoundedRect(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), size / 5.0,
                    size / 5.0);
  QFont font;
  // Multiplying before the integer division keeps the ratio: 16 gives 11, 24 gives 16.
  font.setPixelSize(size * 11 / 16);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(spec.glyph));
  return pixmap;
}

} // namespace

// Hovering lifts the image one pixel up and left; a check button that is down sinks it by two, so
// down and hot gives (5, 4).
QPoint ToolImageOffset(bool checkable, bool down, bool hot) {
  if (!checkable) return hot && !down ? QPoint(3, 2) : QPoint(4, 3);
  if (down) return hot ? QPoint(5, 4) : QPoint(6, 5);
  return hot ? QPoint(3, 2) : QPoint(4, 3);
}

QIcon ToolBarIcon(int image) {
  const TIconSpec *spec = SpecOf(image);
  if (!spec) return {};
  QIcon themed = QIcon::fromTheme(QString::fromLatin1(spec->themeName));
  if (!themed.isNull()) return themed;
  QIcon drawn;
  for (int size : {16, 24})
    drawn.addPixmap(DrawnIcon(*spec, size));
  return drawn;
}

TFlatToolButton::TFlatToolButton(QWidget *parent) : QToolButton(parent) {
  setAutoRaise(true);
  setFixedWidth(24);
  // Makes Qt repaint on enter and leave, which paintEvent needs because it reads underMouse().
  setAttribute(Qt::WA_Hover);
}

void TFlatToolButton::paintEvent(QPaintEvent *event) {
  if (!isEnabled()) {
    QToolButton::paintEvent(event);
    return;
  }
  QPainter p(this);
  const bool down = isDown() || (isCheckable() && isChecked());
  const QPoint at = ToolImageOffset(isCheckable(), down, underMouse());
  const QSize size = iconSize();
  p.drawPixmap(at, icon().pixmap(size));
}

// The hint of the command goes with the pointer.
void TFlatToolButton::leaveEvent(QEvent *event) {
  QToolButton::leaveEvent(event);
  if (OnLeave) OnLeave();
}

TCommandToolBar::TCommandToolBar(TMainMenus &menus, const char *place,
                                 const std::vector<TCommandRow> &rows, QWidget *parent)
    : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(16, 16));
  for (const TCommandRow &row : rows) {
    // Comparing as QString matches the characters, not the pointers.
    if (QString(row.menu) != place) continue;
    if (!row.caption) {
      addSeparator();
      continue;
    }
    QAction *action = menus.MakeAction(row, this);
    action->setIcon(ToolBarIcon(row.image));
    auto *button = new TFlatToolButton(this);
    button->setDefaultAction(action);
    // The lambda holds a reference, so `menus` must outlive the buttons.
    button->OnLeave = [&menus] { menus.ClearHint(); };
    // This name is the key Button() searches by; unnamed rows can't be found that way.
    if (row.name) button->setObjectName(row.name);
    addWidget(button);
  }
}

TFlatToolButton *TCommandToolBar::Button(const char *name) const {
  return findChild<TFlatToolButton *>(QString::fromLatin1(name));
}
