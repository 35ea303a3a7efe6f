/*
 * Checks that InstanceLock has one holder at a time within a folder, passes on after Release, and
 * replaces anything other than a regular file found at the lock's place. Two lock objects in one
 * process are enough to compete.
 */
#include "plat/InstanceLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// mkdtemp creates the folder with mode 0700, so no other user can reach the lock.
struct PrivateDir {
  fs::path path;
  PrivateDir() {
    char pattern[] = "/tmp/torvel_lock_XXXXXX";
    path = ::mkdtemp(pattern);
  }
  ~PrivateDir() { fs::remove_all(path); }
};

} // namespace

TEST(InstanceLock, OneHolderAtATime) {
  PrivateDir dir;
  plat::InstanceLock first, second;
  std::string error;
  EXPECT_TRUE(first.TryAcquire(dir.path, &error)) << error;
  EXPECT_FALSE(second.TryAcquire(dir.path, &error));
  // A lock held elsewhere is a normal outcome: the call returns false but leaves the error text
  // empty, which sets it apart from a real failure.
  EXPECT_TRUE(error.empty()) << error;
  first.Release();
  EXPECT_TRUE(second.TryAcquire(dir.path, &error)) << error;
  EXPECT_TRUE(first.Notice().empty());
}

// Whatever stands where the lock file belongs in the private folder is
// replaced with a notice; a link's target is never touched.
TEST(InstanceLock, ALinkOrFolderAtTheLockIsReplaced) {
  struct Case {
    const char *what;
    void (*make)(const fs::path &lock, const fs::path &outside);
  } cases[] = {
      {"link to a file", [](const fs::path &l, const fs::path &o) { fs::create_symlink(o, l); }},
      {"dangling link",
       [](const fs::path &l, const fs::path &o) { fs::create_symlink(o / "none", l); }},
      {"folder", [](const fs::path &l, const fs::path &) { fs::create_directories(l / "x"); }},
      {"pipe", [](const fs::path &l, const fs::path &) { ::mkfifo(l.c_str(), 0600); }},
  };
  for (const Case &c : cases) {
    PrivateDir dir, elsewhere;
    fs::path outside = elsewhere.path / "precious";
    std::ofstream(outside) << "keep";
    c.make(dir.path / "lock", outside);
    plat::InstanceLock lock;
    std::string error;
    EXPECT_TRUE(lock.TryAcquire(dir.path, &error)) << c.what << ": " << error;
    EXPECT_NE(lock.Notice().find("replaced"), std::string::npos) << c.what;
    // symlink_status looks at the entry itself; following a link would let one to a regular file
    // pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path / "lock"))) << c.what;
    EXPECT_EQ(fs::file_size(outside), 4u) << c.what;
  }
}
