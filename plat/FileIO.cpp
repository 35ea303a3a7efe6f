#include "plat/FileIO.h"

#include "plat/ErrnoText.h"
#include "plat/FolderOps.h"
#include "plat/Memory.h"
#include "plat/SaveBackup.h"
#include "plat/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

namespace {

constexpr size_t BufferSize = 64 * 1024;

std::function<int(size_t)> &WriteFaultHook() {
  static std::function<int(size_t)> hook;
  return hook;
}

int InjectedFault(size_t bytesSoFar) {
  const auto &hook = WriteFaultHook();
  return hook ? hook(bytesSoFar) : 0;
}

std::function<void(TSaveStep)> &SaveStepHook() {
  static std::function<void(TSaveStep)> hook;
  return hook;
}

// A symbolic link is written through, so that saving never turns the link
// into a plain file beside its target. A dangling link is written as given.
std::string ResolveTarget(const std::string &path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

std::string FolderOf(const std::string &path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name beside the target, marked as ours, with the six characters
// mkostemp fills in; a short fixed one when the target's own name leaves no
// room for the additions.
constexpr std::string_view TempMark = "torvel-";
constexpr size_t TempRandom = 6;

std::string TempName(const std::string &name) {
  constexpr size_t maxName = 255;
  std::string temp = "." + name + "." + std::string(TempMark) + "XXXXXX";
  return temp.size() <= maxName ? temp : "." + std::string(TempMark) + "XXXXXX";
}

bool IsPermissionError(int err) {
  return err == EACCES || err == EPERM || err == EROFS;
}

// Whether `entry` is a temporary file name of our making: ".NAME.torvel-"
// or ".torvel-" and six letters or digits.
bool IsOurTemp(std::string_view entry) {
  const size_t tail = TempMark.size() + TempRandom;
  if (entry.size() < 1 + tail || entry[0] != '.') return false;
  const std::string_view random = entry.substr(entry.size() - TempRandom);
  if (!std::all_of(random.begin(), random.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      }))
    return false;
  if (entry.substr(entry.size() - tail, TempMark.size()) != TempMark) return false;
  return entry.size() == 1 + tail ||
         (entry.size() > 2 + tail && entry[entry.size() - tail - 1] == '.');
}

// The name the temporary files of `name` had before they were marked as
// ours: ".NAME.XXXXXX". Those are removed for that name only.
bool IsEarlierTempOf(std::string_view entry, const std::string &name) {
  const std::string prefix = "." + name + ".";
  return entry.size() == prefix.size() + TempRandom && entry.starts_with(prefix);
}

// Removes the temporary files crashed saves left in `folder`: ours, and the
// earlier kind for `name` (when given). A save in progress holds a lock on
// its own, so those we can lock are stale; another user's files, links and
// anything but a plain file are left alone. Best effort.
int RemoveStaleTemps(const std::string &folder, const std::string &name) {
  DIR *dir = opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (const dirent *e = readdir(dir)) {
    if (!IsOurTemp(e->d_name) && (name.empty() || !IsEarlierTempOf(e->d_name, name))) continue;
    int fd = openat(dirfd(dir), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(dirfd(dir), e->d_name, 0) == 0)
      ++removed;
    close(fd);
  }
  closedir(dir);
  return removed;
}

} // namespace

void SyncFolder(const std::string &folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd); // durability of the entries only; the data itself is already synced
  close(fd);
}

int RemoveStaleTemporaries(const std::string &folder) {
  return RemoveStaleTemps(WithoutSlash(folder.empty() ? std::string(".") : folder), {});
}

void ReachedSaveStep(TSaveStep step) {
  if (const auto &hook = SaveStepHook()) hook(step);
}

void SetSaveStepHookForTesting(std::function<void(TSaveStep)> hook) {
  SaveStepHook() = std::move(hook);
}

std::string BackupFolder() {
  const std::string cache = ProgramFolder(TUserFolder::Cache);
  return cache.empty() ? cache : cache + "/backup";
}

FileError::FileError(const std::string &path, int err, const std::string &detail,
                     const std::string &shownDetail)
    : std::runtime_error(path + ": " + (detail.empty() ? "" : detail + ": ") + std::strerror(err)),
      Path(path), Errno(err), Detail(detail), ShownDetail(shownDetail) {}

std::string FileError::Reason() const {
  const std::string text = ErrnoText(Errno);
  return ShownDetail.empty() ? text : text + "\r\n" + ShownDetail;
}

std::string FailureReason(const std::exception &e) {
  if (auto *file = dynamic_cast<const FileError *>(&e)) return file->Reason();
  return e.what();
}

