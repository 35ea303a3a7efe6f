// Painting the editor control on the screen, through the real shell and Qt's
// backing store (offscreen platform), at 1280 x 800:
//   - a full repaint of a page of Japanese text (about 40 rows);
//   - one keystroke and the partial repaint it causes;
//   - one wheel notch and its repaint, in wrapped documents of 10,000 and
//     1,000,000 rows (the step must not grow with the document).
// Peers in the same run: a plain widget that draws the same page with one
// QPainter::drawText per row (the floor of Qt's text drawing), and
// QPlainTextEdit typing one character and scrolling one wheel notch.
#include "plat/CodePage.h"
#include "ui/SonEditWidget.h"

#include <QApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 800;

// Deterministic Japanese prose: `lines` logical lines of about `bytes` bytes
// in Shift-JIS, CR LF line ends.
std::string JapaneseText(int lines, int bytes) {
  static const char *const words[] = {
      "吾輩は",     "猫である。", "名前は",   "まだ無い。", "どこで",  "生れたか", "とんと",
      "見当が",     "つかぬ。",   "テキスト", "エディタ",   "Torvel ", "日本語の", "文章を",
      "編集する。", "ｶﾀｶﾅ",       "123 ",     "「引用」",   "、"};
  std::string utf8;
  unsigned seed = 12345;
  for (int i = 0; i < lines; ++i) {
    std::string line;
    while (static_cast<int>(plat::Utf8ToSjis(line).text.size()) < bytes) {
      seed = seed * 1103515245u + 12345u;
      line += words[(seed >> 16) % (sizeof words / sizeof *words)];
    }
    utf8 += line + "\r\n";
  }
  return plat::Utf8ToSjis(utf8).text;
}

// Counts the paint events of a widget and the pixels they covered, to show
// that an iteration painted, and how much.
class PaintCounter : public QObject {
public:
  explicit PaintCounter(QWidget *target) { target->installEventFilter(this); }
  long paints = 0;
  double pixels = 0;
  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == QEvent::Paint) {
      const QRect r = static_cast<QPaintEvent *>(event)->rect();
      ++paints;
      pixels += static_cast<double>(r.width()) * r.height();
    }
    return false;
  }
  void Report(benchmark::State &state) const {
    state.counters["paints/iter"] =
        benchmark::Counter(static_cast<double>(paints), benchmark::Counter::kAvgIterations);
    state.counters["px/iter"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
  }
};

// The page of a document as one widget on the screen.
struct EditorWindow {
  TSonEditWidget w;
  explicit EditorWindow(const std::string &text, bool wrap = true) {
    w.SetCaretBlinkInterval(0);
    w.Edit().Font.Size = 12; // 16 pixels: 41 rows on the page
    w.Edit().ApplySettings();
    w.Edit().SetWordWrap(wrap);
    w.resize(kWidth, kHeight);
    w.show();
    w.Edit().SetText(text);
    Flush();
  }
  void Flush() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(&w, QEvent::UpdateRequest);
  }
};

void BM_FullRepaint(benchmark::State &state) {
  EditorWindow win(JapaneseText(200, 140));
  PaintCounter counter(win.w.viewport());
  for (auto _ : state)
    win.w.viewport()->repaint();
  state.counters["rows"] = win.w.Edit().RowsPerPage();
  counter.Report(state);
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The floor: the same rows drawn whole with one drawText each.
class PlainPage : public QWidget {
public:
  std::vector<QString> rows;
  int pitch = 19, ascent = 14;
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int y = 4 + static_cast<int>(i) * pitch;
      p.fillRect(QRect(10, y, width() - 10, pitch), Qt::white);
      p.drawText(QPoint(10, y + ascent), rows[i]);
    }
    p.fillRect(QRect(0, 0, 10, height()), Qt::white);
  }
};

