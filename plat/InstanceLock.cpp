#include "plat/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

// Creates `path` with mode 0700 if missing, then checks that it is a private
// folder of this user.
bool EnsurePrivateDir(const std::string &path, std::string *error) {
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
    if (error) *error = path + ": not a private folder of this user";
    return false;
  }
  return true;
}

} // namespace

std::string InstanceDir(std::string *error) {
  std::string base;
  const char *xdg = std::getenv("XDG_RUNTIME_DIR");
  if (xdg && *xdg) {
    base = xdg;
  } else {
    base = "/tmp/torvel-" + std::to_string(geteuid());
    if (!EnsurePrivateDir(base, error)) return {};
  }
  std::string dir = base + "/" + InstanceId;
  if (!EnsurePrivateDir(dir, error)) return {};
  return dir;
}

std::string InstanceSocketPath(const std::string &instanceDir) {
  return instanceDir + "/socket";
}

InstanceLock::~InstanceLock() {
  Release();
}

bool InstanceLock::TryAcquire(const std::string &instanceDir, std::string *error) {
  Release();
  std::string path = instanceDir + "/lock";
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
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
