// A load job's thread never holds what keeps the job: the end of a step, and
// everything it was given, is released on the window's thread, whichever of
// the window and the loading thread finishes first. The tests hold the
// loading thread after it posted, so the window runs first.
#include "docwin/LoadJob.h"
#include "editor/SonEdit.h"
#include "editor/SonEditNullHost.h"
#include "tests/support/TempFiles.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <thread>

namespace {

// Notes where and whether the last reference to it went.
struct Probe {
  std::thread::id releasedOn;
  bool released = false;
  std::shared_ptr<int> Make() {
    return std::shared_ptr<int>(new int(0), [this](int *p) {
      delete p;
      releasedOn = std::this_thread::get_id();
      released = true;
    });
  }
};

class LoadJobOrder : public ::testing::Test {
protected:
  void SetUp() override {
    WriteBytes(Dir.File("f.txt"), "abc\r\ndef\r\n");
    Job = std::make_shared<TLoadJob>(Dir.File("f.txt"), Shown, Host.Metrics());
    // The thread stays here, after posting, until the test lets it go.
    Job->AfterPosting = [this] { Release.wait(); };
  }
  void TearDown() override {
    if (!Release.try_wait()) Release.count_down();
    Job.reset();
  }
  // Runs the read step with an end that holds `held` and notes its call.
  void RunHolding(std::shared_ptr<int> held) {
    Job->Run(&TLoadJob::ReadStep, &Context,
             [this, held = std::move(held)](const std::shared_ptr<TLoadJob> &job) {
               EXPECT_EQ(job, Job);
               ++Delivered;
             });
  }

  TempDir Dir;
  TNullEditHost Host;
  ZIvoVodu Shown{Host};
  QObject Context;
  std::latch Release{1};
  std::shared_ptr<TLoadJob> Job;
  int Delivered = 0;
};

TEST_F(LoadJobOrder, TheEndAndAllItHoldsGoOnTheWindowsThreadWhileTheLoadingThreadStillRuns) {
  Probe probe;
  RunHolding(probe.Make());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Delivered == 1; }));
  // The loading thread is still held after its post, yet nothing of the end
  // is left with it: had it kept a copy, the last reference would go there.
  EXPECT_TRUE(probe.released);
  EXPECT_EQ(probe.releasedOn, std::this_thread::get_id());
  EXPECT_EQ(Job->Step, TLoadStep::Done);
  EXPECT_TRUE(Job->Open.Failure.empty());
}

TEST_F(LoadJobOrder, AJobDroppedBeforeItsEndArrivesIsNotToldAndGoesOnTheWindowsThread) {
  Probe probe;
  RunHolding(probe.Make());
  std::weak_ptr<TLoadJob> weak = Job;
  Release.count_down();
  Job.reset(); // the window's only reference: the job goes here, joining its thread
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(probe.released);
  EXPECT_EQ(probe.releasedOn, std::this_thread::get_id());
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(Delivered, 0);
}

TEST_F(LoadJobOrder, AnAbandonedJobIsNotToldAndLetsGoOfItsEndAtOnce) {
  Probe probe;
  RunHolding(probe.Make());
  Release.count_down();
  Job->Abandon();
  EXPECT_TRUE(probe.released);
  EXPECT_EQ(probe.releasedOn, std::this_thread::get_id());
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(Delivered, 0);
}

TEST_F(LoadJobOrder, AnotherStepFromTheEndOfOneWaitsForTheFirstThreadOnTheWindowsThread) {
  int converted = 0;
  Job->Run(&TLoadJob::ReadStep, &Context, [&](const std::shared_ptr<TLoadJob> &job) {
    ++Delivered;
    Release.count_down(); // the first thread may end: the next Run joins it
    job->Run(&TLoadJob::ConvertStep, &Context,
             [&](const std::shared_ptr<TLoadJob> &) { ++converted; });
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return converted == 1; }));
  EXPECT_EQ(Delivered, 1);
  EXPECT_EQ(Job->Prepared().GetText(), "abc\r\ndef\r\n");
}

} // namespace