void BM_PeerPlainDrawTextPage(benchmark::State &state) {
  EditorWindow win(JapaneseText(200, 140));
  PlainPage page;
  const ZIvoVodu &ed = win.w.Edit();
  for (int r = 0; r < ed.RowsPerPage() && r < ed.RowCount(); ++r)
    page.rows.push_back(QString::fromStdU16String(plat::SjisToUtf16(ed.Lines().Row(r))));
  page.setFont(win.w.CurrentFont());
  page.pitch = ed.LinePitch();
  page.ascent = QFontMetrics(win.w.CurrentFont()).ascent();
  page.setAttribute(Qt::WA_OpaquePaintEvent);
  page.resize(kWidth, kHeight);
  page.show();
  QApplication::processEvents();
  for (auto _ : state)
    page.repaint();
  state.counters["rows"] = static_cast<double>(page.rows.size());
}
BENCHMARK(BM_PeerPlainDrawTextPage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// One key: 'a' typed, then taken back with BackSpace, in turns; each
// iteration is one keystroke and the repaint of what it changed.
void BM_KeystrokeRepaint(benchmark::State &state) {
  EditorWindow win(JapaneseText(200, 60), false);
  win.w.Edit().MoveCaretTo(20, 10, 0);
  win.Flush();
  PaintCounter counter(win.w.viewport());
  bool type = true;
  for (auto _ : state) {
    if (type)
      win.w.Edit().Input().KeyPress('a', 0);
    else
      win.w.Edit().Input().KeyDown(VK_BACK, 0);
    type = !type;
    QCoreApplication::sendPostedEvents(&win.w, QEvent::UpdateRequest);
  }
  counter.Report(state);
}
BENCHMARK(BM_KeystrokeRepaint)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_PeerPlainTextEditKeystroke(benchmark::State &state) {
  QPlainTextEdit edit;
  edit.setFont(QFont(QStringLiteral("IPAGothic"), 12));
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.setPlainText(
      QString::fromStdU16String(plat::SjisToUtf16(JapaneseText(200, 60))).replace("\r\n", "\n"));
  edit.resize(kWidth, kHeight);
  edit.show();
  QTextCursor cursor = edit.textCursor();
  cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, 10);
  cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 10);
  edit.setTextCursor(cursor);
  QApplication::processEvents();
  bool type = true;
  for (auto _ : state) {
    QKeyEvent press(QEvent::KeyPress, type ? Qt::Key_A : Qt::Key_Backspace, Qt::NoModifier,
                    type ? QStringLiteral("a") : QString());
    QApplication::sendEvent(&edit, &press);
    type = !type;
    QCoreApplication::sendPostedEvents(&edit, QEvent::UpdateRequest);
  }
}
BENCHMARK(BM_PeerPlainTextEditKeystroke)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void SendWheel(QWidget *target, int delta) {
  const QPointF at(100, 100);
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

// Logical lines of 150 bytes wrap into 3 rows at the default 72 columns.
void BM_WheelStep(benchmark::State &state) {
  const int rows = static_cast<int>(state.range(0));
  EditorWindow win(JapaneseText(rows / 3, 150));
  ZIvoVodu &ed = win.w.Edit();
  PaintCounter counter(win.w.viewport());
  for (auto _ : state) {
    if (ed.TopRow() >= ed.MaxTopRow()) {
      state.PauseTiming();
      ed.Input().VScroll(SB_TOP, 0);
      win.Flush();
      state.ResumeTiming();
    }
    SendWheel(win.w.viewport(), -120);
    QCoreApplication::sendPostedEvents(&win.w, QEvent::UpdateRequest);
  }
  state.counters["rows"] = ed.RowCount();
  counter.Report(state);
}
BENCHMARK(BM_WheelStep)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_PeerPlainTextEditWheelStep(benchmark::State &state) {
  const int rows = static_cast<int>(state.range(0));
  QPlainTextEdit edit;
  edit.setFont(QFont(QStringLiteral("IPAGothic"), 12));
  edit.setPlainText(QString::fromStdU16String(plat::SjisToUtf16(JapaneseText(rows / 3, 150)))
                        .replace("\r\n", "\n"));
  edit.resize(kWidth, kHeight);
  edit.show();
  QApplication::processEvents();
  QScrollBar *bar = edit.verticalScrollBar();
  for (auto _ : state) {
    if (bar->value() >= bar->maximum()) {
      state.PauseTiming();
      bar->setValue(0);
      QApplication::processEvents();
      state.ResumeTiming();
    }
    SendWheel(edit.viewport(), -120);
    QCoreApplication::sendPostedEvents(&edit, QEvent::UpdateRequest);
  }
}
BENCHMARK(BM_PeerPlainTextEditWheelStep)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
