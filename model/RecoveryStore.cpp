#include "model/RecoveryStore.h"

#include "plat/ErrnoText.h"
#include "plat/FileIO.h"
#include "plat/FolderOps.h"
#include "plat/LockedFiles.h"
#include "plat/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr const char *JournalSuffix = ".journal";
constexpr auto GatherTime = std::chrono::milliseconds(5);
// A queue this long (a whole text on its way) is written without gathering.
constexpr std::size_t LargeQueue = 1u << 20;

} // namespace

std::string RecoveryFolder() {
  const std::string state = plat::ProgramFolder(plat::TUserFolder::State);
  return state.empty() ? state : state + "/recovery";
}

// The parents may be shared folders of the user; the last two are ours.
bool EnsureRecoveryFolder(const std::string &folder, std::string *error) {
  return plat::EnsurePrivateFolder(folder, 2, error);
}

// ---- writing -----------------------------------------------------------------

std::unique_ptr<TJournalFile> TJournalFile::Create(const std::string &folder, std::string *error) {
  for (int n = 0; n < 100; ++n) {
    std::string path = folder + "/" + std::to_string(plat::ProcessId()) + "-" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                       JournalSuffix;
    try {
      return std::unique_ptr<TJournalFile>(
          new TJournalFile(std::make_unique<plat::AppendOnlyFile>(path)));
    } catch (const plat::FileError &e) {
      if (e.Errno == EEXIST) continue;
      if (error) *error = e.what();
      return nullptr;
    }
  }
  if (error) *error = folder + ": " + plat::ErrnoText(EEXIST);
  return nullptr;
}

TJournalFile::TJournalFile(std::unique_ptr<plat::AppendOnlyFile> file)
    : FFile(std::move(file)), FPath(FFile->Path()), FThread([this] { Run(); }) {}

TJournalFile::~TJournalFile() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
  }
  FWake.notify_one();
  FThread.join();
}

// Only the first bytes after the writer took the queue wake it: the rest
// join them without a system call, which keeps a keystroke cheap.
void TJournalFile::Append(std::string bytes) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(FMutex);
    if (FRemove) return;
    wake = FQueue.empty();
    FQueuedBytes += bytes.size();
    if (!wake && !FQueue.back().make) {
      FQueue.back().bytes += bytes;
    } else {
      FQueue.push_back({std::move(bytes), {}});
      ++FItemsQueued;
    }
  }
  if (wake) FWake.notify_one();
}

void TJournalFile::AppendLater(TLateBytes make) {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    if (FRemove) return;
    FQueue.push_back({{}, std::move(make)});
    ++FItemsQueued;
    FQueuedBytes += LargeQueue; // written at once, without gathering
  }
  FWake.notify_one();
}

void TJournalFile::Replaces(std::function<void()> removeOld) {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    if (!FRemove) {
      FRemoveOld = std::move(removeOld);
      FRemoveOldAfter = FItemsQueued;
      removeOld = nullptr;
    }
  }
  if (removeOld) removeOld();
}

void TJournalFile::Flush() {
  std::unique_lock<std::mutex> lock(FMutex);
  // Each call takes its own ticket, and the writer reports the highest one it has served, so
  // several callers can wait together.
  unsigned ticket = ++FFlushWanted;
  FWake.notify_one();
  FDone.wait(lock, [&] { return FFlushDone >= ticket || FStop; });
}

void TJournalFile::Remove() {
  std::function<void()> removeOld;
  std::deque<TItem> dropped; // a text's snapshot goes here, outside the lock
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FRemove = true;
    dropped.swap(FQueue);
    FQueuedBytes = 0;
    removeOld = std::move(FRemoveOld);
    FRemoveOld = nullptr;
  }
  plat::RemoveEntry(FPath);
  if (removeOld) removeOld();
}

std::string TJournalFile::Error() const {
  std::lock_guard<std::mutex> lock(FMutex);
  return FError;
}

void TJournalFile::Failed(const plat::FileError &e) {
  std::lock_guard<std::mutex> lock(FMutex);
  if (FError.empty()) FError = e.what();
}

void TJournalFile::WriteOut(std::string_view bytes) {
  try {
    FFile->Append(bytes);
  } catch (const plat::FileError &e) {
    Failed(e);
  }
}

void TJournalFile::Sync() {
  try {
    FFile->Sync();
  } catch (const plat::FileError &e) {
    Failed(e);
  }
}

