#include "ui/wfInfoCore.h"

#include "plat/qt/QtSurface.h"

#include "model/AskLayout.h"
#include "plat/qt/QtTimerOnce.h"
#include "ui/BoxStacking.h"
#include "ui/MessageFit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A label that reports a left click released over it.
class ClickLabel : public QLabel {
public:
  ClickLabel(const QString &text, QWidget *parent, std::function<void()> onClick)
      : QLabel(text, parent), FOnClick(std::move(onClick)) {}

protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so the position is tested: dragging off the label before letting go cancels the click.
    if (FOnClick && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
      FOnClick();
    QLabel::mouseReleaseEvent(event);
  }

private:
  std::function<void()> FOnClick;
};

// The height the message of a box with `choices` choices may take: the
// screen's, less the choices, the button and the window's frame.
int MessageHeightLimit(int choices) {
  const QScreen *screen = QGuiApplication::primaryScreen();
  const int height = screen ? screen->availableGeometry().height() : 768;
  return std::max(height * 9 / 10 - 60 - std::max(choices, 2) * 16 - 18, 48);
}

// Over the middle of the window that asks, else of the screen, and on the
// screen that window is on.
void PlaceBox(QDialog &box, QWidget *over) {
  QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = over ? over->frameGeometry() : QRect();
  const plat::TPoint at = AskBoxPlace(
      frame.isEmpty() ? plat::TRect{}
                      : plat::RectFromSize(frame.x(), frame.y(), frame.width(), frame.height()),
      box.width(), box.height(),
      plat::RectFromSize(area.x(), area.y(), area.width(), area.height()));
  box.move(at.x, at.y);
}

} // namespace

QColor ToQColor(TColor color) {
  return plat::ToQColor(color);
}

// Entries and records are held by pointer, so a record keeps its address while FEntries grows or
// shifts. Callers rely on that address as the PMesDt.
struct TwfInfoCore::Entry {
  std::unique_ptr<TMesDt> Record;
  std::unique_ptr<TStripTimer> Timer;
  // Counted up from 1 and not reused, whereas the address of a freed record may be given to a
  // later one.
  std::uint64_t Id = 0;
};

