#include "ui/SonEditWidget.h"

#include "editor/SonEditCodes.h"

#include "plat/ErrorGuard.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"
#include "plat/qt/QtSurface.h"
#include "ui/DialogSeam.h"
#include "ui/SonEditCursors.h"
#include "ui/SonEditKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextFormat>
#include <QWheelEvent>
#include <exception>

namespace {

QRect ToQRect(const plat::TRect &r) {
  return QRect(r.left, r.top, r.Width(), r.Height());
}

plat::TRect ToTRect(const QRect &r) {
  return plat::RectFromSize(r.x(), r.y(), r.width(), r.height());
}

plat::FontSpec SpecOf(const TSonEditFont &font) {
  plat::FontSpec spec;
  spec.face = font.Name;
  spec.height = font.PixelHeight();
  spec.bold = font.Bold;
  spec.italic = font.Italic;
  spec.cells = true;
  return spec;
}

TMouseButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
  case Qt::RightButton:
    return mbRight;
  case Qt::MiddleButton:
    return mbMiddle;
  default:
    return mbLeft;
  }
}

// Scroll-bar actions as the scroll requests of the engine.
int ScrollRequestFor(int action) {
  switch (action) {
  case QAbstractSlider::SliderSingleStepSub:
    return SB_LINEUP;
  case QAbstractSlider::SliderSingleStepAdd:
    return SB_LINEDOWN;
  case QAbstractSlider::SliderPageStepSub:
    return SB_PAGEUP;
  case QAbstractSlider::SliderPageStepAdd:
    return SB_PAGEDOWN;
  case QAbstractSlider::SliderToMinimum:
    return SB_TOP;
  case QAbstractSlider::SliderToMaximum:
    return SB_BOTTOM;
  case QAbstractSlider::SliderMove:
    return SB_THUMBTRACK;
  default:
    return -1;
  }
}

} // namespace

namespace {

// The X11 primary selection as this control offers it: the text is taken
// from the selection only when another program asks for it, so selecting a
// large text copies nothing. Once the selection is gone the last text asked
// for is still offered, as X programs keep theirs.
class PrimarySelectionData : public QMimeData {
public:
  explicit PrimarySelectionData(TSonEditWidget *owner) : FOwner(owner) {}
  QStringList formats() const override { return {QStringLiteral("text/plain")}; }
  bool hasFormat(const QString &mime) const override { return mime == QLatin1String("text/plain"); }

protected:
  QVariant retrieveData(const QString &mime, QMetaType type) const override {
    (void)type;
    if (mime != QLatin1String("text/plain")) return {};
    if (FOwner && FOwner->Edit().SelAvail())
      FLast = FOwner->TextForOutside(plat::CrLfToLf(plat::UpToNul(FOwner->Edit().SelText())));
    return FLast;
  }

private:
  QPointer<TSonEditWidget> FOwner;
  mutable QString FLast;
};

} // namespace

TSonEditWidget::TSonEditWidget(QWidget *parent)
    : QAbstractScrollArea(parent), FFontSpec(SpecOf(TSonEditFont{})) {
  FFont = plat::MakeQFont(FFontSpec);
  FMetrics = std::make_unique<plat::QtTextMetrics>(FFontSpec);
  FEdit = std::make_unique<ZIvoVodu>(*this);

  setFrameStyle(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  // Rows paint their own background: no erase before a paint, no flicker.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  viewport()->setAutoFillBackground(false);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setMouseTracking(false);

  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnScrollAction(TScrollBarKind::Vert, action); });
  connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this](int action) { OnScrollAction(TScrollBarKind::Horz, action); });

  FBlink.setInterval(QApplication::cursorFlashTime() > 0 ? QApplication::cursorFlashTime() / 2 : 0);
  connect(&FBlink, &QTimer::timeout, this, [this] { BlinkCaret(); });

  FSelectionChanged = FEdit->OnSelectionChange.Add([this](ZIvoVodu &edit) {
    if (edit.SelAvail()) OfferPrimarySelection();
  });

  // The window exists: the engine takes its metrics from the font.
  Guard([&] {
    ApplyWindowStyle();
    FEdit->Perform(WM_CREATE, 0, 0);
    FEdit->Input().Resize(viewport()->width(), viewport()->height());
    // Not laid out yet: the size that counts for wrapping comes when the
    // window is shown.
    if (!isVisible()) FEdit->Wrap().SetSizePending(true);
  });
}

