/*
 * Measures and paints menu items by the program's own rules inside ordinary Qt menus. A
 * TMenuDrawParam holds the settings and one style object for all menus attached to it; its
 * size-related setters make those menus measure again, while colour changes only repaint them. For
 * measuring, Qt's layout fills an option through initStyleOption and asks the style for a size,
 * which leads back to MeasureAction. For painting, paintEvent takes the geometry Qt derived from
 * those sizes and draws the items in order. Both paths describe the actions as TMenuItemInfo lists
 * whose indices match actions().
 */
#include "ui/DrawMenus.h"

#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"
#include "ui/PixelPaint.h"
#include "ui/stdGraphics.h"
#include "ui/wfInfoCore.h"

#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <algorithm>
#include <climits>

namespace {

QRect ToQRect(const plat::TRect &r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

// QRect::right() is the last pixel inside, so the edge is built from the width: left 10 and width
// 5 give right 15, where QRect::right() would say 14.
plat::TRect ToTRect(const QRect &r) {
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// Text height depends on the font alone, so captions measured with one object all count as equally
// high.
class QtMenuMeasure : public TMenuTextMeasure {
public:
  explicit QtMenuMeasure(const QFont &font) : FMetrics(font) {}
  int TextWidth(const std::string &s) const override {
    return FMetrics.horizontalAdvance(plat::Utf8ToQString(s));
  }
  int TextHeight(const std::string &) const override { return FMetrics.height(); }

private:
  QFontMetrics FMetrics;
};

// The pen of a QPainter as the gradient helpers see it.
class PainterLines : public TLineCanvas {
public:
  explicit PainterLines(QPainter &p) : FPainter(p) {}
  TColor PenColor() const override { return FColor; }
  int PenWidth() const override { return FWidth; }
  void SetPenColor(TColor c) override { FColor = c; }
  void SetPenWidth(int w) override { FWidth = w; }
  void MoveTo(int x, int y) override { FAt = QPoint(x, y); }
  // A flat cap leaves the end point out, as the desktop the menus were made
  // for draws its lines; whole pixels keep them inside their item on a
  // scaled screen.
  void LineTo(int x, int y) override {
    const QPoint to(x, y);
    FlatLine(FPainter, FAt, to, ToQColor(FColor), FWidth);
    // Keeps the end as the next start, so that successive LineTo calls draw a connected line.
    FAt = to;
  }

private:
  QPainter &FPainter;
  TColor FColor = clBlack;
  int FWidth = 1;
  QPoint FAt;
};

// Antialiasing is off so that neighbouring gradient lines do not blend at their edges. Save and
// restore give the caller its own painter state back.
void PaintGradient(QPainter &p, const plat::TRect &r, int direction, TColor a, TColor b) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  PainterLines lines(p);
  FillGradient(lines, r, direction, a, b);
  p.restore();
}

// Replaces only the families; size and style stay those of the given font. An empty face changes
// nothing.
QFont WithFace(QFont font, const std::string &face) {
  if (!face.empty()) font.setFamilies(plat::ResolveFamilies(face));
  return font;
}

// Sets all four attributes both ways, so a flag that is missing also clears a style the base font
// had.
void ApplyStyles(QFont &font, unsigned styles) {
  font.setBold(styles & fsBold);
  font.setItalic(styles & fsItalic);
  font.setUnderline(styles & fsUnderline);
  font.setStrikeOut(styles & fsStrikeOut);
}

std::string KeyName(int key) {
  switch (key) {
  case Qt::Key_Backspace:
    return "BkSp";
  case Qt::Key_Tab:
    return "Tab";
  case Qt::Key_Escape:
    return "Esc";
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return "Enter";
  case Qt::Key_Space:
    return "Space";
  case Qt::Key_PageUp:
    return "PgUp";
  case Qt::Key_PageDown:
    return "PgDn";
  case Qt::Key_End:
    return "End";
  case Qt::Key_Home:
    return "Home";
  case Qt::Key_Left:
    return "Left";
  case Qt::Key_Up:
    return "Up";
  case Qt::Key_Right:
    return "Right";
  case Qt::Key_Down:
    return "Down";
  case Qt::Key_Insert:
    return "Ins";
  case Qt::Key_Delete:
    return "Del";
  default:
    break;
  }
  // Key_F5 gives 5 - 1 + 1 = "F5". Other keys take Qt's portable name, which does not change with
  // the user's language.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return "F" + std::to_string(key - Qt::Key_F1 + 1);
  return QKeySequence(key).toString(QKeySequence::PortableText).toStdString();
}

} // namespace

std::string ShortCutToText(const QKeySequence &shortcut) {
  if (shortcut.isEmpty()) return {};
  // Only the first key combination of a sequence is shown; further ones are ignored.
  const QKeyCombination k = shortcut[0];
  const Qt::KeyboardModifiers m = k.keyboardModifiers();
  return ShortCutToText(KeyName(k.key()), m & Qt::ShiftModifier, m & Qt::ControlModifier,
                        m & Qt::AltModifier);
}

// ---- settings ------------------------------------------------------------

void TGradient::SetEnabled(bool enabled) {
  // The owner is null for a gradient that belongs to no TMenuDrawParam; then the value is only
  // stored. With an owner, the attached menus measure again, since the bar takes part in their
  // metrics.
  FEnabled = enabled;
  if (FOwner) FOwner->UpdateItems();
}

void TGradient::SetWidth(unsigned width) {
  FWidth = width;
  if (FOwner) FOwner->UpdateItems();
}

void TGradient::SetTopOnly(bool topOnly) {
  FTopOnly = topOnly;
  if (FOwner) FOwner->UpdateItems();
}

void TGradient::SetCaptionFont(const QFont &font) {
  FCaptionFont = font;
  if (FOwner) FOwner->UpdateItems();
}

TMenuDrawParam::TMenuDrawParam(QObject *owner) : QObject(owner), FStyle(new TMenuStyle) {
  GradationBar.FOwner = this;
  QFont caption = QApplication::font();
  // pointSize() is -1 for a font sized in pixels, and such a font is kept as it is. A 9 point font
  // becomes 13 points.
  if (caption.pointSize() > 0) caption.setPointSize(caption.pointSize() + 4);
  GradationBar.FCaptionFont = caption;
  BackGround.StartColor = RGB(192, 220, 192);
  BackGround.CaptionColor = clWhite;
  BackGround.CaptionBorderColor = RGB(0, 255, 255);
  SelectBackGround.StartColor = RGB(255, 0, 255);
  SelectBackGround.CaptionColor = RGB(255, 251, 240);
  SelectBackGround.CaptionBorderColor = RGB(0, 0, 255);
}

TMenuDrawParam::~TMenuDrawParam() {
  // Menus that outlive their settings fall back to the desktop's own style.
  for (const QPointer<TDrawMenu> &menu : FMenus)
    if (menu) {
      // The style must be taken off each menu before it is deleted below, or the menu would keep a
      // dangling pointer. Clearing FParam makes the menu's own destructor skip Detach.
      menu->setStyle(nullptr);
      menu->FParam = nullptr;
    }
  delete FStyle;
}

void TMenuDrawParam::SetPathLength(unsigned length) {
  FPathLength = length;
  UpdateItems();
}

void TMenuDrawParam::SetOwnerDraw(bool on) {
  FOwnerDraw = on;
  UpdateItems();
}

// Built afresh at each call, so measuring and painting work from the same current settings.
TMenuMetrics TMenuDrawParam::Metrics() const {
  TMenuMetrics m;
  m.PathLength = static_cast<int>(FPathLength);
  m.SeparatorHeight = static_cast<int>(SeparateLine.Height());
  m.BarEnabled = GradationBar.Enabled();
  m.BarWidth = static_cast<int>(GradationBar.Width());
  m.BarTopOnly = GradationBar.TopOnly();
  m.CellWidth = FCellWidth;
  m.CellHeight = FCellHeight;
  return m;
}

void TMenuDrawParam::UpdateItems() {
  for (const QPointer<TDrawMenu> &menu : FMenus) {
    if (!menu) continue;
    // A style change makes a menu measure its items again.
    QEvent change(QEvent::StyleChange);
    // The event is delivered at once, not queued, so the menu has marked its items for measuring
    // before the repaint is requested.
    QCoreApplication::sendEvent(menu, &change);
    menu->update();
  }
}

void TMenuDrawParam::Repaint() {
  for (const QPointer<TDrawMenu> &menu : FMenus)
    if (menu) menu->update();
}

void TMenuDrawParam::Attach(TDrawMenu *menu) {
  FMenus.emplace_back(menu);
  // setStyle does not take ownership, which is why one style can serve all menus and is deleted by
  // this object.
  menu->setStyle(FStyle);
}

void TMenuDrawParam::Detach(TDrawMenu *menu) {
  // Entries whose menu is already gone are swept out along with the given one. The menu keeps its
  // style pointer, which is harmless for the caller here, the menu's destructor.
  std::erase_if(FMenus, [menu](const QPointer<TDrawMenu> &m) { return !m || m == menu; });
}

void ApplyMenuColors(TMenuDrawParam &param, const TMenuThemeColors &colors) {
  param.SelectStyle = {0, rtRect, colors.SelectFrame};
  param.BackGround = colors.BackGround;
  param.SelectBackGround = colors.SelectBackGround;
  param.GradationBar.StartColor = colors.BarStart;
  param.GradationBar.EndColor = colors.BarEnd;
  param.GradationBar.CaptionFontColor = colors.BarCaption;
  // The colours are plain fields whose assignment triggers nothing, so one repaint at the end
  // shows them all. Sizes do not depend on them, hence no new measuring.
  param.Repaint();
}

// Leaves the bar's enabled state as it was: colours, caption font and width are set whether or not
// the bar is shown.
void ApplyDocumentMenuLook(TMenuDrawParam &param) {
  param.SetPathLength(200);
  ApplyMenuColors(param, ThemeOf(kStandardTheme).Menus);
  TGradient &bar = param.GradationBar;
  bar.ShowCaption = false;
  QFont caption;
  caption.setFamilies(plat::ResolveFamilies("ＭＳ Ｐゴシック"));
  caption.setPixelSize(17);
  bar.SetCaptionFont(caption);
  bar.SetTopOnly(true);
  bar.SetWidth(8);
}

// ---- measuring -----------------------------------------------------------

QSize TMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                   const QWidget *widget) const {
  // Only an item of a TDrawMenu that is being measured right now is taken over; the size Qt
  // proposes is then ignored. In every other case the normal style answers.
  if (type == CT_MenuItem)
    if (auto *menu = qobject_cast<const TDrawMenu *>(widget))
      if (const QAction *action = menu->MeasuringAction(option)) return menu->MeasureAction(action);
  return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int TMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                            const QWidget *widget) const {
  auto *menu = qobject_cast<const TDrawMenu *>(widget);
  if (menu && menu->MenuDrawParam() && menu->MenuDrawParam()->OwnerDraw()) {
    // One pixel is what the frame drawn by paintEvent takes on each side. Menus without settings,
    // or with owner drawing off, keep the desktop's margins.
    switch (metric) {
    case PM_MenuPanelWidth:
      return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
      return 1;
    default:
      break;
    }
  }
  return QProxyStyle::pixelMetric(metric, option, widget);
}

