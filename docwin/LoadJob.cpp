#include "docwin/LoadJob.h"

#include "model/FileText.h"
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

std::string NotOpened(const std::string &fileName) {
  return CannotOpenText(fileName);
}

} // namespace

TLoadJob::Host::Host(const plat::TextMetrics &shown)
    : FOwn(OwnMetrics(shown)), FMetrics(FOwn ? *FOwn : shown) {}
TLoadJob::Host::~Host() = default;

TLoadJob::TLoadJob(std::string fileName, const ZIvoVodu &shown,
                   const plat::TextMetrics &shownMetrics)
    : Load(std::move(fileName)), FHost(std::make_unique<Host>(shownMetrics)),
      FPrepared(std::make_unique<ZIvoVodu>(*FHost)) {
  FPrepared->PrepareLike(shown);
}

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
  try {
    Step = Load.Read(Progress);
  } catch (...) {
    // Whatever stopped the reading (no such file any more, not readable,
    // no memory for it) is told as a file that cannot be opened.
    Failure = NotOpened(Load.FileName());
  }
}

void TLoadJob::ConvertStep() {
  try {
    Step = Load.Convert(Progress);
    if (Step != TLoadStep::Done) return;
    CutRows(std::move(Load.Loaded().Text));
    Progress.Finish();
    if (Progress.Cancelled()) Step = TLoadStep::Cancelled;
  } catch (const std::exception &e) {
    Failure = e.what();
  } catch (...) {
    Failure = NotOpened(Load.FileName());
  }
}

void TLoadJob::TakeSettings(const ZIvoVodu &shown) {
  FSettings = std::make_unique<ZIvoVodu>(*FHost);
  FSettings->PrepareLike(shown);
}

void TLoadJob::RewrapStep() {
  Rewrapped = true;
  try {
    FPrepared->PrepareLike(*FSettings);
    if (Progress.Cancelled()) Step = TLoadStep::Cancelled;
  } catch (const std::exception &e) {
    Failure = e.what();
  }
}

// The rows become slices of the loaded text itself, with no copy: cut as
// whole lines first, then wrapped in place.
void TLoadJob::CutRows(std::string &&given) {
  const bool wrap = FPrepared->WordWrap();
  FPrepared->SetWordWrap(false);
  {
    std::string text = std::move(given);
    FPrepared->SetTextGiven(std::move(text));
  }
  if (wrap) FPrepared->SetWordWrap(true);
}

void TLoadJob::Run(void (TLoadJob::*step)(), QObject *context, TDone done, bool inline_) {
  Join();
  if (inline_) {
    (this->*step)();
    return done(shared_from_this());
  }
  FDone = std::move(done);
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
