// One running instance per user: the private runtime folder that holds the
// lock file and the hand-over socket, and the exclusive lock itself.
#pragma once

#include "plat/UserFolders.h"

#include <string>

namespace plat {

// The folder only this user can reach: "$XDG_RUNTIME_DIR/KM271954-jp,Torvel",
// or, without XDG_RUNTIME_DIR, "runtime-<host>" in the program's folder of
// the user's cache ("~/.cache/KM271954-jp,Torvel/runtime-<host>"): a place
// in the user's own home, which no other user can take first (a shared
// folder such as /tmp would let anyone make the name in advance and stop
// every start). The host's name keeps two machines that share a home apart,
// as the hand-over socket reaches only its own machine. Every folder we
// create is mode 0700; the program's folders must be real folders (not
// symbolic links) owned by this user with no access for others, otherwise
// the result is empty and `error` says why.
std::string InstanceDir(std::string *error);

std::string InstanceSocketPath(const std::string &instanceDir);

// An exclusive flock on "<dir>/lock", held for the object's lifetime. The
// kernel releases it when the process ends, so a crashed instance leaves no
// stale lock behind.
class InstanceLock {
public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock &) = delete;
  InstanceLock &operator=(const InstanceLock &) = delete;

  // True when this process now holds the lock; false when another process
  // holds it or the lock file cannot be opened (then `error` is set).
  bool TryAcquire(const std::string &instanceDir, std::string *error);
  bool Held() const { return FFd >= 0; }
  void Release();
  // What the last TryAcquire had to mend (a symbolic link or a folder where
  // the lock file belongs, replaced), to be said to the user; empty if none.
  const std::string &Notice() const { return FNotice; }

private:
  int FFd = -1;
  std::string FNotice;
};

} // namespace plat