TDrawMenu::TDrawMenu(TMenuDrawParam *param, bool firstLevel, const QString &title, QWidget *parent)
    : QMenu(title, parent), FFirstLevel(firstLevel) {
  // Without settings this is a plain QMenu until SetDrawParam is called.
  if (param) SetDrawParam(param);
}

TDrawMenu::~TDrawMenu() {
  if (FParam) FParam->Detach(this);
}

void TDrawMenu::SetDrawParam(TMenuDrawParam *param) {
  // Stored before Attach, because setting the style can make it ask for metrics at once, and
  // pixelMetric reads the settings through the menu. The pointer must not be null.
  FParam = param;
  param->Attach(this);
}

TDrawMenu *TDrawMenu::AddDrawMenu(const QString &title) {
  // The submenu shares this menu's settings and is owned by it. The false marks it as not
  // first-level, which LayoutMenuItem takes into account.
  auto *sub = new TDrawMenu(FParam, false, title, this);
  addMenu(sub);
  return sub;
}

void TDrawMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const {
  QMenu::initStyleOption(option, action);
  // The style sees only the option; remember whose it is for the measuring.
  FMeasuringOption = option;
  FMeasuringAction = action;
}

const QAction *TDrawMenu::MeasuringAction(const QStyleOption *option) const {
  // The remembered address is only compared, never followed, as the option may be gone by then.
  // Null sends the style back to Qt's own measuring.
  if (!FParam || !FParam->OwnerDraw() || option != FMeasuringOption) return nullptr;
  return FMeasuringAction;
}

