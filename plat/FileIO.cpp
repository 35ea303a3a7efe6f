#include "plat/FileIO.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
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

// A hidden name beside the target; a short fixed one when the target's own
// name leaves no room for the additions.
std::string TempName(const std::string &name) {
  constexpr size_t maxName = 255;
  std::string temp = "." + name + ".XXXXXX";
  return temp.size() <= maxName ? temp : ".torvel-save.XXXXXX";
}

void SyncFolder(const std::string &folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd); // durability of the rename only; the data itself is already synced
  close(fd);
}

bool IsPermissionError(int err) {
  return err == EACCES || err == EPERM || err == EROFS;
}

} // namespace

std::string FailureReason(const std::exception &e) {
  if (auto *file = dynamic_cast<const FileError *>(&e)) return std::strerror(file->Errno);
  return e.what();
}

FileError::FileError(const std::string &path, int err)
    : std::runtime_error(path + ": " + std::strerror(err)), Path(path), Errno(err) {}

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
    OpenDirectly();
    return;
  }

  // Replacing a file through its folder would get round the file's own
  // read-only mode: a file the user may not write is not saved over.
  if (exists && access(FTarget.c_str(), W_OK) != 0) throw FileError(path, errno);

  std::string temp = FolderOf(FTarget) + "/" + TempName(NameOf(FTarget));
  FFd = mkostemp(temp.data(), O_CLOEXEC);
  if (FFd < 0) {
    int err = errno;
    if (!exists || !IsPermissionError(err) || access(FTarget.c_str(), W_OK) != 0)
      throw FileError(path, err);
    OpenDirectly();
    return;
  }
  FTemp = temp;
  if (exists) {
    // Best effort: only a privileged user may give the file back to another
    // owner. The owner goes first because chown clears set-id bits.
    bool owned = fchown(FFd, st.st_uid, st.st_gid) == 0 || fchown(FFd, -1, st.st_gid) == 0;
    (void)owned;
  }
  if (fchmod(FFd, exists ? (st.st_mode & 07777) : DefaultFileMode()) != 0) Fail(errno);
}

void AtomicFileWriter::OpenDirectly() {
  FFd = open(FTarget.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (FFd < 0) throw FileError(FPath, errno);
  FDirect = true;
}

AtomicFileWriter::~AtomicFileWriter() {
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
  // Pipes and character devices cannot be synced (EINVAL); there is nothing
  // on a disk to wait for.
  if (fsync(FFd) != 0 && !(FDirect && errno == EINVAL)) Fail(errno);
  int fd = std::exchange(FFd, -1);
  if (close(fd) != 0) Fail(errno);
  if (!FDirect) {
    if (rename(FTemp.c_str(), FTarget.c_str()) != 0) Fail(errno);
    SyncFolder(FolderOf(FTarget));
  }
  FCommitted = true;
}

void AtomicFileWriter::Fail(int err) {
  if (FFd >= 0) close(std::exchange(FFd, -1));
  if (!FTemp.empty()) unlink(FTemp.c_str());
  FTemp.clear();
  FBuffer.clear();
  throw FileError(FPath, err);
}

namespace {

int RegularFileError(const struct stat &st) {
  if (S_ISREG(st.st_mode)) return 0;
  return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

} // namespace

FileReader::FileReader(const std::string &path) : FPath(path) {
  FFd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (FFd < 0) throw FileError(path, errno);
  struct stat st {};
  int err = fstat(FFd, &st) != 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : 0);
  if (err != 0) {
    close(FFd);
    throw FileError(path, err);
  }
  FSize = S_ISREG(st.st_mode) ? static_cast<long long>(st.st_size) : -1;
}

FileReader::~FileReader() {
  close(FFd);
}

size_t FileReader::Read(char *buffer, size_t size) {
  for (;;) {
    const ssize_t got = read(FFd, buffer, size);
    if (got >= 0) return static_cast<size_t>(got);
    if (errno != EINTR) throw FileError(FPath, errno);
  }
}

int CheckRegularFile(const std::string &path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return errno;
  return RegularFileError(st);
}

int ReadWholeFile(const std::string &path, std::string &bytes) {
  bytes.clear();
  // Non-blocking, so that opening a pipe with no writer does not wait; the
  // type is then checked on what was actually opened.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno;
  struct stat st {};
  int err = fstat(fd, &st) != 0 ? errno : RegularFileError(st);
  if (err != 0) {
    close(fd);
    return err;
  }
  char buffer[BufferSize];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, static_cast<size_t>(got));
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      err = errno; // EISDIR for a folder, which open() lets through
      break;
    }
  }
  close(fd);
  return err;
}

void WriteFileAtomically(const std::string &path, std::string_view content) {
  AtomicFileWriter writer(path);
  writer.Write(content);
  writer.Commit();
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
