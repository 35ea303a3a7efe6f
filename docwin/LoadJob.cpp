#include "docwin/LoadJob.h"

#include "editor/SonEdit.h"
#include "plat/qt/QtTextMetrics.h"

#include <QMetaObject>

#include <exception>
#include <system_error>
#include <utility>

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
  FDone = nullptr;
}

void TLoadJob::Join() {
  if (FThread.joinable()) FThread.join();
}

void TLoadJob::ReadStep() {
  Step = Open.Read(Progress, &Prepared());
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

void TLoadJob::Run(void (TLoadJob::*step)(), QObject *context, TDone done) {
  Join();
  FDone = std::move(done);
  // The first page goes to the window as the end does: by a weak reference.
  Open.Load.OnFirstPage = [context, weak = weak_from_this()](std::string page) {
    QMetaObject::invokeMethod(
        context,
        [weak, page = std::move(page)] {
          const std::shared_ptr<TLoadJob> job = weak.lock();
          if (job && job->FDone && job->OnFirstPage) job->OnFirstPage(page);
        },
        Qt::QueuedConnection);
  };
  // `context` outlives the thread: its owner abandons the job before it goes.
  // The thread holds the job by `this` alone, which stays valid because the
  // job joins the thread before it goes; the end it posts (and every copy
  // Qt makes of it) holds a weak reference, taken here.
  try {
    FThread = std::thread([this, step, context, weak = weak_from_this()] {
      (this->*step)();
      QMetaObject::invokeMethod(
          context, [weak] { Deliver(weak); }, Qt::QueuedConnection);
      if (AfterPosting) AfterPosting();
    });
  } catch (const std::system_error &) {
    // No thread to be had: the window waits instead.
    (this->*step)();
    Deliver(weak_from_this());
  }
}

// On the window's thread: the job, if it is still there and still waited for,
// hears that its step ended. The reference taken here ends here, on this
// thread, after `done` has run.
void TLoadJob::Deliver(const std::weak_ptr<TLoadJob> &weak) {
  const std::shared_ptr<TLoadJob> job = weak.lock();
  if (!job) return;
  TDone done = std::exchange(job->FDone, nullptr);
  if (done) done(job);
}