TwfInfoCore::TwfInfoCore(QWidget *parent, TStripTimerFactory timers)
    : QFrame(parent), FTimers(std::move(timers)) {
  if (!FTimers) FTimers = [] { return std::make_unique<plat::QtTimerOnce>(); };
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setAlignment(Qt::AlignTop);
  // The strip takes the height of its labels.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Stops the timers, whose callbacks capture this. OnDelMes is not called here, and the labels go
// as child widgets of the frame.
TwfInfoCore::~TwfInfoCore() {
  for (auto &e : FEntries)
    if (e->Timer) e->Timer->Stop();
}

PMesDt TwfInfoCore::Add(const std::string &msg, int time, bool clickable, int data) {
  auto entry = std::make_unique<Entry>();
  entry->Id = FNextId++;
  entry->Record = std::make_unique<TMesDt>();
  entry->Record->Data = data;
  const QString text = QString::fromStdString(msg);
  const std::uint64_t id = entry->Id;
  QLabel *label = clickable ? new ClickLabel(text, this, [this, id] { PostClick(id); })
                            : new QLabel(text, this);
  QPalette pal = label->palette();
  // The colour is read at this moment; changing TextColor or CCTextColor later affects messages
  // added afterwards.
  pal.setColor(QPalette::WindowText, ToQColor(clickable ? CCTextColor : TextColor));
  label->setPalette(pal);
  if (clickable) label->setCursor(Qt::PointingHandCursor);
  entry->Record->Label = label;
  layout()->addWidget(label);

  PMesDt record = entry->Record.get();
  FEntries.push_back(std::move(entry));
  // Called once the entry is in FEntries, so the handler can already find the message through
  // Messages or remove it with Del.
  if (OnAddMes) OnAddMes(this, record);
  // The limit itself does not count: 50 leaves the message until Del, 51 starts a timer.
  if (time > 50) {
    Entry *e = FindById(id);
    if (!e) return record; // OnAddMes removed it already
    e->Timer = FTimers();
    e->Timer->Start(time, [this, id] {
      if (Entry *fired = FindById(id)) fired->Timer->Stop();
      PostDel(id);
    });
  }
  return record;
}

// Find compares addresses without reading through mes, so null matches nothing and returns here.
void TwfInfoCore::Del(PMesDt mes) {
  if (!Find(mes)) return;
  if (OnDelMes) OnDelMes(this, mes);
  Entry *e = Find(mes); // the handler may have removed it itself
  if (!e) return;
  if (e->Timer) e->Timer->Stop();
  // Frees the label at once, which is why a click is posted and not handled inside the label's own
  // mouse event. The erase comes last, because it frees the record and timer that e still refers
  // to.
  delete e->Record->Label;
  FEntries.erase(
      std::find_if(FEntries.begin(), FEntries.end(), [e](const auto &p) { return p.get() == e; }));
}

void TwfInfoCore::DoProc(PMesDt mes) {
  if (OnClickLabel) OnClickLabel(this, mes);
}

// Returns a copy of the list, so removing messages while walking it does not disturb the loop; a
// pointer in it is valid until its message is removed.
std::vector<PMesDt> TwfInfoCore::Messages() const {
  std::vector<PMesDt> out;
  for (const auto &e : FEntries)
    out.push_back(e->Record.get());
  return out;
}

TwfInfoCore::Entry *TwfInfoCore::Find(PMesDt mes) {
  for (auto &e : FEntries)
    if (e->Record.get() == mes) return e.get();
  return nullptr;
}

TwfInfoCore::Entry *TwfInfoCore::FindById(std::uint64_t id) {
  for (auto &e : FEntries)
    if (e->Id == id) return e.get();
  return nullptr;
}

// Removal and click travel through the event queue, so they run after the
// timer callback or the label's click handler has returned. They name the
// message by its serial number: a message removed meanwhile is not found.
void TwfInfoCore::PostDel(std::uint64_t id) {
  QMetaObject::invokeMethod(
      this,
      [this, id] {
        RunShowingErrors([&] {
          if (Entry *e = FindById(id)) Del(e->Record.get());
        });
      },
      Qt::QueuedConnection);
}

void TwfInfoCore::PostClick(std::uint64_t id) {
  QMetaObject::invokeMethod(
      this,
      [this, id] {
        RunShowingErrors([&] {
          if (Entry *e = FindById(id)) DoProc(e->Record.get());
        });
      },
      Qt::QueuedConnection);
}

void TwfInfoCore::Tell(const std::string &msg, QWidget *over) {
  Ask(msg, {}, 0, 0, over);
}

int TwfInfoCore::Ask(const std::string &msg, const std::vector<std::string> &items,
                     int defaultIndex, int cancelResult, QWidget *over) {
  const int n = static_cast<int>(items.size());
  TSeamQuestion q{n == 0 ? TellerCaption : AskerCaption, msg, items,
                  AskDefaultIndex(defaultIndex, n)};
  QPointer<QWidget> asking(over ? over->window() : nullptr);
  return TDialogSeam::Put(q, [this, cancelResult, asking](const TSeamQuestion &qq) {
    return RunAskDialog(qq, cancelResult, asking);
  });
}

// The box is a child of the window that asks, so that the window manager
// keeps it above that window; when that window goes while the box is up,
// the box goes with it.
int TwfInfoCore::RunAskDialog(const TSeamQuestion &q, int cancelResult, QWidget *over) {
  QPointer<Twficf> box = new Twficf(over ? over : this);
  Twficf &dialog = *box;
  // Above a window that stays on top (the find dialog); the keyboard goes
  // back where it was when the box closes.
  const TBoxStacking stacking(dialog);
  const int n = static_cast<int>(q.Choices.size());
  dialog.setWindowTitle(QString::fromStdString(q.Caption));
  dialog.CancelResult = cancelResult;
  dialog.OkResult = q.DefaultIndex;

  auto *label = new QLabel(QString::fromStdString(q.Text).replace("\r\n", "\n"), &dialog);
  label->adjustSize();
  const QFontMetrics fm = dialog.fontMetrics();
  std::vector<int> itemWidths;
  for (const std::string &item : q.Choices)
    itemWidths.push_back(fm.horizontalAdvance(QString::fromStdString(item)));
  int textWidth = WidestLine(fm, label->text());
  int textHeight = label->height();
  QWidget *message = label;
  // A message taller than the screen (several long paths, cut into lines)
  // scrolls, so that the choices and the button stay within reach.
  if (const int most = MessageHeightLimit(n); textHeight > most) {
    auto *scroll = new QScrollArea(&dialog);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(label);
    textWidth += scroll->verticalScrollBar()->sizeHint().width();
    textHeight = most;
    message = scroll;
  }
  const TAskLayout l = ComputeAskLayout(textWidth, textHeight, itemWidths);

  message->setGeometry(l.Label.left, l.Label.top, l.Label.Width(), l.Label.Height());
  QRadioButton *preselected = nullptr;
  for (int i = 0; i < n; ++i) {
    auto *radio = new QRadioButton(QString::fromStdString(q.Choices[i]), &dialog);
    const plat::TRect &r = l.Items[i];
    radio->setGeometry(r.left, r.top, r.Width(), r.Height());
    radio->setObjectName(QStringLiteral("item%1").arg(i + 1));
    radio->setChecked(i + 1 == q.DefaultIndex);
    dialog.AddChoice(radio);
    if (i + 1 == q.DefaultIndex) preselected = radio;
    // Chosen by a click or by the arrow keys alike.
    QObject::connect(radio, &QRadioButton::toggled, &dialog, [d = &dialog, i](bool on) {
      if (on) d->OkResult = i + 1;
    });
  }
  auto *bevel = new QFrame(&dialog);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(l.Bevel.left, l.Bevel.top, l.Bevel.Width(), l.Bevel.Height());

  dialog.OKButton->setText(n == 0 ? QStringLiteral("了解") : QStringLiteral("決定"));
  dialog.OKButton->setGeometry(l.OkButton.left, l.OkButton.top, l.OkButton.Width(),
                               l.OkButton.Height());
  dialog.setFixedSize(l.ClientWidth, l.ClientHeight);
  PlaceBox(dialog, over);
  // The preselected choice holds the keyboard: the first arrow key moves to
  // the next choice, Enter takes the choice shown.
  if (preselected)
    preselected->setFocus();
  else
    dialog.OKButton->setFocus();
  const int result = dialog.exec();
  if (!box) return q.DefaultIndex; // its window went, and the box with it
  delete box;
  return result;
}

Twficf::Twficf(QWidget *parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowStaysOnTopHint);
  setModal(true);
  OKButton = new QPushButton(this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, [this] {
    // Must be set before done, which refuses to close otherwise. OkResult is read at the click, so
    // the latest choice counts.
    CanClose = true;
    done(OkResult);
  });
}

