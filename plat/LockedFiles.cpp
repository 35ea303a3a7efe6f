/*
 * Ties an exclusive flock to an object's open descriptor: the writing class throws FileError when
 * creating, locking or writing fails, while the holding class answers a failed open, check or lock
 * with null, and closing in the destructor ends the lock.
 */
#include "plat/LockedFiles.h"

#include "plat/FileIO.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

AppendOnlyFile::AppendOnlyFile(const std::string &path) : FPath(path) {
  FFd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FFd < 0) throw FileError(path, errno);
  if (flock(FFd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, as close and unlink may overwrite errno.
    const int err = errno;
    close(FFd);
    unlink(path.c_str());
    throw FileError(path, err);
  }
}

AppendOnlyFile::~AppendOnlyFile() {
  close(FFd);
}

void AppendOnlyFile::Append(std::string_view bytes) {
  // write may take only a part: of 10 bytes with 6 written, the last 4 go round again.
  while (!bytes.empty()) {
    const ssize_t put = write(FFd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw FileError(FPath, errno);
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void AppendOnlyFile::Sync() {
  if (fdatasync(FFd) != 0) throw FileError(FPath, errno);
}

HeldFile::HeldFile(std::string path, int fd, long long modified)
    : FPath(std::move(path)), FFd(fd), FModified(modified) {}

HeldFile::~HeldFile() {
  close(FFd);
}

std::unique_ptr<HeldFile> HeldFile::TryHold(const std::string &path) {
  // O_NONBLOCK keeps the open from waiting for a writer when a FIFO stands at the path.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
      flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<HeldFile>(new HeldFile(path, fd, static_cast<long long>(st.st_mtime)));
}

long long ProcessId() {
  return static_cast<long long>(getpid());
}

} // namespace plat