TSonEditWidget::~TSonEditWidget() {
  for (auto &[id, timer] : FTimers)
    timer->stop();
}

void TSonEditWidget::Guard(const std::function<void()> &work) {
  plat::RunReporting(work, [this](const std::string &text) { ReportLater(text, true); });
}

// A box opened inside a paint pass would run a modal loop while the painter
// is active; during painting the box waits until the pass is over.
void TSonEditWidget::ReportLater(const std::string &text, bool exception) {
  auto show = [text, exception] {
    if (exception)
      TDialogSeam::ReportException(text);
    else
      TDialogSeam::Tell(text);
  };
  if (FPainting)
    QMetaObject::invokeMethod(this, show, Qt::QueuedConnection);
  else
    show();
}

QSize TSonEditWidget::sizeHint() const {
  return QSize(640, 480);
}

// ---- painting ---------------------------------------------------------------

void TSonEditWidget::paintEvent(QPaintEvent *event) {
  FPainting = true;
  Guard([&] {
    QPainter painter(viewport());
    plat::QtSurface surface(painter);
    surface.SetBackslashGlyph(FBackslash);
    FEdit->Paint(surface, ToTRect(event->rect()));
    PaintPreedit(painter);
    PaintCaret(painter);
  });
  FPainting = false;
}

QRect TSonEditWidget::PreeditRect() const {
  if (FPreedit.isEmpty()) return {};
  const int width = QFontMetrics(FFont).horizontalAdvance(FPreedit);
  return QRect(CompositionPoint(), QSize(width + 2, FMetrics->CharHeight()));
}

// The text being composed is drawn at the caret over the row, underlined,
// with its own cursor; it is not part of the text until committed. The input
// method marks the segment being converted with formats of its own.
void TSonEditWidget::PaintPreedit(QPainter &painter) {
  const QRect rect = PreeditRect();
  if (rect.isEmpty()) return;
  const QFontMetrics fm(FFont); // measured as drawn: Shift-JIS may lack some characters
  const QColor text = plat::ToQColor(FEdit->Font.Color);
  painter.fillRect(rect, plat::ToQColor(FEdit->Color()));
  QFont font = FFont;
  font.setUnderline(true);
  painter.setFont(font);
  painter.setPen(text);
  const int baseline = rect.top() + FMetrics->Ascent();
  painter.drawText(QPoint(rect.left(), baseline), FPreedit);
  for (const TPreeditFormat &f : FPreeditFormats) {
    const QString part = FPreedit.mid(f.start, f.length);
    const int x = rect.left() + fm.horizontalAdvance(FPreedit.left(f.start));
    const QRect cell(x, rect.top(), fm.horizontalAdvance(part), rect.height());
    if (f.format.background().style() != Qt::NoBrush) painter.fillRect(cell, f.format.background());
    painter.setPen(f.format.foreground().style() != Qt::NoBrush ? f.format.foreground().color()
                                                                : text);
    painter.drawText(QPoint(x, baseline), part);
  }
  const int cursorX = rect.left() + fm.horizontalAdvance(FPreedit.left(FPreeditCursor));
  painter.fillRect(QRect(cursorX, rect.top(), 1, rect.height()), text);
}

