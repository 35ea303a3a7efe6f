#include "docwin/LoadJob.h"

#include "editor/SonEdit.h"
#include "plat/qt/QtTextMetrics.h"

#include <QMetaObject>

#include <exception>
#include <system_error>

namespace {

// Metrics of the shown font for the job alone: the window may change its
// own in place (a new font) while the job measures. Metrics that are not
// Qt's (a test host's) never change and are shared.
std::unique_ptr<plat::TextMetrics> OwnMetrics(const plat::TextMetrics &shown) {
  if (const auto *qt = dynamic_cast<const plat::QtTextMetrics *>(&shown))
    return std::make_unique<plat::QtTextMetrics>(qt->Font());
  return nullptr;
}

} // namespace

TLoadJob::TLoadJob(std::string fileName, const ZIvoVodu &shown,
                   const plat::TextMetrics &shownMetrics)
    : Open(std::move(fileName)), FOwnMetrics(OwnMetrics(shownMetrics)),
      FMetrics(FOwnMetrics ? *FOwnMetrics : shownMetrics),
      FPrepared(std::make_unique<TPreparedRows>(shown, FMetrics)) {}

TLoadJob::~TLoadJob() {
  Abandon();
}

void TLoadJob::Cancel() {
  Progress.Cancel();
}

void TLoadJob::Abandon() {
  Cancel();
  Join();
}

void TLoadJob::Join() {
  if (FThread.joinable()) FThread.join();
}

void TLoadJob::ReadStep() {
  Step = Open.Read(Progress);
}

void TLoadJob::ConvertStep() {
  Step = Open.Convert(Progress, Prepared());
}

void TLoadJob::TakeSettings(const ZIvoVodu &shown) {
  FSettings = std::make_unique<TPreparedRows>(shown, FMetrics);
}

void TLoadJob::RewrapStep() {
  Rewrapped = true;
  try {
    Prepared().PrepareLike(FSettings->Rows());
    if (Progress.Cancelled()) Step = TLoadStep::Cancelled;
  } catch (const std::exception &e) {
    Open.Failure = e.what();
  }
}

void TLoadJob::Run(void (TLoadJob::*step)(), QObject *context, std::function<void()> done) {
  Join();
  // `context` outlives the thread: its owner abandons the job before it goes.
  // `done` is moved on, not kept: what it holds must never be released on
  // this thread (it may hold the job itself).
  try {
    FThread = std::thread([this, step, context, done]() mutable {
      (this->*step)();
      QMetaObject::invokeMethod(context, std::move(done), Qt::QueuedConnection);
    });
  } catch (const std::system_error &) {
    // No thread to be had: the window waits instead.
    (this->*step)();
    done();
  }
}
