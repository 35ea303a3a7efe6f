// One file being opened into a document window, off the window's thread:
// the loader's steps (model/DocLoad.h) run on a thread of the job's own, and
// the rows are cut and wrapped there too, into a prepared editor engine that
// measures as the shown one does; the window takes them in one step
// (ZIvoVodu::TakeText). Each step's end is posted to the window's event
// queue. Destroying the job cancels it and waits for its thread.
#pragma once

#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "model/DocLoad.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <thread>

class TLoadJob {
public:
  // `shown` is the engine the text is for: its settings and size are copied
  // and its font measured with metrics of the job's own.
  TLoadJob(std::string fileName, const ZIvoVodu &shown, const plat::TextMetrics &shownMetrics);
  ~TLoadJob();
  TLoadJob(const TLoadJob &) = delete;
  TLoadJob &operator=(const TLoadJob &) = delete;

  TDocLoad Load;
  TLoadProgress Progress;
  ZIvoVodu &Prepared() { return *FPrepared; }

  // The steps, on whatever thread runs them. Each leaves Step and, when it
  // failed, Failure (the text to tell).
  void ReadStep();
  void ConvertStep(); // converts and cuts the rows into Prepared()
  // The shown engine's settings changed (its window was resized) while the
  // rows were cut: TakeSettings notes the new ones (on the window's thread),
  // RewrapStep wraps the prepared rows by them.
  void TakeSettings(const ZIvoVodu &shown);
  void RewrapStep();
  bool Rewrapped = false;
  TLoadStep Step = TLoadStep::Done;
  std::string Failure;

  // Runs `step` on the job's thread, then `done` on `context`'s thread
  // (dropped when `context` is gone by then). `inline_` runs both at once on
  // the calling thread instead.
  void Run(void (TLoadJob::*step)(), QObject *context, std::function<void()> done, bool inline_);
  // Asks the thread to stop at its next piece.
  void Cancel();
  // Cancels and waits for the thread: what the window does before it goes.
  void Abandon();

private:
  void Join();
  void CutRows(std::string &&text);

  class Host : public TNullEditHost {
  public:
    explicit Host(const plat::TextMetrics &shown);
    ~Host() override;
    const plat::TextMetrics &Metrics() const override { return FMetrics; }

  private:
    std::unique_ptr<plat::TextMetrics> FOwn;
    const plat::TextMetrics &FMetrics;
  };
  std::unique_ptr<Host> FHost;
  std::unique_ptr<ZIvoVodu> FPrepared;
  std::unique_ptr<ZIvoVodu> FSettings; // an empty engine set like the shown one
  std::thread FThread;
};
