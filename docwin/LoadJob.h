// One file being opened into a document window, off the window's thread:
// the opening's steps (model/DocOpening.h) run on a thread of the job's own,
// which cuts the rows too, into a prepared editor engine that measures as
// the shown one does; the document takes them in one step
// (TDocument::TakeOpened). Each step's end is posted to the window's event
// queue. Destroying the job cancels it and waits for its thread.
//
// The job belongs to the window's thread alone: it is held by shared_ptr
// there, and the loading thread never holds a reference to it (what it
// posts names the job by a weak reference, locked on the window's thread).
// So the last reference always goes on the window's thread, and the thread
// is never joined from itself, whichever of the two finishes first.
#pragma once

#include "model/DocOpening.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <thread>

class ZIvoVodu;
namespace plat {
class TextMetrics;
}

class TLoadJob : public std::enable_shared_from_this<TLoadJob> {
public:
  // `shown` is the engine the text is for: its settings and size are copied
  // and its font measured with metrics of the job's own.
  TLoadJob(std::string fileName, const ZIvoVodu &shown, const plat::TextMetrics &shownMetrics);
  ~TLoadJob();
  TLoadJob(const TLoadJob &) = delete;
  TLoadJob &operator=(const TLoadJob &) = delete;

  TOpening Open;
  TLoadProgress Progress;
  ZIvoVodu &Prepared() { return FPrepared->Rows(); }

  // The steps, on whatever thread runs them. Each leaves Step and, when it
  // failed, Open.Failure (the text to tell).
  void ReadStep();
  void ConvertStep(); // converts and cuts the rows into Prepared()
  // The shown engine's settings changed (its window was resized) while the
  // rows were cut: TakeSettings notes the new ones (on the window's thread),
  // RewrapStep wraps the prepared rows by them.
  void TakeSettings(const ZIvoVodu &shown);
  void RewrapStep();
  bool Rewrapped = false;
  TLoadStep Step = TLoadStep::Done;

  // What runs on the window's thread when a step has ended, given the job.
  // It is kept by the job until then, so it must not hold the job itself.
  using TDone = std::function<void(const std::shared_ptr<TLoadJob> &)>;
  // Runs `step` on the job's thread, then `done` on `context`'s thread
  // (dropped when `context` or the job is gone by then, or the job was
  // abandoned). The job must be owned by a shared_ptr.
  void Run(void (TLoadJob::*step)(), QObject *context, TDone done);
  // Asks the thread to stop at its next piece.
  void Cancel();
  // Cancels and waits for the thread, and drops the step's `done`: what the
  // window does before it goes.
  void Abandon();

  // Runs on the window's thread with the first page of a text the read step
  // streams, while the rest is read (set before Run; not run once the job
  // was abandoned).
  std::function<void(const std::string &page)> OnFirstPage;

  // Runs on the loading thread once it has posted a step's end, before the
  // thread ends (set before Run; tests hold the thread there to force an
  // order).
  std::function<void()> AfterPosting;

private:
  void Join();
  static void Deliver(const std::weak_ptr<TLoadJob> &weak);

  std::unique_ptr<plat::TextMetrics> FOwnMetrics;
  const plat::TextMetrics &FMetrics;
  std::unique_ptr<TPreparedRows> FPrepared;
  std::unique_ptr<TPreparedRows> FSettings; // an empty engine set like the shown one
  TDone FDone;                              // touched on the window's thread only
  std::thread FThread;
};
