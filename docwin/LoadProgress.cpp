/*
 * Holds the strip back while a load is quick: Begin only starts the timer, and End stops it, so a
 * load that ends first shows nothing. Follow turns reports from the loading thread into queued
 * SetProgress calls, so the widgets are touched on their own thread alone.
 */
#include "docwin/LoadProgress.h"

#include "model/DocCodec.h"
#include "model/DocLoad.h"
#include "plat/qt/QtTimerOnce.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <atomic>

namespace {

constexpr int BarSteps = 1000;

} // namespace

TLoadProgressBar::TLoadProgressBar(QWidget *parent)
    : QWidget(parent), FTimer(std::make_unique<plat::QtTimerOnce>()) {
  setObjectName("LoadProgress");
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(4, 2, 4, 2);
  NameLabel = new QLabel(this);
  Bar = new QProgressBar(this);
  Bar->setRange(0, BarSteps);
  CancelButton = new QPushButton(QString::fromUtf8("キャンセル"), this);
  row->addWidget(NameLabel);
  row->addWidget(Bar, 1);
  row->addWidget(CancelButton);
  connect(CancelButton, &QPushButton::clicked, this, [this] {
    if (OnCancel) OnCancel();
  });
  hide();
}

TLoadProgressBar::~TLoadProgressBar() = default;

void TLoadProgressBar::SetTimer(std::unique_ptr<plat::TTimerOnce> timer) {
  FTimer = std::move(timer);
}

void TLoadProgressBar::Begin(const std::string &fileName) {
  NameLabel->setText(QString::fromStdString(NamePart(fileName)));
  Bar->setValue(0);
  FTimer->Start(ShowAfterMs, [this] { show(); });
}

void TLoadProgressBar::End() {
  FTimer->Stop();
  hide();
}

void TLoadProgressBar::SetProgress(std::int64_t done, std::int64_t total) {
  if (total <= 0) return;
  // Multiplied before dividing, in 64 bits: 1500 of 4000 gives step 375 of 1000, where dividing
  // first would give 0.
  Bar->setValue(static_cast<int>(done * BarSteps / total));
}

void TLoadProgressBar::Follow(TLoadProgress &progress) {
  // Shared so that it outlives this call along with the handler, and atomic for reports from
  // another thread. No step equals -1, so the first report is posted even at step 0.
  auto shown = std::make_shared<std::atomic<std::int64_t>>(-1);
  progress.OnReach = [this, &progress, shown](std::int64_t done) {
    const std::int64_t total = progress.Total();
    const std::int64_t step = total > 0 ? done * BarSteps / total : 0;
    if (shown->exchange(step) == step) return;
    QMetaObject::invokeMethod(
        this, [this, done, total] { SetProgress(done, total); }, Qt::QueuedConnection);
  };
}
