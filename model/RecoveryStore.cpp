/*
 * Keeps journal files on disk and finds those whose writer has gone. Callers queue bytes in
 * FPending under FMutex, and one thread per TJournalFile takes the whole queue, writes it with the
 * lock released and syncs it at the pacer's rhythm. FWake tells that thread of work, FDone tells
 * waiting callers of progress. The flock taken on creation lasts as long as the open file, and
 * FindOrphanJournals relies on it: a journal it can lock has no live writer. The folder must exist
 * before Create is called.
 */
#include "model/RecoveryStore.h"

#include "plat/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *JournalSuffix = ".journal";
constexpr auto GatherTime = std::chrono::milliseconds(5);
// A queue this long (a whole text on its way) is written without gathering.
constexpr std::size_t LargeQueue = 1u << 20;

// A folder that exists already is accepted, so this can run at every start. lstat looks at the
// path itself, so a symbolic link in place of a private folder fails the directory test.
bool MakePrivate(const std::string &path, bool mustBePrivate, std::string *error) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  if (!mustBePrivate) return true;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
    *error = path + ": not a private folder of this user";
    return false;
  }
  return true;
}

} // namespace

std::string RecoveryFolder() {
  // A relative path counts as unset, as otherwise the folder would depend on the current
  // directory.
  const char *state = std::getenv("XDG_STATE_HOME");
  std::string base;
  if (state && *state == '/') {
    base = state;
  } else {
    const char *home = std::getenv("HOME");
    if (!home || *home != '/') return {};
    base = std::string(home) + "/.local/state";
  }
  return base + "/KM271954-jp,Torvel/recovery";
}

bool EnsureRecoveryFolder(const std::string &folder, std::string *error) {
  std::string ignored;
  if (!error) error = &ignored;
  // The parents may be shared folders of the user; the last two are ours.
  std::size_t ours = folder.rfind('/', folder.rfind('/') - 1);
  // Goes from the top down, since mkdir makes one level at a time. For /h/state/app/recovery the
  // parts are /h, /h/state, /h/state/app and the whole; `ours` is the slash before app, so only
  // the last two must be private.
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = folder.substr(0, slash);
    if (!MakePrivate(part, slash == std::string::npos || slash > ours, error)) return false;
    if (slash == std::string::npos) return true;
  }
}

// ---- writing -----------------------------------------------------------------

std::unique_ptr<TJournalFile> TJournalFile::Create(const std::string &folder, std::string *error) {
  for (int n = 0; n < 100; ++n) {
    std::string path = folder + "/" + std::to_string(getpid()) + "-" +
                       std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) +
                       JournalSuffix;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (error) *error = path + ": " + std::strerror(errno);
      if (fd >= 0) {
        close(fd);
        unlink(path.c_str());
      }
      return nullptr;
    }
    return std::unique_ptr<TJournalFile>(new TJournalFile(fd, path));
  }
  if (error) *error = folder + ": " + std::strerror(EEXIST);
  return nullptr;
}

// The thread starts last, since FThread is declared after the other members, which Run uses.
TJournalFile::TJournalFile(int fd, std::string path)
    : FFd(fd), FPath(std::move(path)), FThread([this] { Run(); }) {}

TJournalFile::~TJournalFile() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
  }
  FWake.notify_one();
  FThread.join();
  close(FFd);
}

// Only the first bytes after the writer took the queue wake it: the rest
// join them without a system call, which keeps a keystroke cheap.
void TJournalFile::Append(std::string bytes) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(FMutex);
    if (FRemove) return;
    wake = FPending.empty();
    if (wake)
      FPending = std::move(bytes);
    else
      FPending += bytes;
  }
  if (wake) FWake.notify_one();
}

void TJournalFile::AppendPaced(std::string bytes, std::size_t queued) {
  {
    std::unique_lock<std::mutex> lock(FMutex);
    FDone.wait(lock, [&] { return FRemove || FStop || FPending.size() <= queued; });
    if (FRemove) return;
    FPending += bytes;
  }
  FWake.notify_one();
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
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FRemove = true;
    FPending.clear();
  }
  // The descriptor stays open until the destructor, so a write already under way still goes to the
  // file, which no longer has a name.
  unlink(FPath.c_str());
}