QFont TDrawMenu::MeasureFont() const {
  QFont f = WithFace(font(), FParam ? FParam->Font : std::string());
  f.setBold(true); // so that bold default and selected captions fit as well
  f.setItalic(true);
  return f;
}

namespace {

// Translates an action into the form the layout rules take. The image number comes from the
// dynamic property "ImageIndex", with -1 for none, and the status tip serves as the hint that
// DrawSeparator writes on a separator. BreakBefore is not set here, as it needs the item's
// position.
TMenuItemInfo InfoOf(const QMenu *menu, const QAction *a) {
  TMenuItemInfo i;
  i.IsSeparator = a->isSeparator();
  i.Caption = i.IsSeparator ? "-" : a->text().toStdString();
  i.Name = a->objectName().toStdString();
  i.ShortcutText = ShortCutToText(a->shortcut());
  i.Hint = a->statusTip().toStdString();
  i.Visible = a->isVisible();
  i.Enabled = a->isEnabled();
  i.Checked = a->isCheckable() && a->isChecked();
  i.RadioItem = a->actionGroup() && a->actionGroup()->isExclusive();
  i.Default = menu->defaultAction() == a;
  const QVariant image = a->property("ImageIndex");
  i.ImageIndex = image.isValid() ? image.toInt() : -1;
  return i;
}

} // namespace

