// Where the recovery journals live and how they are written: one file per
// document with unsaved changes in "$XDG_STATE_HOME/KM271954-jp,Torvel/recovery"
// (without XDG_STATE_HOME: "~/.local/state/..."), mode 0700. The instance
// holds an exclusive lock on each journal it writes, so the next start can
// tell the journals of a dead instance (which it can lock) from those of a
// live one.
#pragma once

#include "model/RecoveryJournal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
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
// for the disk. What is large to make (a whole text) is made by that thread
// too (AppendLater), so the window does not wait for it either.
class TJournalFile {
public:
  // Writes bytes into the journal on the writer's thread; false once the
  // journal was removed (the maker stops then).
  using TWrite = std::function<bool(std::string_view bytes)>;
  // Makes bytes on the writer's thread, in pieces, through the TWrite.
  using TLateBytes = std::function<void(const TWrite &write)>;

  // A new journal in `folder` (which exists), locked; nullptr with `error`.
  static std::unique_ptr<TJournalFile> Create(const std::string &folder, std::string *error);
  // Writes and syncs what is queued, closes; the file stays.
  ~TJournalFile();
  TJournalFile(const TJournalFile &) = delete;
  TJournalFile &operator=(const TJournalFile &) = delete;

  void Append(std::string bytes);
  // Queues `make`, which the writer runs in its turn: its bytes lie in the
  // journal between what was appended before and after it.
  void AppendLater(TLateBytes make);
  // This journal takes the place of another: `removeOld` runs (once, on the
  // writer's thread) when everything appended so far is on the disk, or when
  // this journal is removed first.
  void Replaces(std::function<void()> removeOld);
  // Waits until everything appended so far is written and synced.
  void Flush();
  // Stops writing and deletes the file (the document was saved or dropped).
  // Never waits for the disk: a text being made stops at its next piece.
  void Remove();
  const std::string &Path() const { return FPath; }
  // The first write failure, or empty.
  std::string Error() const;

private:
  struct TItem {
    std::string bytes;
    TLateBytes make; // or, when set, bytes made late
  };
  explicit TJournalFile(std::unique_ptr<plat::AppendOnlyFile> file);
  void Run();
  void WriteItems(std::deque<TItem> &items);
  void WriteOut(std::string_view bytes);
  void Sync();
  void Failed(const plat::FileError &e);
  void RemoveReplaced(unsigned long long synced);

  std::unique_ptr<plat::AppendOnlyFile> FFile;
  std::string FPath;
  mutable std::mutex FMutex;
  std::condition_variable FWake, FDone;
  std::deque<TItem> FQueue;
  std::size_t FQueuedBytes = 0;
  unsigned long long FItemsQueued = 0; // ever, so that "written so far" can be told
  bool FDirty = false;                 // written, not yet synced
  bool FStop = false;
  std::atomic<bool> FRemove{false};
  unsigned FFlushWanted = 0, FFlushDone = 0;
  std::function<void()> FRemoveOld;
  unsigned long long FRemoveOldAfter = 0; // items to be synced first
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
  // Replays the journal, reading it piece by piece; raises FileError when
  // it cannot be read.
  std::optional<TRecovered> Replay() const;
  // Whether the file begins as a journal does (one that holds no text then
  // never got as far as its text; one that does not is no journal of ours).
  bool HoldsJournal() const;
  void Remove();
  const std::string &Path() const;

private:
  std::unique_ptr<plat::HeldFile> FFile;
};

// The journals in `folder` that no running process holds, oldest first.
std::vector<std::unique_ptr<TOrphanJournal>> FindOrphanJournals(const std::string &folder);