// In order: bytes as they are, and the makers' bytes as they come (a maker
// stops when the journal is removed meanwhile).
void TJournalFile::WriteItems(std::deque<TItem> &items) {
  const TWrite write = [this](std::string_view bytes) {
    if (FRemove) return false;
    WriteOut(bytes);
    FDirty = true;
    return true;
  };
  for (TItem &item : items) {
    if (FRemove) return;
    if (item.make)
      item.make(write);
    else
      write(item.bytes);
  }
}

// The journal this one replaced goes once this one holds all it did.
void TJournalFile::RemoveReplaced(unsigned long long synced) {
  std::function<void()> removeOld;
  {
    std::lock_guard<std::mutex> lock(FMutex);
    if (!FRemoveOld || synced < FRemoveOldAfter) return;
    removeOld = std::move(FRemoveOld);
    FRemoveOld = nullptr;
  }
  removeOld();
}

// The writer: takes what was queued, writes it, and syncs once the pacer
// allows (or at once when a flush is waiting or the journal closes).
void TJournalFile::Run() {
  std::unique_lock<std::mutex> lock(FMutex);
  unsigned long long written = 0; // items written so far
  for (;;) {
    auto busy = [&] { return FStop || !FQueue.empty() || FFlushWanted > FFlushDone; };
    if (FDirty && !FRemove)
      FWake.wait_until(lock, FPacer.NextDue(), busy);
    else
      FWake.wait(lock, busy);
    // Typing comes in bursts: the edits of the next few milliseconds join
    // this write instead of waking the writer one by one (a flush or the
    // end does not wait).
    FWake.wait_for(lock, GatherTime, [&] {
      return FStop || FFlushWanted > FFlushDone || FQueuedBytes >= LargeQueue;
    });
    std::deque<TItem> items;
    items.swap(FQueue);
    FQueuedBytes = 0;
    written += items.size();
    const bool stop = FStop;
    const unsigned flush = FFlushWanted;
    lock.unlock();
    WriteItems(items);
    items.clear(); // a text's snapshot lets go of the rows' bytes here
    const auto now = TSyncPacer::Clock::now();
    const bool removed = FRemove;
    if (FDirty && !removed && (stop || flush > FFlushDone || FPacer.Due(now))) {
      Sync();
      FPacer.Synced(now);
      FDirty = false;
    }
    if (!FDirty && !removed) RemoveReplaced(written);
    lock.lock();
    FFlushDone = flush;
    FDone.notify_all();
    if (stop && FQueue.empty()) {
      lock.unlock();
      // Closed with its journal kept: the one it replaced is not needed.
      if (!FRemove) RemoveReplaced(written);
      return;
    }
  }
}

// ---- journals left behind ------------------------------------------------------

TOrphanJournal::TOrphanJournal(std::unique_ptr<plat::HeldFile> file) : FFile(std::move(file)) {}

TOrphanJournal::~TOrphanJournal() = default;

const std::string &TOrphanJournal::Path() const {
  return FFile->Path();
}

std::optional<TRecovered> TOrphanJournal::Replay() const {
  plat::FileReader file(Path());
  return ReplayJournal([&](char *buffer, std::size_t size) { return file.Read(buffer, size); },
                       static_cast<std::uint64_t>(file.Size()));
}

bool TOrphanJournal::HoldsJournal() const {
  char head[8] = {};
  std::size_t got = 0;
  try {
    plat::FileReader file(Path());
    got = file.Read(head, journal::Magic.size());
  } catch (const plat::FileError &) {
    return false;
  }
  const std::string_view start(head, got);
  return start == journal::Magic || start == journal::FirstMagic;
}

void TOrphanJournal::Remove() {
  plat::RemoveEntry(Path());
}

std::vector<std::unique_ptr<TOrphanJournal>> FindOrphanJournals(const std::string &folder) {
  std::vector<std::string> names;
  plat::ListFolder(folder, names);
  std::vector<std::unique_ptr<plat::HeldFile>> found;
  for (const std::string &name : names) {
    if (name.size() <= std::strlen(JournalSuffix) || !name.ends_with(JournalSuffix)) continue;
    // A journal a running instance writes cannot be held.
    if (auto held = plat::HeldFile::TryHold(folder + "/" + name)) found.push_back(std::move(held));
  }
  std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
    return a->ModifiedSeconds() < b->ModifiedSeconds();
  });
  std::vector<std::unique_ptr<TOrphanJournal>> orphans;
  for (auto &f : found)
    orphans.push_back(std::make_unique<TOrphanJournal>(std::move(f)));
  return orphans;
}