mode_t DefaultFileMode() {
  // Reading the umask through umask() would change it for a moment under
  // every other thread; the kernel reports it in the status file instead.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0)
      return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

AtomicFileWriter::AtomicFileWriter(const std::string &path) : FPath(path) {
  FTarget = ResolveTarget(path);
  struct stat st;
  bool exists = stat(FTarget.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) throw FileError(path, EISDIR);
  // A device or a pipe is written to, never replaced by a plain file.
  if (exists && !S_ISREG(st.st_mode)) {
    OpenDirectly(false);
    return;
  }

  // Replacing a file through its folder would get round the file's own
  // read-only mode: a file the user may not write is not saved over.
  if (exists && access(FTarget.c_str(), W_OK) != 0) throw FileError(path, errno);

  const std::string folder = FolderOf(FTarget);
  RemoveStaleTemps(folder, NameOf(FTarget));
  try {
    OpenTemporary(folder);
  } catch (const FileError &e) {
    if (!exists || !IsPermissionError(e.Errno) || access(FTarget.c_str(), W_OK) != 0) throw;
    OpenDirectly(true);
    return;
  }
  if (exists) {
    // Best effort: only a privileged user may give the file back to another
    // owner. The owner goes first because chown clears set-id bits.
    bool owned = fchown(FFd, st.st_uid, st.st_gid) == 0 || fchown(FFd, -1, st.st_gid) == 0;
    (void)owned;
  }
  if (fchmod(FFd, exists ? (st.st_mode & 07777) : DefaultFileMode()) != 0) Fail(errno);
}

// Creates and locks the temporary file. A later save removing it as stale
// between its creation and the lock is seen as a name without a link, and a
// new one is made.
void AtomicFileWriter::OpenTemporary(const std::string &folder) {
  for (int attempt = 0;; ++attempt) {
    std::string temp = folder + "/" + TempName(NameOf(FTarget));
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) throw FileError(FPath, errno);
    struct stat st {};
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &st) == 0 && st.st_nlink > 0) {
      FFd = fd;
      FTemp = temp;
      return;
    }
    close(fd);
    if (attempt == 3) throw FileError(FPath, EAGAIN);
  }
}

void AtomicFileWriter::OpenDirectly(bool plainFile) {
  FFd = open(FTarget.c_str(), O_RDWR | (plainFile ? 0 : O_TRUNC) | O_CLOEXEC);
  if (FFd < 0) throw FileError(FPath, errno);
  FDirect = true;
  if (!plainFile) return;
  try {
    FBackup = std::make_unique<SaveBackup>(FFd, FTarget, FPath);
  } catch (...) {
    close(std::exchange(FFd, -1));
    throw;
  }
  ReachedSaveStep(TSaveStep::BackupMade);
  // Emptied first: the new content never runs on into the old one's tail,
  // so that once all of it is written the file is whole.
  if (ftruncate(FFd, 0) != 0 || lseek(FFd, 0, SEEK_SET) != 0) Fail(errno);
}

AtomicFileWriter::~AtomicFileWriter() {
  // An in-place write given up halfway must not leave the file half new.
  if (!FCommitted && FBackup && FFd >= 0) {
    try {
      PutOldContentBack(ECANCELED);
    } catch (const FileError &) {
    }
  }
  if (FFd >= 0) close(FFd);
  if (!FCommitted && !FTemp.empty()) unlink(FTemp.c_str());
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (FBuffer.size() + bytes.size() <= BufferSize) {
    FBuffer.append(bytes);
    return;
  }
  Flush();
  if (bytes.size() >= BufferSize)
    WriteOut(bytes.data(), bytes.size());
  else
    FBuffer.append(bytes);
}

void AtomicFileWriter::Flush() {
  if (FBuffer.empty()) return;
  WriteOut(FBuffer.data(), FBuffer.size());
  FBuffer.clear();
}

void AtomicFileWriter::WriteOut(const char *data, size_t n) {
  while (n > 0) {
    if (int err = InjectedFault(FWritten)) Fail(err);
    ssize_t done = write(FFd, data, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      Fail(errno);
    }
    FWritten += static_cast<size_t>(done);
    data += done;
    n -= static_cast<size_t>(done);
  }
}

void AtomicFileWriter::Commit() {
  if (FFd < 0 || FCommitted) throw FileError(FPath, EBADF);
  Flush();
  if (int err = InjectedFault(FWritten)) Fail(err);
  ReachedSaveStep(TSaveStep::Written);
  // Pipes and character devices cannot be synced (EINVAL); there is nothing
  // on a disk to wait for.
  if (FBackup && ftruncate(FFd, static_cast<off_t>(FWritten)) != 0) Fail(errno);
  if (fsync(FFd) != 0 && !(FDirect && errno == EINVAL)) Fail(errno);
  ReachedSaveStep(TSaveStep::Synced);
  if (FBackup) {
    // Synced: the copy has done its work.
    FBackup->Remove();
    FBackup.reset();
  }
  int fd = std::exchange(FFd, -1);
  if (close(fd) != 0) Fail(errno);
  if (!FDirect) {
    if (rename(FTemp.c_str(), FTarget.c_str()) != 0) Fail(errno);
    SyncFolder(FolderOf(FTarget));
  }
  FCommitted = true;
}

