// A save killed at each of its steps, in a folder that takes new files (the
// file is replaced by rename) and in one that does not (the file is written
// in place behind a copy): afterwards the file holds its old content or its
// new one, or the copy of an interrupted save is found, holds the old
// content and puts it back. Nothing of the save is left behind: the next
// save removes a stale temporary file, and the offer removes the copy.
#include "plat/FileIO.h"
#include "plat/SaveBackup.h"
#include "tests/support/ScopedCache.h"
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string OldContent() {
  std::string old;
  for (int i = 0; old.size() < 250000; ++i)
    old += "old line " + std::to_string(i) + "\n";
  return old;
}
const std::string New(300000, 'n');

// Where the child kills itself: at the n-th time the save reaches `step`, or,
// with `bytes` set, before the write(2) that starts past that many bytes.
struct KillPoint {
  const char *name;
  plat::TSaveStep step;
  int nth;
  std::size_t bytes;
  bool offersCopy; // in place: the file was touched, the copy is offered
};
KillPoint Chosen;

void KillAtChosenPoint() {
  static int seen = 0;
  seen = 0;
  plat::SetSaveStepHookForTesting([](plat::TSaveStep step) {
    if (Chosen.bytes == 0 && step == Chosen.step && ++seen == Chosen.nth) raise(SIGKILL);
  });
  plat::SetWriteFaultForTesting([](std::size_t soFar) {
    if (Chosen.bytes != 0 && soFar >= Chosen.bytes) raise(SIGKILL);
    return 0;
  });
}

// The save as a document makes it: piece by piece.
int Save(const char *file) {
  KillAtChosenPoint();
  plat::AtomicFileWriter writer(file);
  for (std::size_t at = 0; at < New.size(); at += 10000)
    writer.Write(std::string_view(New).substr(at, 10000));
  writer.Commit();
  return 0;
}

constexpr int Unreachable = 77;
constexpr int Killed = 92;

// Runs `body` in a child process, as an unprivileged user when the tests run
// as root (root writes into any folder, so the in-place save would never be
// taken); its exit status, or Killed.
int InChild(const TempDir &dir, const std::string &file, bool asNobody, int (*body)(const char *)) {
  const uid_t nobody = 65534;
  const bool drop = asNobody && geteuid() == 0;
  if (drop && chown(file.c_str(), nobody, nobody) != 0) return 90;
  pid_t pid = fork();
  if (pid == 0) {
    if (drop && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(91);
    if (access(dir.Path.c_str(), X_OK) != 0) _exit(Unreachable);
    _exit(body(file.c_str()));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : Killed;
}

// What the next start finds: 10 nothing, 11 a copy of the old content, which
// it put back and removed; else the failed check.
int OfferAndRestore(const char *) {
  auto saves = plat::FindInterruptedSaves();
  if (saves.empty()) return 10;
  if (saves.size() != 1) return 20;
  std::string copy;
  if (plat::ReadWholeFile(saves[0]->Copy(), copy) != 0 || copy != OldContent()) return 21;
  try {
    saves[0]->Restore();
  } catch (const plat::FileError &) {
    return 22;
  }
  saves[0]->Remove();
  return 11;
}

bool NoCopyLeft() {
  std::error_code ec;
  return !fs::exists(plat::BackupFolder(), ec) || fs::is_empty(plat::BackupFolder(), ec);
}

using S = plat::TSaveStep;
const KillPoint Points[] = {
    {"AfterTheFirstPiece", S::Written, 0, 1, true},
    {"MidWrite", S::Written, 0, 150000, true},
    {"AllWrittenNotSynced", S::Written, 1, 0, true},
    {"SyncedNotInPlace", S::Synced, 1, 0, true},
    {"WhileCopyingTheOldContent", S::BackupCopying, 2, 0, false},
    {"CopyMadeFileUntouched", S::BackupMade, 1, 0, true},
    {"Completed", S::Synced, 99, 0, false},
};

class SaveKillTest : public ::testing::TestWithParam<KillPoint> {
protected:
  void TearDown() override {
    plat::SetSaveStepHookForTesting({});
    plat::SetWriteFaultForTesting({});
  }
};

TEST_P(SaveKillTest, AWritableFolderHoldsTheOldOrTheNewFile) {
  Chosen = GetParam();
  TempDir dir;
  const std::string file = dir.File("doc.txt");
  WriteBytes(file, OldContent());
  const int result = InChild(dir, file, false, Save);
  ASSERT_TRUE(result == Killed || result == 0) << result;
  const std::string now = ReadBytes(file);
  EXPECT_TRUE(now == OldContent() || now == New) << now.size() << " bytes";
  // The next save of any file there removes what the killed one left.
  plat::WriteFileAtomically(dir.File("other.txt"), "x");
  EXPECT_EQ(dir.Entries(), 2);
}

TEST_P(SaveKillTest, AFolderThatTakesNoNewFileHoldsTheOldOrTheNewFileOrOffersTheCopy) {
  Chosen = GetParam();
  ScopedCache cache;
  TempDir dir;
  const std::string file = dir.File("doc.txt");
  WriteBytes(file, OldContent());
  chmod(file.c_str(), 0644);
  chmod(dir.Path.c_str(), geteuid() == 0 ? 0755 : 0555);
  const int result = InChild(dir, file, true, Save);
  if (result == Unreachable) GTEST_SKIP() << "the temporary folder is private to root";
  ASSERT_TRUE(result == Killed || result == 0) << result;
  const std::string now = ReadBytes(file);
  const int offered = InChild(dir, file, true, OfferAndRestore);
  ASSERT_TRUE(offered == 10 || offered == 11) << offered;
  EXPECT_EQ(offered == 11, GetParam().offersCopy);
  if (offered == 10) {
    EXPECT_TRUE(now == OldContent() || now == New) << now.size() << " bytes, no copy offered";
  } else {
    EXPECT_EQ(ReadBytes(file), OldContent()) << "put back";
  }
  EXPECT_TRUE(NoCopyLeft()) << "no copy is left behind";
}

INSTANTIATE_TEST_SUITE_P(Points, SaveKillTest, ::testing::ValuesIn(Points),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
