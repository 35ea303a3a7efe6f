/*
 * Saves a text some time after a change, through a timer, or at once on a flush if a change is
 * pending.
 */
#include "model/MemoSaver.h"

#include <exception>
#include <utility>

TMemoSaver::TMemoSaver(std::unique_ptr<TDebounceTimer> timer, std::function<std::string()> text,
                       std::function<void(const std::string &)> write,
                       std::function<void(const std::string &)> report)
    : FTimer(std::move(timer)), FText(std::move(text)), FWrite(std::move(write)),
      FReport(std::move(report)) {}

TMemoSaver::~TMemoSaver() {
  // The timer's callback holds this object, so it must not outlive it; a pending change is not
  // written here.
  FTimer->Stop();
}

void TMemoSaver::Changed() {
  FPending = true;
  FTimer->Start(DelayMs, [this] { Write(); });
}

void TMemoSaver::Flush() {
  FTimer->Stop();
  if (FPending) Write();
}

void TMemoSaver::Discard() {
  FTimer->Stop();
  FPending = false;
}

void TMemoSaver::Write() {
  try {
    FWrite(FText());
    // Cleared only after the write returns, so a failed one stays pending for Flush.
    FPending = false;
    FReported = false;
  } catch (const std::exception &e) {
    // One report per run of failures; a successful write allows the next.
    if (FReported) return;
    FReported = true;
    FReport(e.what());
  }
}