void TSonEditWidget::PaintCaret(QPainter &painter) {
  if (!CaretShown() || !FPreedit.isEmpty()) return;
  // An inverting bar, as the desktop's caret: visible on text and selection.
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.fillRect(CaretRect(), Qt::white);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TSonEditWidget::InvalidateRect(const plat::TRect &rect) {
  if (!rect.IsEmpty()) viewport()->update(ToQRect(rect));
}

void TSonEditWidget::InvalidateAll() {
  viewport()->update();
}

void TSonEditWidget::ScrollRect(const plat::TRect &rect, int dx, int dy) {
  // Moves what is on the screen; Qt marks the uncovered strip (and pending
  // dirty areas, moved along) for the next paint.
  viewport()->scroll(dx, dy, ToQRect(rect));
}

// ---- scroll bars -------------------------------------------------------------

namespace {
QScrollBar *BarOf(QAbstractScrollArea &area, TScrollBarKind bar) {
  return bar == TScrollBarKind::Vert ? area.verticalScrollBar() : area.horizontalScrollBar();
}
} // namespace

void TSonEditWidget::SetScrollRange(TScrollBarKind bar, int min, int max) {
  FSyncingBars = true;
  QScrollBar *sb = BarOf(*this, bar);
  sb->setRange(min, std::max(min, max));
  sb->setPageStep(PageStepFor(bar, max - min));
  FSyncingBars = false;
}

// The thumb's length shows how much of the text the page holds; the engine's
// units (rows or pixels per position) are those of the range.
int TSonEditWidget::PageStepFor(TScrollBarKind bar, int range) const {
  if (!FEdit || range <= 0) return 1;
  const bool vert = bar == TScrollBarKind::Vert;
  const double page = vert ? FEdit->RowsPerPage() : FEdit->TextAreaWidth();
  const double whole = vert ? FEdit->MaxTopRow() : FEdit->Painter().WidestRow();
  return std::max(1, static_cast<int>(page * range / std::max(1.0, whole)));
}

void TSonEditWidget::SetScrollPos(TScrollBarKind bar, int pos) {
  FSyncingBars = true;
  QScrollBar *sb = BarOf(*this, bar);
  sb->setSliderPosition(pos);
  sb->setValue(pos);
  FSyncingBars = false;
}

void TSonEditWidget::EnableScrollBar(TScrollBarKind bar, bool enabled) {
  BarOf(*this, bar)->setEnabled(enabled);
}

void TSonEditWidget::ShowScrollBar(TScrollBarKind bar, bool shown) {
  const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
  if (bar == TScrollBarKind::Vert)
    setVerticalScrollBarPolicy(policy);
  else
    setHorizontalScrollBarPolicy(policy);
}

int TSonEditWidget::VertScrollBarWidth() const {
  return verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : verticalScrollBar()->width();
}

void TSonEditWidget::OnScrollAction(TScrollBarKind bar, int action) {
  if (FSyncingBars) return;
  const int request = ScrollRequestFor(action);
  if (request < 0) return;
  QScrollBar *sb = BarOf(*this, bar);
  const int thumb = sb->sliderPosition();
  Guard([&] {
    if (bar == TScrollBarKind::Vert)
      FEdit->Input().VScroll(request, thumb);
    else
      FEdit->Input().HScroll(request, thumb);
  });
  // The engine has set the bar's position; the slider must not apply its own step.
  sb->setSliderPosition(sb->value());
}

void TSonEditWidget::scrollContentsBy(int, int) {
  // The engine scrolls the view itself; the scroll bars only report requests.
}

// ---- caret ---------------------------------------------------------------------

void TSonEditWidget::CreateCaret(int width, int height) {
  UpdateCaretArea();
  FCaretSize = QSize(std::max(1, width), std::max(1, height));
  UpdateCaretArea();
}

void TSonEditWidget::SetCaretPos(plat::TPoint pos) {
  if (QPoint(pos.x, pos.y) == FCaretPos) return;
  UpdateCaretArea();
  if (!FPreedit.isEmpty()) viewport()->update(PreeditRect());
  FCaretPos = QPoint(pos.x, pos.y);
  FCaretBlinkOn = true; // a moved caret shows at once
  UpdateCaretArea();
  if (!FPreedit.isEmpty()) viewport()->update(PreeditRect());
  if (hasFocus()) QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

QPoint TSonEditWidget::CompositionPoint() const {
  // The composition goes where the caret is; while the caret is parked off
  // the page, where the engine last put the composition window.
  const bool parked = FCaretPos.y() < 0 || FCaretPos.x() < 0;
  return parked ? FCompositionPos : FCaretPos;
}

void TSonEditWidget::ShowCaret() {
  FCaretShown = true;
  FCaretBlinkOn = true;
  if (FBlink.interval() > 0) FBlink.start();
  UpdateCaretArea();
}

void TSonEditWidget::HideCaret() {
  FCaretShown = false;
  FBlink.stop();
  UpdateCaretArea();
}

void TSonEditWidget::SetCaretBlinkInterval(int ms) {
  FBlink.setInterval(std::max(0, ms));
  FCaretBlinkOn = true;
  if (ms <= 0)
    FBlink.stop();
  else if (FCaretShown)
    FBlink.start();
  UpdateCaretArea();
}

void TSonEditWidget::BlinkCaret() {
  FCaretBlinkOn = !FCaretBlinkOn;
  UpdateCaretArea();
}

QRect TSonEditWidget::CaretRect() const {
  return QRect(FCaretPos, FCaretSize);
}

bool TSonEditWidget::CaretShown() const {
  // Parked above or left of the client area: not drawn.
  return FCaretShown && FCaretBlinkOn && FCaretPos.y() >= 0 && FCaretPos.x() >= 0;
}

void TSonEditWidget::UpdateCaretArea() {
  viewport()->update(CaretRect());
}

// ---- timers --------------------------------------------------------------------

void TSonEditWidget::StartTimer(int id, int intervalMs) {
  QTimer *&timer = FTimers[id];
  if (!timer) {
    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, id] { FireTimer(id); });
  }
  timer->start(intervalMs);
}

