#include "plat/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

// This machine's short name (up to the first "."), as a part of a file
// name: short, for the socket's path has room for 107 bytes only.
std::string HostPart() {
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  std::string host(name, std::strcspn(name, "."));
  for (char &c : host)
    if (c == '/') c = '_';
  return host.empty() ? "localhost" : host;
}

} // namespace

std::string InstanceDir(std::string *error) {
  std::string dir = ProgramFolder(TUserFolder::Runtime);
  int ownDepth = 1;
  if (dir.empty()) {
    const std::string cache = ProgramFolder(TUserFolder::Cache);
    if (cache.empty()) {
      if (error)
        *error = "no folder for the instance lock: neither XDG_RUNTIME_DIR, "
                 "XDG_CACHE_HOME nor HOME names one";
      return {};
    }
    dir = cache + "/runtime-" + HostPart();
    ownDepth = 2;
  }
  if (!EnsurePrivateFolder(dir, ownDepth, error)) return {};
  return dir;
}

std::string InstanceSocketPath(const std::string &instanceDir) {
  return instanceDir + "/socket";
}

InstanceLock::~InstanceLock() {
  Release();
}

namespace {

// Opens the lock file itself, never what a link there points to: 0 and the
// descriptor, or the errno; EINVAL when something other than a plain file
// stands there.
int OpenLockFile(const std::string &path, int *fd) {
  *fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (*fd < 0) return errno == EISDIR ? EINVAL : errno;
  struct stat st {};
  if (fstat(*fd, &st) == 0 && S_ISREG(st.st_mode)) return 0;
  close(*fd);
  *fd = -1;
  return EINVAL;
}

bool NotAPlainFile(const std::string &path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

} // namespace

bool InstanceLock::TryAcquire(const std::string &instanceDir, std::string *error) {
  Release();
  FNotice.clear();
  std::string path = instanceDir + "/lock";
  int fd = -1;
  int err = OpenLockFile(path, &fd);
  // A link or anything else at the lock's place in this user's private
  // folder would stop every start: it is replaced by a plain lock file. (No
  // instance can hold a lock through it, as the lock is never opened
  // through a link.)
  if ((err == ELOOP || err == EINVAL) && NotAPlainFile(path)) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    FNotice = path + ": not a plain file; replaced by a new lock file";
    err = OpenLockFile(path, &fd);
  }
  if (err != 0) {
    if (error) *error = path + ": " + std::strerror(err);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    err = errno;
    close(fd);
    if (err != EWOULDBLOCK && error) *error = path + ": " + std::strerror(err);
    return false;
  }
  FFd = fd;
  return true;
}

void InstanceLock::Release() {
  if (FFd >= 0) {
    close(FFd);
    FFd = -1;
  }
}

} // namespace plat