void AtomicFileWriter::Fail(int err) {
  FBuffer.clear();
  if (FBackup) PutOldContentBack(err);
  if (FFd >= 0) close(std::exchange(FFd, -1));
  if (!FTemp.empty()) unlink(FTemp.c_str());
  FTemp.clear();
  throw FileError(FPath, err);
}

// A failed in-place write: the file gets its old content back from the copy,
// which is removed once that is synced, and kept (and named) otherwise.
void AtomicFileWriter::PutOldContentBack(int err) {
  std::unique_ptr<SaveBackup> backup = std::move(FBackup);
  const int restored = backup->CopyBack(FFd);
  close(std::exchange(FFd, -1));
  if (restored == 0) {
    backup->Remove();
    throw FileError(FPath, err, "the file was written in place; its old content was put back",
                    "ファイルを直接書き込んでいましたが、元の内容に戻しました");
  }
  throw FileError(FPath, err,
                  "the file was written in place and is damaged; its old content is kept in " +
                      backup->Path(),
                  "ファイルを直接書き込んでいたため壊れています。元の内容は " + backup->Path() +
                      " に残っています");
}

namespace {

int RegularFileError(const struct stat &st) {
  if (S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

} // namespace

FileReader::FileReader(const std::string &path) : FPath(path) {
  // Non-blocking, so that opening a pipe with no writer does not wait; the
  // type is then checked on what was actually opened.
  FFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (FFd < 0) throw FileError(path, errno);
  struct stat st {};
  const int err = fstat(FFd, &st) != 0 ? errno : RegularFileError(st);
  if (err != 0) {
    close(FFd);
    if (err == EINVAL)
      throw FileError(path, err, "not a regular file (a pipe, device or socket), not read",
                      "通常のファイルではない（パイプ、デバイス、ソケット）ため読み込みません");
    throw FileError(path, err);
  }
  FSize = static_cast<long long>(st.st_size);
  FDevice = st.st_dev;
  FInode = st.st_ino;
}

FileReader::~FileReader() {
  if (FMap) munmap(FMap, static_cast<size_t>(FSize));
  close(FFd);
}

size_t FileReader::Read(char *buffer, size_t size) {
  for (;;) {
    const ssize_t got = read(FFd, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) throw FileError(FPath, errno);
  }
}

void FileReader::Rewind() {
  if (lseek(FFd, 0, SEEK_SET) != 0) throw FileError(FPath, errno);
}

void FileReader::ReadAll(std::string &bytes) {
  bytes.reserve(bytes.size() + static_cast<size_t>(FSize));
  char buffer[BufferSize];
  while (size_t got = Read(buffer, sizeof buffer))
    bytes.append(buffer, got);
}

bool FileReader::IsStandardOutput() const {
  struct stat out {};
  return fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && out.st_dev == FDevice &&
         out.st_ino == FInode;
}

std::string_view FileReader::Map() {
  if (!FMap && FSize > 0) {
    void *p = mmap(nullptr, static_cast<size_t>(FSize), PROT_READ, MAP_PRIVATE, FFd, 0);
    if (p != MAP_FAILED) FMap = p;
  }
  if (!FMap) return {};
  return std::string_view(static_cast<const char *>(FMap), static_cast<size_t>(FSize));
}

void FileReader::DropMapped(size_t from, size_t to) const {
  if (FMap) DropPages(static_cast<char *>(FMap) + from, to - from);
}

void WriteStandardOutput(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw FileError("standard output", errno);
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

int CheckRegularFile(const std::string &path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno;
  return RegularFileError(st);
}

int ReadWholeFile(const std::string &path, std::string &bytes) {
  bytes.clear();
  try {
    FileReader file(path);
    file.ReadAll(bytes);
  } catch (const FileError &e) {
    return e.Errno; // EISDIR for a folder, which open() lets through
  }
  return 0;
}

bool WriteFileAtomically(const std::string &path, std::string_view content) {
  AtomicFileWriter writer(path);
  writer.Write(content);
  writer.Commit();
  return writer.WritesDirectly();
}

void SetWriteFaultForTesting(std::function<int(size_t bytesSoFar)> hook) {
  WriteFaultHook() = std::move(hook);
}

// ---- paths and folders ------------------------------------------------------

bool IsFolder(const std::string &path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool PathExists(const std::string &path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0;
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/')
    path.pop_back();
  return path;
}

std::string FolderPart(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool MakeFolders(const std::string &folder, mode_t mode) {
  if (folder.empty()) return false;
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    std::string part = slash == std::string::npos ? folder : folder.substr(0, slash);
    if (mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  return IsFolder(folder);
}

} // namespace plat
