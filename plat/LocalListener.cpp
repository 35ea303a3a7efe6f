/*
 * Opens a listening Unix socket and helps its owner cope with a shortage of descriptors.
 * ListenLocal checks the path's length before it clears the path, so a path that is too long
 * removes nothing. SpareDescriptor holds one descriptor that can be traded for a waiting peer, and
 * the two functions at the end tell when the limit is near or reached.
 */
#include "plat/LocalListener.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plat {
namespace {

const char *KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISREG(mode)) return "a file";
  if (S_ISFIFO(mode)) return "a pipe";
  return "something that is no socket";
}

// Clears the path for bind(); false with `error` when it cannot be cleared.
bool ClearPath(const std::string &path, std::string *error, std::string *notice) {
  struct stat st {};
  // lstat looks at a link itself, so a link is judged and removed as a link, not as its target.
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  std::error_code ec;
  if (S_ISSOCK(st.st_mode)) {
    // ENOENT counts as success: the path is free either way.
    if (unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  std::string kind = KindOf(st.st_mode);
  std::filesystem::remove_all(path, ec);
  if (ec) {
    *error =
        path + ": " + kind + " stands at the socket path and cannot be removed: " + ec.message();
    return false;
  }
  if (notice) *notice = path + ": removed " + kind + " that stood at the socket path";
  return true;
}

} // namespace

int ListenLocal(const std::string &path, std::string *error, std::string *notice) {
  std::string ignored;
  if (!error) error = &ignored;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The `>=` keeps room for the terminating zero: a 108-byte sun_path takes at most 107 bytes of
  // path.
  if (path.size() >= sizeof addr.sun_path) {
    *error = path + ": " + std::strerror(ENAMETOOLONG);
    return -1;
  }
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (!ClearPath(path, error, notice)) return -1;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return -1;
  }
  // The order matters: bind creates the socket file, and no peer can connect before listen, by
  // which time the mode is already 0600.
  if (bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(fd, 64) != 0) {
    *error = path + ": " + std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

SpareDescriptor::SpareDescriptor() : FFd(open("/dev/null", O_RDONLY | O_CLOEXEC)) {}

SpareDescriptor::~SpareDescriptor() {
  if (FFd >= 0) close(FFd);
}

bool SpareDescriptor::TurnAwayOne(int listenFd) {
  // An earlier reopening may have failed, so the spare is first sought again; without one nothing
  // is accepted.
  if (FFd < 0) FFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (FFd < 0) return false;
  // Closing the spare frees the slot accept4 needs, and closing the peer frees it again for the
  // new spare.
  close(FFd);
  FFd = -1;
  int peer = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (peer >= 0) close(peer);
  FFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  return peer >= 0;
}

bool NearDescriptorLimit(int fd, int headroom) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  // A small limit keeps three quarters for the peers, or there would be none.
  const rlim_t room = std::min<rlim_t>(static_cast<rlim_t>(headroom), limit.rlim_cur / 4);
  // With a limit of 1024 and a headroom of 32 this is true from descriptor 992; with a limit of 64
  // the room shrinks to 16, so from 48.
  return static_cast<rlim_t>(fd) + room >= limit.rlim_cur;
}

bool IsResourceShortage(int err) {
  return err == EMFILE || err == ENFILE || err == ENOBUFS || err == ENOMEM;
}

} // namespace plat
