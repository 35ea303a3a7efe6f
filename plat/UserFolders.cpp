/*
 * Finds the user's folders and makes private ones. Finding a path reads the environment anew at
 * each call and leaves the disk alone, with an empty string for "no folder" handed up from step to
 * step. Making one is a separate call that walks the path from the top down.
 */
#include "plat/UserFolders.h"

#include "plat/FileIO.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

// Each folder's variable and its default below HOME, in the order of
// TUserFolder. The runtime folder has no default: only the session can
// provide one.
struct TFolderRule {
  const char *variable;
  const char *underHome;
};
constexpr TFolderRule Rules[] = {
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_STATE_HOME", ".local/state"},
    {"XDG_CACHE_HOME", ".cache"},
    {"XDG_RUNTIME_DIR", nullptr},
};

const TFolderRule &RuleOf(TUserFolder kind) {
  return Rules[static_cast<int>(kind)];
}

bool Fail(const std::string &path, const std::string &why, std::string *error) {
  if (error) *error = path + ": " + why;
  return false;
}

bool IsPrivateFolder(const std::string &path, std::string *error) {
  struct stat st {};
  // lstat does not follow a link in the last part, so a link to a folder fails the S_ISDIR test
  // below.
  if (lstat(path.c_str(), &st) != 0) return Fail(path, std::strerror(errno), error);
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
    return Fail(path, "not a private folder of this user", error);
  return true;
}

} // namespace

std::string UserFolderFrom(TUserFolder kind, const char *xdgValue, const char *home) {
  if (xdgValue && xdgValue[0] == '/') return WithoutSlash(xdgValue);
  const char *under = RuleOf(kind).underHome;
  if (!under || !home || home[0] != '/') return {};
  return WithoutSlash(home) + "/" + under;
}

std::string UserFolder(TUserFolder kind) {
  return UserFolderFrom(kind, std::getenv(RuleOf(kind).variable), std::getenv("HOME"));
}

std::string ProgramFolder(TUserFolder kind) {
  const std::string base = UserFolder(kind);
  // An empty base stays empty; with the name added it would point into the root folder.
  return base.empty() ? base : base + "/" + InstanceId;
}

bool EnsurePrivateFolder(const std::string &folder, int ownDepth, std::string *error) {
  const std::string path = WithoutSlash(folder);
  if (path.empty() || path[0] != '/') return Fail(folder, "not an absolute path", error);
  std::vector<std::size_t> ends; // where each part of the path ends
  // Starts after the leading "/", so that no part is empty: "/a/b/c" gives the ends 2, 4 and 6.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    ends.push_back(slash);
  ends.push_back(path.size());
  for (std::size_t i = 0; i < ends.size(); ++i) {
    const std::string part = path.substr(0, ends[i]);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return Fail(part, std::strerror(errno), error);
    // With 3 parts and an ownDepth of 2, the parts at 1 and 2 are checked. Each is checked before
    // the next is made, so nothing is created inside a folder that fails.
    if (i + static_cast<std::size_t>(ownDepth) >= ends.size() && !IsPrivateFolder(part, error))
      return false;
  }
  return true;
}

} // namespace plat
