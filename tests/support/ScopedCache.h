// The user's cache folder, where in-place saves keep their copies, made a
// private temporary folder for one test (reachable by the unprivileged user
// some tests switch to) and given back afterwards.
#pragma once

#include "tests/support/TempFiles.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

struct ScopedCache {
  TempDir dir;
  std::string old;
  bool had;
  ScopedCache() {
    chmod(dir.Path.c_str(), 0777);
    const char *o = std::getenv("XDG_CACHE_HOME");
    had = o != nullptr;
    if (had) old = o;
    setenv("XDG_CACHE_HOME", dir.Path.c_str(), 1);
  }
  ~ScopedCache() {
    if (had)
      setenv("XDG_CACHE_HOME", old.c_str(), 1);
    else
      unsetenv("XDG_CACHE_HOME");
  }
  ScopedCache(const ScopedCache &) = delete;
  ScopedCache &operator=(const ScopedCache &) = delete;
};