void TSonEditWidget::StopTimer(int id) {
  const auto it = FTimers.find(id);
  if (it != FTimers.end()) it->second->stop();
}

bool TSonEditWidget::TimerActive(int id) const {
  const auto it = FTimers.find(id);
  return it != FTimers.end() && it->second->isActive();
}

void TSonEditWidget::FireTimer(int id) {
  Guard([&] { FEdit->Input().TimerFired(id); });
}

// ---- clipboard -----------------------------------------------------------------

bool TSonEditWidget::HasClipboardText() const {
  return FClipboard.HasText();
}

// Through the document's codes, when it has them: the program's own bytes
// are taken in by what their codes meant where they were copied, other
// programs' text by its Unicode.
bool TSonEditWidget::ReadClipboardText(std::string &sjis) {
  int replaced = 0;
  bool read = false;
  if (TTextCodes *codes = FEdit->Codes()) {
    plat::ClipboardContent content;
    read = FClipboard.Read(content);
    long lost = 0;
    if (read)
      sjis = content.exact ? codes->FromOther(content.sjis, content.meanings, &lost)
                           : codes->FromUtf8(content.utf8, &lost);
    replaced = static_cast<int>(lost);
  } else {
    read = FClipboard.ReadText(sjis, &replaced);
  }
  if (read && replaced > 0 && OnPasteReplaced) OnPasteReplaced(replaced);
  return read;
}

QString TSonEditWidget::TextForOutside(std::string_view sjis) const {
  const TTextCodes *codes = FEdit->Codes();
  return codes ? plat::Utf8ToQString(codes->ToUtf8(sjis)) : plat::SjisToQString(sjis);
}