std::vector<TMenuItemInfo> TDrawMenu::ItemInfos() const {
  std::vector<TMenuItemInfo> items;
  int lastLeft = INT_MIN;
  for (QAction *a : actions()) {
    TMenuItemInfo info = InfoOf(this, a);
    const QRect g = actionGeometry(a);
    if (info.Visible && !g.isEmpty()) {
      // A column break shows as a jump to the right: left edges 2, 2, 150 mark the third item.
      // Hidden items are passed over in this comparison but still listed, so that indices keep
      // matching actions().
      info.BreakBefore = lastLeft != INT_MIN && g.left() > lastLeft;
      lastLeft = g.left();
    }
    items.push_back(info);
  }
  return items;
}

// Qt widens the whole menu by the widest shortcut text on top of the item
// sizes; the rules already count the shortcut, so that part is taken off.
int TDrawMenu::QtShortcutColumn() const {
  // A menu with a menu bar among its parents is no context menu. The difference matters because Qt
  // leaves out shortcuts that are set to be invisible in context menus.
  bool contextMenu = true;
  for (const QObject *o = this; o; o = o->parent())
    if (qobject_cast<const QMenuBar *>(o)) contextMenu = false;
  int widest = 0;
  const QFontMetrics qfm = fontMetrics();
  for (const QAction *a : actions()) {
    if (!a->isVisible() || a->isSeparator()) continue;
    const QString text = a->text();
    // Text after a tab counts as the shortcut and takes precedence over the action's real one.
    const qsizetype tab = text.indexOf(u'\t');
    if (tab != -1)
      widest = std::max(widest, qfm.horizontalAdvance(text.mid(tab + 1)));
    else if (!a->shortcut().isEmpty() && (!contextMenu || a->isShortcutVisibleInContextMenu()))
      widest =
          std::max(widest, qfm.horizontalAdvance(a->shortcut().toString(QKeySequence::NativeText)));
  }
  return widest;
}

QSize TDrawMenu::MeasureAction(const QAction *action) const {
  // Measured without columns: this runs inside Qt's own layout pass.
  std::vector<TMenuItemInfo> items;
  for (QAction *a : actions())
    items.push_back(InfoOf(this, a));
  // The cast serves only to search the list; the action is not changed.
  const auto index = static_cast<std::size_t>(actions().indexOf(const_cast<QAction *>(action)));
  const QtMenuMeasure measure(MeasureFont());
  const TItemSize s = MeasureMenuItem(items, index, FParam->Metrics(), measure);
  // If the rules ask for 180 and the widest shortcut is 45, this returns 135 and Qt adds the 45
  // again. The minimum of 1 keeps the width from reaching zero, since paintEvent skips items with
  // empty geometry.
  return QSize(std::max(1, s.Width - QtShortcutColumn()), s.Height);
}

// ---- painting ------------------------------------------------------------