std::string TJournalFile::Error() const {
  std::lock_guard<std::mutex> lock(FMutex);
  return FError;
}

void TJournalFile::WriteOut(const std::string &bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = write(FFd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      std::lock_guard<std::mutex> lock(FMutex);
      if (FError.empty()) FError = FPath + ": " + std::strerror(errno);
      return;
    }
    done += static_cast<std::size_t>(put);
  }
}

// The writer: takes what was queued, writes it, and syncs once the pacer
// allows (or at once when a flush is waiting or the journal closes).
void TJournalFile::Run() {
  std::unique_lock<std::mutex> lock(FMutex);
  for (;;) {
    auto busy = [&] { return FStop || !FPending.empty() || FFlushWanted > FFlushDone; };
    // With unsynced bytes the wait has a deadline, so the last edits are synced even when no more
    // follow. The first sync is due at once, so FDirty is still set here only after an earlier
    // one, and NextDue has a real time to count from.
    if (FDirty && !FRemove)
      FWake.wait_until(lock, FPacer.NextDue(), busy);
    else
      FWake.wait(lock, busy);
    // Typing comes in bursts: the edits of the next few milliseconds join
    // this write instead of waking the writer one by one (a flush or the
    // end does not wait).
    FWake.wait_for(lock, GatherTime, [&] {
      return FStop || FFlushWanted > FFlushDone || FPending.size() >= LargeQueue;
    });
    std::string bytes = std::move(FPending);
    FPending.clear();
    // Copied before unlocking: a flush asked for during the write gets a higher ticket than the
    // one acknowledged below, and so waits for the next round.
    const bool stop = FStop, removed = FRemove;
    const unsigned flush = FFlushWanted;
    lock.unlock();
    if (!removed && !bytes.empty()) {
      WriteOut(bytes);
      FDirty = true;
    }
    const auto now = TSyncPacer::Clock::now();
    if (FDirty && !removed && (stop || flush > FFlushDone || FPacer.Due(now))) {
      fdatasync(FFd);
      FPacer.Synced(now);
      FDirty = false;
    }
    lock.lock();
    FFlushDone = flush;
    FDone.notify_all();
    // Bytes may have been queued during the write, so a stop takes another round until the queue
    // is empty.
    if (stop && FPending.empty()) return;
  }
}

// ---- journals left behind ------------------------------------------------------

TOrphanJournal::~TOrphanJournal() {
  if (FFd >= 0) close(FFd);
}

std::string TOrphanJournal::Read() const {
  std::string bytes;
  plat::ReadWholeFile(FPath, bytes);
  return bytes;
}

void TOrphanJournal::Remove() {
  unlink(FPath.c_str());
}

std::vector<std::unique_ptr<TOrphanJournal>> FindOrphanJournals(const std::string &folder) {
  struct Found {
    long long mtime;
    std::string path;
    int fd;
  };
  std::vector<Found> found;
  DIR *dir = opendir(folder.c_str());
  if (!dir) return {};
  while (const dirent *e = readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() <= std::strlen(JournalSuffix) || !name.ends_with(JournalSuffix)) continue;
    std::string path = folder + "/" + name;
    // O_NONBLOCK keeps a FIFO with such a name from blocking the open, and O_NOFOLLOW refuses a
    // symbolic link.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // The lock belongs to the open file, not the process, so a journal this same process is
    // writing is passed over too.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd); // a running instance writes it
      continue;
    }
    found.push_back({static_cast<long long>(st.st_mtime), path, fd});
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
    return a.mtime != b.mtime ? a.mtime < b.mtime : a.path < b.path;
  });
  std::vector<std::unique_ptr<TOrphanJournal>> orphans;
  // Each object takes over its descriptor and with it the lock; its destructor gives both up.
  for (Found &f : found)
    orphans.push_back(std::make_unique<TOrphanJournal>(f.fd, f.path));
  return orphans;
}
