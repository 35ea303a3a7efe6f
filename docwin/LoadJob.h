// One file being opened into a document window, off the window's thread:
// the opening's steps (model/DocOpening.h) run on a thread of the job's own,
// which cuts the rows too, into a prepared editor engine that measures as
// the shown one does; the document takes them in one step
// (TDocument::TakeOpened). Each step's end is posted to the window's event
// queue. Destroying the job cancels it and waits for its thread.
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

class TLoadJob {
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

  // Runs `step` on the job's thread, then `done` on `context`'s thread
  // (dropped when `context` is gone by then).
  void Run(void (TLoadJob::*step)(), QObject *context, std::function<void()> done);
  // Asks the thread to stop at its next piece.
  void Cancel();
  // Cancels and waits for the thread: what the window does before it goes.
  void Abandon();

private:
  void Join();

  std::unique_ptr<plat::TextMetrics> FOwnMetrics;
  const plat::TextMetrics &FMetrics;
  std::unique_ptr<TPreparedRows> FPrepared;
  std::unique_ptr<TPreparedRows> FSettings; // an empty engine set like the shown one
  std::thread FThread;
};