void TDrawMenu::paintEvent(QPaintEvent *event) {
  if (!FParam || !FParam->OwnerDraw()) {
    QMenu::paintEvent(event);
    return;
  }
  QPainter p(this);
  p.fillRect(rect(), ToQColor(clMenu));
  FrameRect(p, rect(), ToQColor(clBtnShadow));

  const std::vector<TMenuItemInfo> items = ItemInfos();
  const QtMenuMeasure measure(WithFace(font(), FParam->Font));
  const int columnHeight = ColumnHeight(items, FParam->Metrics(), measure);
  const QList<QAction *> acts = actions();
  // In order: the first item paints the bar for the whole column.
  for (int i = 0; i < acts.size(); ++i) {
    const QRect g = actionGeometry(acts[i]);
    // Skipped items still advance i, which indexes the actions and their descriptions alike.
    if (!items[i].Visible || g.isEmpty()) continue;
    DrawItem(p, items, i, acts[i], g, acts[i] == activeAction(), columnHeight);
  }
}

void TDrawMenu::DrawItem(QPainter &p, const std::vector<TMenuItemInfo> &items, int index,
                         QAction *action, const QRect &rect, bool selected, int columnHeight) {
  const TMenuItemInfo &item = items[index];
  const TItemLayout l =
      LayoutMenuItem(items, index, ToTRect(rect), FParam->Metrics(), FFirstLevel, columnHeight);
  // The bar spans the column, so it goes down before this item's background and texts.
  if (l.PaintsBar) DrawSideBar(p, l.Bar);

  const TItemBackground b = MenuItemBackground(item, selected, FParam->BackGround,
                                               FParam->SelectBackGround, FParam->SelectStyle);
  const QRect bg = ToQRect(l.Background);
  switch (b.How) {
  case TItemBackground::OutlinedRect:
    p.fillRect(bg, ToQColor(b.Color1));
    FrameRect(p, bg, ToQColor(b.Color2));
    break;
  case TItemBackground::Gradient:
    PaintGradient(p, l.Background, gdLeftToRight, b.Color1, b.Color2);
    break;
  case TItemBackground::Fill:
    p.fillRect(bg, ToQColor(b.Color1));
    break;
  }
  if (b.Frame) FrameRect(p, bg, ToQColor(b.FrameColor));

  // Comes before the separator's early return, so a separator with an image gets it drawn too.
  DrawCheck(p, l.Cell, item);
  if (item.IsSeparator) {
    DrawSeparator(p, l.Separator, item);
    return;
  }

  QFont f = WithFace(font(), FParam->Font);
  ApplyStyles(f, MenuCaptionStyles(item, selected, FParam->SelectStyle));
  p.setFont(f);
  const QColor textColor = ToQColor(MenuTextColor(item));
  p.setPen(textColor);
  // Measured in the font just chosen for this item, bold or italic included, so that the shortened
  // caption fits as painted.
  const QtMenuMeasure measure(f);
  const QRect text = ToQRect(l.Text);
  const std::string caption = ElidePath(MenuCaptionText(items, index), text.width(), measure);
  p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
             plat::Utf8ToQString(caption));
  if (!item.ShortcutText.empty())
    p.drawText(ToQRect(l.Shortcut), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
               plat::Utf8ToQString(ShortcutDisplayText(item.ShortcutText)));
  if (action->menu()) {
    // The submenu arrow, in the margin right of the texts.
    const int cx = rect.right() - 6, cy = rect.center().y();
    // With rect.right() at 199, cx is 193 and the triangle runs from x 190 to its tip at 194, 8
    // pixels high.
    const QPoint arrow[3] = {{cx - 3, cy - 4}, {cx - 3, cy + 4}, {cx + 1, cy}};
    p.setBrush(textColor);
    p.drawPolygon(arrow, 3);
    // The painter is shared by all items, so the fill must not carry over into later shapes.
    p.setBrush(Qt::NoBrush);
  }
}

