// The editor control on the screen: a scroll area that owns a ZIvoVodu engine
// and carries out what the engine asks of its window (TSonEditHost). The
// widget decides nothing about the text: it translates Qt's events into the
// engine's virtual keys, client points and composition calls, and paints the
// dirty region by asking the engine to paint it through a QtSurface. Rows
// paint their own background, so the viewport never erases itself.
#pragma once

#include "editor/SonEdit.h"
#include "editor/SonEditHost.h"
#include "plat/Surface.h"
#include "plat/qt/QtClipboard.h"
#include "plat/qt/QtTextMetrics.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTextCharFormat>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QMenu;

class TSonEditWidget : public QAbstractScrollArea, public TSonEditHost {
  Q_OBJECT
public:
  explicit TSonEditWidget(QWidget *parent = nullptr);
  ~TSonEditWidget() override;

  ZIvoVodu &Edit() { return *FEdit; }
  const ZIvoVodu &Edit() const { return *FEdit; }

  // The menu the right button opens (not owned); none: no menu.
  void SetPopupMenu(QMenu *menu) { FPopupMenu = menu; }
  // A paste from the clipboard or the primary selection replaced this many
  // characters Shift-JIS cannot hold by "?" (the window says so).
  std::function<void(int replaced)> OnPasteReplaced;
  // Text between the control and other programs (the clipboard, the
  // primary selection, the input method, the keyboard), through the
  // document's codes when the engine has them (ZIvoVodu::Codes), else as
  // CP932. `replaced` counts the characters the text cannot hold, which
  // became "?".
  QString TextForOutside(std::string_view sjis) const;
  std::string TextFromOutside(const QString &text, int *replaced);
  // Caret blink half-period in milliseconds; 0 keeps the caret steadily on.
  void SetCaretBlinkInterval(int ms);
  // How the single byte 0x5C is drawn (repaints when it changes).
  void SetBackslashGlyph(plat::BackslashGlyph glyph);
  plat::BackslashGlyph BackslashGlyph() const { return FBackslash; }
  // The wheel turned with Ctrl held (its raw delta): given to this handler
  // instead of scrolling, when there is one.
  std::function<void(int delta)> OnCtrlWheel;

  // ---- what the shell shows, for the window code and for tests
  bool CaretShown() const; // shown, not parked, in the blink's on phase
  QRect CaretRect() const; // in viewport coordinates
  const QString &PreeditText() const { return FPreedit; }
  bool TimerActive(int id) const;
  // Runs the engine's handler of timer `id` now (tests drive the autoscroll
  // without waiting for the clock).
  void FireTimer(int id);
  QFont CurrentFont() const { return FFont; }

  // ---- TSonEditHost
  void InvalidateRect(const plat::TRect &rect) override;
  void InvalidateAll() override;
  void ScrollRect(const plat::TRect &rect, int dx, int dy) override;
  void SetScrollRange(TScrollBarKind bar, int min, int max) override;
  void SetScrollPos(TScrollBarKind bar, int pos) override;
  void EnableScrollBar(TScrollBarKind bar, bool enabled) override;
  void ShowScrollBar(TScrollBarKind bar, bool shown) override;
  int VertScrollBarWidth() const override;
  void CreateCaret(int width, int height) override;
  void SetCaretPos(plat::TPoint pos) override;
  void ShowCaret() override;
  void HideCaret() override;
  void StartTimer(int id, int intervalMs) override;
  void StopTimer(int id) override;
  bool HasClipboardText() const override;
  bool ReadClipboardText(std::string &sjis) override;
  void WriteClipboardText(std::string_view sjis) override;
  void SetFont(const TSonEditFont &font) override;
  const plat::TextMetrics &Metrics() const override { return *FMetrics; }
  void ShowErrorBox(const std::string &text) override;
  void SetFocus() override;
  bool Focused() const override;
  void RecreateWindow() override;
  void SetBorder(bool single) override;
  void ShowPopupMenu(plat::TPoint pos) override;
  void SetCursor(int cursor) override;
  void SetCompositionPos(plat::TPoint pos) override;
  void CompleteComposition() override;
  TShiftState KeyboardState() const override;

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  void inputMethodEvent(QInputMethodEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent *event) override;

private:
  // Runs an event handler's work; an exception is shown in the program's
  // error box and the control carries on.
  void Guard(const std::function<void()> &work);
  void ReportLater(const std::string &text, bool exception);
  void PaintPreedit(class QPainter &painter);
  void PaintCaret(class QPainter &painter);
  QRect PreeditRect() const;
  QPoint CompositionPoint() const;
  void UpdateCaretArea();
  void BlinkCaret();
  void OnScrollAction(TScrollBarKind bar, int action);
  int PageStepFor(TScrollBarKind bar, int range) const;
  void ApplyWindowStyle();
  void OfferPrimarySelection();
  void PastePrimaryAt(const QPoint &point);

  std::unique_ptr<plat::QtTextMetrics> FMetrics; // before FEdit: the engine measures at once
  plat::BackslashGlyph FBackslash = plat::BackslashGlyph::AsFont;
  QFont FFont;
  plat::FontSpec FFontSpec;
  plat::QtClipboard FClipboard;
  std::unique_ptr<ZIvoVodu> FEdit;
  plat::TSubscription FSelectionChanged;

  QSize FCaretSize{2, 16};
  QPoint FCaretPos{0, -1000};
  bool FCaretShown = false;
  bool FCaretBlinkOn = true;
  QTimer FBlink;
  std::map<int, QTimer *> FTimers;

  // A segment of the preedit the input method formats (the one being converted).
  struct TPreeditFormat {
    int start = 0, length = 0;
    QTextCharFormat format;
  };
  QString FPreedit;
  int FPreeditCursor = 0;
  std::vector<TPreeditFormat> FPreeditFormats;
  QPoint FCompositionPos;

  QMenu *FPopupMenu = nullptr;
  QPointer<class QMimeData> FPrimary; // our offer of the X11 primary selection
  bool FSyncingBars = false;          // the engine sets a bar: not a user's scroll
  bool FPainting = false;
};
