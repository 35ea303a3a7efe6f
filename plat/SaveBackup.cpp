#include "plat/SaveBackup.h"

#include "plat/FileIO.h"
#include "plat/FolderOps.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

namespace {

constexpr size_t CopyPiece = 64 * 1024;
constexpr const char *PartialSuffix = ".partial";
constexpr const char *NoteSuffix = ".target";
constexpr const char *NoteHead = "torvel-backup\n";

std::string NameOf(const std::string &path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TimeStamp() {
  char stamp[32];
  time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return stamp;
}

// Copies everything from `from` (at its start) over `to` (from its start) and
// cuts `to` to that length, synced; 0 or the errno.
int CopyContent(int from, int to) {
  char buffer[CopyPiece];
  off_t at = 0;
  for (;;) {
    ssize_t got = pread(from, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      ssize_t put = pwrite(to, buffer + done, static_cast<size_t>(got - done), at + done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return errno;
      done += put;
    }
    at += got;
    ReachedSaveStep(TSaveStep::BackupCopying);
  }
  if (ftruncate(to, at) != 0 || fsync(to) != 0) return errno;
  return 0;
}

int WriteAll(int fd, const std::string &bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) return errno;
    done += static_cast<size_t>(put);
  }
  return 0;
}

// The note beside a copy: a head line, the copy's size, then the target's
// path to the end (a path may hold any byte but NUL).
int WriteNote(const std::string &path, long long size, const std::string &target) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return errno;
  int err = WriteAll(fd, NoteHead + std::to_string(size) + "\n" + target);
  if (err == 0 && fsync(fd) != 0) err = errno;
  close(fd);
  if (err != 0) unlink(path.c_str());
  return err;
}

// A plain file of this user, opened without following a link; -1 otherwise.
int OpenOwnFile(const std::string &path, struct stat &st) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
    close(fd);
    return -1;
  }
  return fd;
}

bool TakeLock(int fd) {
  return flock(fd, LOCK_EX | LOCK_NB) == 0;
}

struct TNote {
  long long size = -1;
  std::string target;
};

// The note at `path`, when it is one of ours.
bool ReadNote(const std::string &path, TNote &note) {
  struct stat st {};
  int fd = OpenOwnFile(path, st);
  if (fd < 0) return false;
  std::string bytes;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 || bytes.size() > 64 * 1024) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  const std::string head(NoteHead);
  const size_t line = bytes.find('\n', head.size());
  if (!bytes.starts_with(head) || line == std::string::npos || line == head.size()) return false;
  const std::string size = bytes.substr(head.size(), line - head.size());
  if (size.size() > 18 ||
      !std::all_of(size.begin(), size.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  note.size = std::stoll(size);
  note.target = bytes.substr(line + 1);
  return !note.target.empty() && note.target.front() == '/';
}

// A ".partial" nobody writes: its save never got as far as its file.
void RemoveIfUnfinished(const std::string &path) {
  struct stat st {};
  int fd = OpenOwnFile(path, st);
  if (fd < 0) return;
  if (TakeLock(fd)) unlink(path.c_str());
  close(fd);
}

} // namespace

// ---- the copy of a save in place ----------------------------------------------

