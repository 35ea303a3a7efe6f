// The search in files on a thread of its own: the window is woken once
// until it takes what came, takes the results in the walk's order with the
// end, and a job that goes away mid-way stops its search.
#include "model/FileSearchJob.h"

#include "../support/TempFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace {

TFileSearchQuery Query(const std::string &folder) {
  TFileSearchQuery q;
  q.Folder = folder;
  q.Pattern = "needle";
  q.Threads = 3;
  return q;
}

void Fill(const TempDir &dir, int files) {
  for (int k = 0; k < files; ++k)
    WriteBytes(dir.File("f" + std::to_string(1000 + k) + ".txt"), "a\nneedle\n");
}

TEST(FileSearchJob, WakesOnceUntilTakenAndGivesEverything) {
  TempDir dir;
  Fill(dir, 30);
  std::atomic<int> wakes{0};
  TFileSearchJob job(Query(dir.Path), [&] { ++wakes; });
  job.Wait();
  EXPECT_EQ(wakes.load(), 1); // nothing was taken meanwhile
  TFileSearchJob::TTaken taken = job.Take();
  EXPECT_TRUE(taken.finished);
  EXPECT_EQ(taken.end, TFileSearchEnd::Done);
  EXPECT_TRUE(taken.error.empty());
  ASSERT_EQ(taken.results.size(), 30u);
  EXPECT_EQ(taken.results.front().Path, dir.File("f1000.txt"));
  EXPECT_EQ(taken.results.back().Path, dir.File("f1029.txt"));
  EXPECT_EQ(taken.results[7].Hits.at(0).Line, 2);
  EXPECT_EQ(taken.counts.FilesDone, 30);
  EXPECT_EQ(taken.counts.Hits, 30);
  const TFileSearchJob::TTaken again = job.Take();
  EXPECT_TRUE(again.results.empty());
  EXPECT_TRUE(again.finished);
}

TEST(FileSearchJob, ABadPatternRaisesBeforeAnyThreadStarts) {
  TempDir dir;
  TFileSearchQuery q = Query(dir.Path);
  q.Pattern = "[a";
  q.Options.RegExp = true;
  EXPECT_THROW(TFileSearchJob(q, nullptr), EbmREToken);
}

TEST(FileSearchJob, CancellingStopsTheSearch) {
  TempDir dir;
  Fill(dir, 200);
  // The first wake cancels, once the job is there to be cancelled.
  std::mutex made;
  std::unique_lock<std::mutex> making(made);
  TFileSearchJob *self = nullptr;
  TFileSearchJob job(Query(dir.Path), [&] {
    std::lock_guard<std::mutex> wait(made);
    self->Cancel();
  });
  self = &job;
  making.unlock();
  job.Wait();
  const TFileSearchJob::TTaken taken = job.Take();
  EXPECT_TRUE(taken.finished);
  EXPECT_EQ(taken.end, TFileSearchEnd::Cancelled);
  EXPECT_LT(taken.counts.FilesDone, 200);
}

TEST(FileSearchJob, GoingAwayMidwayIsSafe) {
  TempDir dir;
  Fill(dir, 200);
  std::atomic<int> wakes{0};
  auto job = std::make_unique<TFileSearchJob>(Query(dir.Path), [&] { ++wakes; });
  job.reset(); // cancelled and joined
  SUCCEED();
}

TEST(FileSearchJob, StatusTexts) {
  TFileSearchCounts c;
  c.FilesListed = 40;
  c.FilesDone = 12;
  c.Hits = 3;
  struct {
    bool finished;
    TFileSearchEnd end;
    long long binary, failed, hits;
    const char *text;
  } cases[] = {
      {false, TFileSearchEnd::Done, 0, 0, 3, "検索中：3件（12/40ファイル）"},
      {true, TFileSearchEnd::Cancelled, 0, 0, 3, "中止しました：3件（12/40ファイル）"},
      {true, TFileSearchEnd::Done, 0, 0, 3, "3件見つかりました（12ファイルを検索）"},
      {true, TFileSearchEnd::Done, 2, 1, 0,
       "見つかりませんでした（12ファイルを検索、バイナリ2ファイルは除外、読めないもの1件）"},
      {true, TFileSearchEnd::HitLimit, 0, 0, 3, "3件で打ち切りました（12ファイルを検索）"},
  };
  for (const auto &k : cases) {
    c.Binary = k.binary;
    c.Failed = k.failed;
    c.Hits = k.hits;
    EXPECT_EQ(FileSearchStatusText(c, k.finished, k.end), k.text);
  }
}

} // namespace