std::string TSonEditWidget::TextFromOutside(const QString &text, int *replaced) {
  TTextCodes *codes = FEdit->Codes();
  if (!codes) {
    bool lossy = false;
    std::string sjis = plat::QStringToSjis(text, &lossy);
    if (replaced) *replaced = lossy ? 1 : 0;
    return sjis;
  }
  long lost = 0;
  const QByteArray utf8 = text.toUtf8();
  std::string sjis = codes->FromUtf8(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), &lost);
  if (replaced) *replaced = static_cast<int>(lost);
  return sjis;
}

void TSonEditWidget::OfferPrimarySelection() {
  QClipboard *board = QGuiApplication::clipboard();
  if (!board || !board->supportsSelection() || FPrimary) return;
  FPrimary = new PrimarySelectionData(this);
  board->setMimeData(FPrimary, QClipboard::Selection); // the clipboard owns it
}

// Middle click: the primary selection goes in at the clicked place, as one
// insertion.
void TSonEditWidget::PastePrimaryAt(const QPoint &point) {
  QClipboard *board = QGuiApplication::clipboard();
  if (!board || !board->supportsSelection() || FEdit->ReadOnly) return;
  const QString text = board->text(QClipboard::Selection);
  if (text.isEmpty()) return;
  int replaced = 0;
  std::string sjis;
  if (FEdit->Codes()) {
    QString upToNul = text.left(text.indexOf(QChar(0)));
    sjis = plat::ToCrLf(TextFromOutside(upToNul, &replaced));
  } else {
    sjis = plat::ClipboardTextToSjis(text, &replaced);
  }
  const plat::TPoint pos = FEdit->PointToPos({point.x(), point.y()});
  FEdit->InsertText(pos.x, pos.y, sjis);
  if (replaced > 0 && OnPasteReplaced) OnPasteReplaced(replaced);
}

void TSonEditWidget::WriteClipboardText(std::string_view sjis) {
  const TTextCodes *codes = FEdit->Codes();
  const bool written =
      codes ? FClipboard.Write(sjis, codes->ToUtf8(plat::UpToNul(sjis)), codes->Meanings(sjis))
            : FClipboard.WriteText(sjis);
  if (!written) ShowErrorBox("Error:OC007");
}

// ---- font, errors, focus, window ------------------------------------------------

void TSonEditWidget::SetFont(const TSonEditFont &font) {
  FFontSpec = SpecOf(font);
  FFont = plat::MakeQFont(FFontSpec);
  *FMetrics = plat::QtTextMetrics(FFontSpec); // in place: Metrics() references stay valid
  viewport()->update();
  QGuiApplication::inputMethod()->update(Qt::ImFont | Qt::ImCursorRectangle);
}

void TSonEditWidget::SetBackslashGlyph(plat::BackslashGlyph glyph) {
  if (glyph == FBackslash) return;
  FBackslash = glyph;
  viewport()->update();
}

void TSonEditWidget::ShowErrorBox(const std::string &text) {
  ReportLater(text, false);
}

void TSonEditWidget::SetFocus() {
  setFocus(Qt::OtherFocusReason);
}

bool TSonEditWidget::Focused() const {
  return hasFocus();
}

void TSonEditWidget::RecreateWindow() {
  ApplyWindowStyle();
  viewport()->update();
}

