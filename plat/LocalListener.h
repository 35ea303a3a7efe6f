// The listening end of a local (Unix) stream socket, without Qt: binding at a
// path in a private folder, and accepting peers when the process may be short
// of file descriptors.
#pragma once

#include <string>

namespace plat {

// Binds and listens at `path` (non-blocking, close-on-exec, mode 0600).
// Whatever stands at the path is removed first: a stale socket of a crashed
// instance, or anything else (a folder, a file, a link), which is then named
// in `notice`. Only the holder of the instance lock may call it, in its own
// private folder. Returns the descriptor, or -1 with `error` set.
int ListenLocal(const std::string &path, std::string *error, std::string *notice);

// A descriptor held in reserve for when the process runs out: giving it up
// lets one more accept() take a waiting peer off the queue (to be closed),
// so that a full queue never keeps the listening socket readable for ever.
class SpareDescriptor {
public:
  SpareDescriptor();
  ~SpareDescriptor();
  SpareDescriptor(const SpareDescriptor &) = delete;
  SpareDescriptor &operator=(const SpareDescriptor &) = delete;
  // Accepts one waiting peer on `listenFd` with the spare descriptor and
  // closes it at once; true when a peer was turned away.
  bool TurnAwayOne(int listenFd);
  bool Held() const { return FFd >= 0; }

private:
  int FFd = -1;
};

// Whether descriptor `fd` (descriptors are handed out lowest first) lies
// within `headroom` (at most a quarter of the limit) of the process's limit
// on open files.
bool NearDescriptorLimit(int fd, int headroom);

// True for the errors of accept() that mean "out of descriptors or memory":
// the peer stays queued, so accepting again at once would fail again.
bool IsResourceShortage(int err);

} // namespace plat