void TDrawMenu::DrawSideBar(QPainter &p, const plat::TRect &bar) {
  const TGradient &g = FParam->GradationBar;
  PaintGradient(p, bar, gdTopToBottom, g.StartColor, g.EndColor);
  if (!g.ShowCaption) return;
  // Without a caption of its own the bar shows the menu's title.
  const QString caption = g.Caption.empty()
                              ? plat::Utf8ToQString(StripHotkey(title().toStdString()))
                              : plat::Utf8ToQString(g.Caption);
  const QFontMetrics fm(g.CaptionFont());
  const int h = fm.height();
  p.save();
  p.setFont(g.CaptionFont());
  p.setPen(ToQColor(g.CaptionFontColor));
  p.setClipRect(ToQRect(bar));
  // Reading upwards from the bottom of the bar, centred across it.
  p.translate(bar.left + CenterOffset(bar.Width(), h), bar.bottom - h);
  // After the turn, x runs up the screen and y to the right, so the text height h lies across the
  // bar. With bar.bottom 300 and h 16 the text starts at 284, one line height above the end; the
  // clip cuts off what is too long.
  p.rotate(-90);
  p.drawText(QRect(0, 0, fm.horizontalAdvance(caption), h), Qt::AlignLeft | Qt::AlignTop, caption);
  p.restore();
}

void TDrawMenu::DrawCheck(QPainter &p, const plat::TRect &cell, const TMenuItemInfo &item) {
  const QList<QPixmap> &images = FParam->Images();
  if (!images.isEmpty() && item.ImageIndex != -1) {
    // A checked item uses the picture after its own: index 4 shows picture 5. An index outside the
    // list draws nothing at all, not even the tick.
    const int index = item.ImageIndex + (item.Checked ? 1 : 0);
    if (index < 0 || index >= images.size()) return;
    QPixmap pm = images[index];
    if (!item.Enabled) pm = QIcon(pm).pixmap(pm.size(), QIcon::Disabled);
    p.drawPixmap(cell.left + 1, cell.top + 1, pm);
    return;
  }
  if (!item.Checked) return;
  // A 12 x 12 mark, centred in the cell's height.
  const int x = cell.left + 1, y = cell.top + (cell.Height() - 12) / 2;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(ToQColor(clMenuText), 1.6));
  if (item.RadioItem) {
    p.setBrush(ToQColor(clMenuText));
    // Offset 3.5 plus radius 2.5 puts the centre at 6, the middle of the 12 pixel mark.
    p.drawEllipse(QRectF(x + 3.5, y + 3.5, 5, 5));
  } else {
    const QPointF tick[3] = {{x + 2.5, y + 6.0}, {x + 5.0, y + 8.5}, {x + 9.5, y + 3.0}};
    p.drawPolyline(tick, 3);
  }
  p.restore();
}

void TDrawMenu::DrawSeparator(QPainter &p, const plat::TRect &s, const TMenuItemInfo &item) {
  const int h = s.Height();
  p.save();
  p.setClipRect(ToQRect(s));
  PainterLines lines(p);
  // For a height of 10 the dark line lies at top + 5 and the light one at top + 6, which gives an
  // engraved groove. The ends run 11 pixels too far and the clip trims them to the separator.
  DrawPenLine(lines, clBtnShadow, 1, s.left, s.top + h / 2, s.left + s.Width() + 11, s.top + h / 2);
  DrawPenLine(lines, clBtnHighlight, 1, s.left, s.top + h / 2 + 1, s.left + s.Width() + 11,
              s.top + h / 2 + 1);
  if (!item.Hint.empty()) {
    p.setFont(QApplication::font());
    p.setPen(ToQColor(clMenuText));
    // The hint may be taller than the separator, so it must not be clipped to it; it is written
    // over the groove.
    p.setClipping(false);
    p.drawText(ToQRect(s), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
               plat::Utf8ToQString(item.Hint));
  }
  p.restore();
}

// ---- the two menu components ---------------------------------------------

TDrawPopupMenu::TDrawPopupMenu(QWidget *parent) : TDrawMenu(nullptr, true, {}, parent) {
  // The settings are a child of the menu itself. The menu's destructor detaches it before Qt
  // deletes the children, and submenus cope with either order: they detach themselves, or find
  // FParam already cleared.
  SetDrawParam(new TMenuDrawParam(this));
}

TDrawMainMenu::TDrawMainMenu(QWidget *parent)
    : QMenuBar(parent), FParam(new TMenuDrawParam(this)) {}

TDrawMenu *TDrawMainMenu::AddDrawMenu(const QString &title) {
  // Menus opened from the bar are first-level, and all of them share the bar's one set of
  // settings.
  auto *menu = new TDrawMenu(FParam, true, title, this);
  addMenu(menu);
  return menu;
}