void Twficf::AddChoice(QRadioButton *item) {
  FChoices.push_back(item);
  // The filter sees the arrow keys before the radio button's own handling of them.
  item->installEventFilter(this);
}

// Up and Down (Left and Right alike) choose the neighbouring choice and take
// the focus there, so that what Enter takes is what the box shows.
bool Twficf::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent *>(event)->key();
  int step = 0;
  if (key == Qt::Key_Down || key == Qt::Key_Right) step = 1;
  if (key == Qt::Key_Up || key == Qt::Key_Left) step = -1;
  auto at = std::find(FChoices.begin(), FChoices.end(), watched);
  if (step == 0 || at == FChoices.end()) return QDialog::eventFilter(watched, event);
  // Down on the second of three gives index 2 and checks the third, whose toggled signal updates
  // OkResult. Up on the first gives -1 and nothing moves.
  const auto index = (at - FChoices.begin()) + step;
  if (index >= 0 && index < static_cast<std::ptrdiff_t>(FChoices.size())) {
    QRadioButton *next = FChoices[static_cast<std::size_t>(index)];
    next->setChecked(true);
    next->setFocus(Qt::TabFocusReason);
  }
  // The key is consumed at either end too, so the selection does not wrap round.
  return true;
}

void Twficf::done(int result) {
  if (!CanClose) return; // only the button ends the dialog
  QDialog::done(result);
}

// Escape asks to close with the cancel result, which is refused like every
// close before the button.
void Twficf::reject() {
  done(CancelResult);
}

void Twficf::closeEvent(QCloseEvent *event) {
  if (CanClose)
    QDialog::closeEvent(event);
  else
    event->ignore();
}