// What the engine's properties ask of the window itself: its scroll bars and
// its border.
void TSonEditWidget::ApplyWindowStyle() {
  setVerticalScrollBarPolicy(FEdit->VertScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(FEdit->HorzScrollBar ? Qt::ScrollBarAlwaysOn
                                                    : Qt::ScrollBarAlwaysOff);
  SetBorder(FEdit->BorderStyle() == TBorderStyle::bsSingle);
}

void TSonEditWidget::SetBorder(bool single) {
  setFrameStyle(single ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
}

void TSonEditWidget::ShowPopupMenu(plat::TPoint pos) {
  if (FPopupMenu) FPopupMenu->popup(viewport()->mapToGlobal(QPoint(pos.x, pos.y)));
}

void TSonEditWidget::SetCursor(int cursor) {
  viewport()->setCursor(sonedit::CursorFor(cursor));
}

// ---- input method ---------------------------------------------------------------

void TSonEditWidget::SetCompositionPos(plat::TPoint pos) {
  const QPoint p(pos.x, pos.y);
  if (p == FCompositionPos) return;
  if (!FPreedit.isEmpty()) viewport()->update(PreeditRect());
  FCompositionPos = p;
  if (!FPreedit.isEmpty()) viewport()->update(PreeditRect());
  QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TSonEditWidget::CompleteComposition() {
  if (!FPreedit.isEmpty()) QGuiApplication::inputMethod()->commit();
}

void TSonEditWidget::inputMethodEvent(QInputMethodEvent *event) {
  Guard([&] {
    const QString commit = event->commitString();
    const QString preedit = event->preeditString();
    const bool wasComposing = FEdit->Composing();
    if (!wasComposing && (!commit.isEmpty() || !preedit.isEmpty()))
      FEdit->Input().CompositionStart();
    if (!commit.isEmpty()) FEdit->Input().CompositionResult(TextFromOutside(commit, nullptr));
    viewport()->update(PreeditRect());
    FPreedit = preedit;
    FPreeditCursor = preedit.size();
    FPreeditFormats.clear();
    for (const QInputMethodEvent::Attribute &a : event->attributes()) {
      if (a.type == QInputMethodEvent::Cursor) {
        FPreeditCursor = std::clamp(a.start, 0, int(preedit.size()));
      } else if (a.type == QInputMethodEvent::TextFormat && a.length > 0) {
        const int start = std::clamp(a.start, 0, int(preedit.size()));
        const int length = std::min(a.length, int(preedit.size()) - start);
        const QTextCharFormat format = qvariant_cast<QTextFormat>(a.value).toCharFormat();
        if (length > 0) FPreeditFormats.push_back({start, length, format});
      }
    }
    viewport()->update(PreeditRect());
    UpdateCaretArea();
    if (preedit.isEmpty() && FEdit->Composing()) FEdit->Input().CompositionEnd();
  });
  event->accept();
}

QVariant TSonEditWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  switch (query) {
  case Qt::ImEnabled:
    return !FEdit->ReadOnly;
  case Qt::ImCursorRectangle: {
    // In this widget's coordinates: the viewport sits inside the frame.
    const QRect caret(CompositionPoint(), QSize(FCaretSize.width(), FMetrics->CharHeight()));
    return caret.translated(viewport()->pos());
  }
  case Qt::ImFont:
    return FFont;
  case Qt::ImCursorPosition:
  case Qt::ImAnchorPosition:
    return 0;
  case Qt::ImSurroundingText:
  case Qt::ImCurrentSelection:
    return QString();
  case Qt::ImHints:
    return static_cast<int>(Qt::ImhMultiLine);
  default:
    return QAbstractScrollArea::inputMethodQuery(query);
  }
}

// ---- keyboard, mouse, wheel, focus, size --------------------------------------------

bool TSonEditWidget::event(QEvent *event) {
  // With WantTabs, Tab and Backtab are the engine's keys, not focus moves.
  if (event->type() == QEvent::KeyPress && FEdit->WantTabs) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

bool TSonEditWidget::focusNextPrevChild(bool next) {
  return !FEdit->WantTabs && QAbstractScrollArea::focusNextPrevChild(next);
}

void TSonEditWidget::keyPressEvent(QKeyEvent *event) {
  Guard([&] {
    const TShiftState shift = ShiftStateFor(event->modifiers());
    if (const WORD vk = VirtualKeyFor(event->key())) {
      if (HasAlt(shift) || vk == VK_MENU)
        FEdit->Input().SysKeyDown(vk, shift);
      else
        FEdit->Input().KeyDown(vk, shift);
    }
    const QString text = event->text();
    if (text.isEmpty() || HasCtrl(shift) || HasAlt(shift)) return;
    const std::string sjis = TextFromOutside(text, nullptr);
    // Keyboards that give double-byte characters directly type them as an
    // input method would; single bytes are the engine's character messages.
    if (sjis.size() == 1)
      FEdit->Input().KeyPress(static_cast<unsigned char>(sjis[0]), shift);
    else if (!FEdit->ReadOnly && !sjis.empty() && static_cast<unsigned char>(sjis[0]) >= 0x20)
      FEdit->TypeText(sjis);
  });
  event->accept();
}

void TSonEditWidget::keyReleaseEvent(QKeyEvent *event) {
  // A held key repeats as presses only: the engine counts repeats until the
  // key is really let go.
  if (event->isAutoRepeat()) {
    event->accept();
    return;
  }
  Guard([&] {
    if (const WORD vk = VirtualKeyFor(event->key()))
      FEdit->Input().KeyUp(vk, ShiftStateFor(event->modifiers()));
  });
  event->accept();
}

void TSonEditWidget::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::MiddleButton) {
    Guard([&] { PastePrimaryAt(event->position().toPoint()); });
    event->accept();
    return;
  }
  Guard([&] {
    const QPoint p = event->position().toPoint();
    FEdit->Input().MouseDown(ButtonOf(event->button()),
                             ShiftStateFor(event->modifiers(), event->buttons()), p.x(), p.y());
  });
  event->accept();
}

void TSonEditWidget::mouseDoubleClickEvent(QMouseEvent *event) {
  Guard([&] {
    const QPoint p = event->position().toPoint();
    FEdit->Input().MouseDown(ButtonOf(event->button()),
                             ShiftStateFor(event->modifiers(), event->buttons()) | ssDouble, p.x(),
                             p.y());
    if (event->button() == Qt::LeftButton) FEdit->Input().DblClick();
  });
  event->accept();
}

void TSonEditWidget::mouseMoveEvent(QMouseEvent *event) {
  Guard([&] {
    const QPoint p = event->position().toPoint();
    FEdit->Input().MouseMove(ShiftStateFor(event->modifiers(), event->buttons()), p.x(), p.y());
  });
  event->accept();
}

void TSonEditWidget::mouseReleaseEvent(QMouseEvent *event) {
  Guard([&] {
    const QPoint p = event->position().toPoint();
    FEdit->Input().MouseUp(ButtonOf(event->button()),
                           ShiftStateFor(event->modifiers(), event->buttons()), p.x(), p.y());
  });
  event->accept();
}

void TSonEditWidget::wheelEvent(QWheelEvent *event) {
  // Raw deltas: the engine sums fine steps into notches of 120.
  const int delta = event->angleDelta().y();
  if (OnCtrlWheel && (event->modifiers() & Qt::ControlModifier)) {
    if (delta != 0) Guard([&] { OnCtrlWheel(delta); });
    event->accept();
    return;
  }
  if (delta != 0) Guard([&] { FEdit->Input().MouseWheel(delta); });
  event->accept();
}

void TSonEditWidget::focusInEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusInEvent(event);
  Guard([&] { FEdit->Input().FocusIn(); });
}

void TSonEditWidget::focusOutEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusOutEvent(event);
  Guard([&] {
    // An input method may drop its composition without telling: what was
    // being composed is not left on the screen, and the composition ends.
    if (!FPreedit.isEmpty()) {
      viewport()->update(PreeditRect());
      FPreedit.clear();
      FPreeditFormats.clear();
    }
    if (FEdit->Composing()) FEdit->Input().CompositionEnd();
    FEdit->Input().FocusOut();
  });
}

void TSonEditWidget::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  // The engine re-wraps once a burst of resizes is over (its zero timer).
  Guard([&] { FEdit->Input().Resize(viewport()->width(), viewport()->height()); });
}

TShiftState TSonEditWidget::KeyboardState() const {
  return ShiftStateFor(QGuiApplication::queryKeyboardModifiers());
}
