/*
 * Runs a file search on its own thread and gathers its reports for a window to collect. The
 * search's callbacks work under FLock and wake the window once; Take hands over the batch in FNew
 * and arms the next wake. The end of the search travels the same way, as a flag in the batch.
 */
#include "model/FileSearchJob.h"

#include <exception>
#include <utility>

TFileSearchJob::TFileSearchJob(TFileSearchQuery query, std::function<void()> wake)
    : FSearch(std::move(query)), FWake(std::move(wake)) {
  // Started last, when the members Run uses are set up; a pattern error has already left FSearch's
  // constructor, before any thread exists.
  FThread = std::thread([this] { Run(); });
}

TFileSearchJob::~TFileSearchJob() {
  // Without the cancel, the join would last until the whole search was through.
  Cancel();
  Wait();
}

void TFileSearchJob::Wait() {
  if (FThread.joinable()) FThread.join();
}

// Nothing leaves the thread: what stops the search is kept for the window.
void TFileSearchJob::Run() {
  TFileSearchEvents events;
  events.Found = [this](TFileResult &&result) {
    std::lock_guard<std::mutex> lock(FLock);
    FNew.results.push_back(std::move(result));
    Changed();
  };
  events.Progress = [this](const TFileSearchCounts &) {
    std::lock_guard<std::mutex> lock(FLock);
    Changed();
  };
  // Stays when the search throws, so the window gets Cancelled together with an error text.
  TFileSearchEnd end = TFileSearchEnd::Cancelled;
  std::string error;
  try {
    end = FSearch.Run(events);
  } catch (const std::exception &e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  std::lock_guard<std::mutex> lock(FLock);
  FNew.finished = true;
  FNew.end = end;
  FNew.error = std::move(error);
  Changed();
}

// FWake runs with FLock held, so it must not call Take itself, which locks the same mutex.
void TFileSearchJob::Changed() {
  if (FWoken) return;
  FWoken = true;
  if (FWake) FWake();
}

TFileSearchJob::TTaken TFileSearchJob::Take() {
  std::lock_guard<std::mutex> lock(FLock);
  TTaken taken = std::move(FNew);
  taken.counts = FSearch.Counts();
  const bool finished = taken.finished;
  // The error text is not carried over: only the first Take after the end delivers it.
  FNew = TTaken();
  FNew.finished = finished; // a later Take still says so
  FNew.end = taken.end;
  FWoken = false;
  return taken;
}

std::string FileSearchStatusText(const TFileSearchCounts &c, bool finished, TFileSearchEnd end) {
  const std::string hits = std::to_string(c.Hits) + "件";
  const std::string files =
      std::to_string(c.FilesDone) + "/" + std::to_string(c.FilesListed) + "ファイル";
  if (!finished) return "検索中：" + hits + "（" + files + "）";
  if (end == TFileSearchEnd::Cancelled) return "中止しました：" + hits + "（" + files + "）";
  std::string text = c.Hits > 0 ? hits + "見つかりました" : std::string("見つかりませんでした");
  if (end == TFileSearchEnd::HitLimit) text = hits + "で打ち切りました";
  text += "（" + std::to_string(c.FilesDone) + "ファイルを検索";
  if (c.Binary > 0) text += "、バイナリ" + std::to_string(c.Binary) + "ファイルは除外";
  if (c.Failed > 0) text += "、読めないもの" + std::to_string(c.Failed) + "件";
  return text + "）";
}
