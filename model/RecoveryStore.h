// Where the recovery journals live and how they are written: one file per
// document with unsaved changes in "$XDG_STATE_HOME/KM271954-jp,Torvel/recovery"
// (without XDG_STATE_HOME: "~/.local/state/..."), mode 0700. The instance
// holds an exclusive lock on each journal it writes, so the next start can
// tell the journals of a dead instance (which it can lock) from those of a
// live one.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat {
class AppendOnlyFile;
class FileError;
class HeldFile;
} // namespace plat

// The folder's path; empty when neither XDG_STATE_HOME nor HOME is usable.
std::string RecoveryFolder();
// Creates the folder (and missing parents) with mode 0700 and checks that it
// is a private folder of this user; false with `error` otherwise.
bool EnsureRecoveryFolder(const std::string &folder, std::string *error);

// Paces the journal's syncs: at most one per interval.
class TSyncPacer {
public:
  using Clock = std::chrono::steady_clock;
  explicit TSyncPacer(Clock::duration interval = std::chrono::seconds(1)) : FInterval(interval) {}
  bool Due(Clock::time_point now) const { return !FSynced || now - FLast >= FInterval; }
  Clock::time_point NextDue() const { return FLast + FInterval; }
  void Synced(Clock::time_point now) {
    FLast = now;
    FSynced = true;
  }

private:
  Clock::duration FInterval;
  Clock::time_point FLast{};
  bool FSynced = false;
};

// One document's journal. Append only queues the bytes: a thread of the
// journal writes them and syncs at most once a second, so typing never waits
// for the disk.
class TJournalFile {
public:
  // A new journal in `folder` (which exists), locked; nullptr with `error`.
  static std::unique_ptr<TJournalFile> Create(const std::string &folder, std::string *error);
  // Writes and syncs what is queued, closes; the file stays.
  ~TJournalFile();
  TJournalFile(const TJournalFile &) = delete;
  TJournalFile &operator=(const TJournalFile &) = delete;

  void Append(std::string bytes);
  // Append, first waiting until no more than `queued` bytes wait for the
  // writer: a whole text goes out in pieces without piling up in memory.
  void AppendPaced(std::string bytes, std::size_t queued);
  // Waits until everything appended so far is written and synced.
  void Flush();
  // Stops writing and deletes the file (the document was saved or dropped).
  void Remove();
  const std::string &Path() const { return FPath; }
  // The first write failure, or empty.
  std::string Error() const;

private:
  explicit TJournalFile(std::unique_ptr<plat::AppendOnlyFile> file);
  void Run();
  void WriteOut(const std::string &bytes);
  void Sync();
  void Failed(const plat::FileError &e);

  std::unique_ptr<plat::AppendOnlyFile> FFile;
  std::string FPath;
  mutable std::mutex FMutex;
  std::condition_variable FWake, FDone;
  std::string FPending;
  bool FDirty = false; // written, not yet synced
  bool FStop = false;
  bool FRemove = false;
  unsigned FFlushWanted = 0, FFlushDone = 0;
  std::string FError;
  TSyncPacer FPacer;
  std::thread FThread;
};

// A journal left by an instance that is gone, locked by this process until
// the object goes.
class TOrphanJournal {
public:
  explicit TOrphanJournal(std::unique_ptr<plat::HeldFile> file);
  ~TOrphanJournal();
  TOrphanJournal(const TOrphanJournal &) = delete;
  TOrphanJournal &operator=(const TOrphanJournal &) = delete;
  // The whole file; empty when it cannot be read.
  std::string Read() const;
  void Remove();
  const std::string &Path() const;

private:
  std::unique_ptr<plat::HeldFile> FFile;
};

// The journals in `folder` that no running process holds, oldest first.
std::vector<std::unique_ptr<TOrphanJournal>> FindOrphanJournals(const std::string &folder);