SaveBackup::SaveBackup(int fd, const std::string &target, const std::string &shownPath) {
  const std::string folder = BackupFolder();
  auto refuse = [&](int err) {
    throw FileError(shownPath, err,
                    "the folder does not allow a safe save and no copy of the old content "
                    "could be kept in " +
                        folder,
                    "このフォルダには安全に保存できず、元の内容の控えも " + folder +
                        " に作れなかったため、保存しませんでした");
  };
  if (folder.empty()) refuse(ENOENT);
  errno = 0;
  if (!MakeFolders(folder + "/", 0700)) refuse(errno != 0 && errno != EEXIST ? errno : ENOTDIR);
  // The name is cut so that the time, a number and ".partial" still fit in
  // a file name; the note names the file in full.
  const std::string base = folder + "/" + NameOf(target).substr(0, 200) + "." + TimeStamp();
  std::string partial;
  for (int n = 0; FFd < 0; ++n) {
    FPath = n == 0 ? base : base + "-" + std::to_string(n);
    if (EntryExists(FPath) || EntryExists(FPath + NoteSuffix)) continue;
    partial = FPath + PartialSuffix;
    FFd = open(partial.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FFd < 0 && (errno != EEXIST || n >= 100)) refuse(errno);
  }
  // Held until the save ends, so that nobody takes the copy for a leftover.
  int err = flock(FFd, LOCK_EX) == 0 ? CopyContent(fd, FFd) : errno;
  if (err == 0 && rename(partial.c_str(), FPath.c_str()) != 0) err = errno;
  struct stat st {};
  if (err == 0 && fstat(FFd, &st) != 0) err = errno;
  if (err == 0) err = WriteNote(FPath + NoteSuffix, static_cast<long long>(st.st_size), target);
  if (err != 0) {
    unlink(partial.c_str());
    unlink(FPath.c_str());
    close(std::exchange(FFd, -1));
    refuse(err);
  }
  SyncFolder(folder);
}

SaveBackup::~SaveBackup() {
  if (FFd >= 0) close(FFd);
}

int SaveBackup::CopyBack(int fd) const {
  return CopyContent(FFd, fd);
}

// The copy first: a note without its copy is cleared at the next start, a
// copy without its note would stay.
void SaveBackup::Remove() {
  unlink(FPath.c_str());
  unlink((FPath + NoteSuffix).c_str());
}

// ---- copies left by saves that never ended ---------------------------------------

InterruptedSave::InterruptedSave(std::string copy, std::string target, int fd)
    : FCopy(std::move(copy)), FTarget(std::move(target)), FFd(fd) {}

InterruptedSave::~InterruptedSave() {
  close(FFd);
}

void InterruptedSave::Restore() const {
  AtomicFileWriter writer(FTarget);
  std::string buffer(CopyPiece * 16, '\0');
  for (off_t at = 0;;) {
    const ssize_t got = pread(FFd, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError(FCopy, errno);
    if (got == 0) break;
    writer.Write(std::string_view(buffer.data(), static_cast<size_t>(got)));
    at += got;
  }
  writer.Commit();
}

void InterruptedSave::Remove() {
  unlink(FCopy.c_str());
  unlink((FCopy + NoteSuffix).c_str());
}

std::vector<std::unique_ptr<InterruptedSave>> FindInterruptedSaves() {
  const std::string folder = BackupFolder();
  std::vector<std::string> names;
  if (folder.empty() || ListFolder(folder, names) != 0) return {};
  std::vector<std::pair<long long, std::unique_ptr<InterruptedSave>>> found;
  for (const std::string &name : names) {
    const std::string path = folder + "/" + name;
    if (name.ends_with(PartialSuffix)) RemoveIfUnfinished(path);
    TNote note;
    if (!name.ends_with(NoteSuffix) || !ReadNote(path, note)) continue;
    const std::string copy = path.substr(0, path.size() - std::string(NoteSuffix).size());
    struct stat st {};
    const int fd = OpenOwnFile(copy, st);
    if (fd < 0) {
      if (!EntryExists(copy)) unlink(path.c_str()); // the save ended between the two
      continue;
    }
    // A save still running holds its copy; one of another size is not ours.
    if (!TakeLock(fd) || static_cast<long long>(st.st_size) != note.size) {
      close(fd);
      continue;
    }
    found.emplace_back(
        static_cast<long long>(st.st_mtime),
        std::unique_ptr<InterruptedSave>(new InterruptedSave(copy, note.target, fd)));
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  std::vector<std::unique_ptr<InterruptedSave>> saves;
  for (auto &f : found)
    saves.push_back(std::move(f.second));
  return saves;
}

} // namespace plat
