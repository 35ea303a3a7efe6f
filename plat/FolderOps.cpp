/*
 * Wraps the system's folder calls and hands their failures back as errno values, false or an empty
 * optional. The existence and link tests use lstat, so they judge the entry itself:
 * FinalLinkTarget steps from link to link with one, and RenameNoReplace falls back on the other.
 * No state is kept between calls.
 */
#include "plat/FolderOps.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

int ListFolder(const std::string &dir, std::vector<std::string> &names) {
  names.clear();
  DIR *d = opendir(dir.c_str());
  if (!d) return errno;
  // readdir returns null both at the end and on failure; only errno, cleared beforehand, tells
  // them apart.
  errno = 0;
  while (const dirent *e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  // Taken before closedir, which may overwrite errno.
  const int err = errno;
  closedir(d);
  std::sort(names.begin(), names.end());
  return err;
}

int RemoveEntry(const std::string &path) {
  if (unlink(path.c_str()) == 0) return 0;
  // Linux reports EISDIR for a folder; other systems say EPERM.
  return errno == EPERM ? EISDIR : errno;
}

int RemoveEmptyFolder(const std::string &path) {
  return rmdir(path.c_str()) == 0 ? 0 : errno;
}

bool EntryExists(const std::string &path) {
  struct stat st {};
  return !path.empty() && lstat(path.c_str(), &st) == 0;
}

bool IsSymlink(const std::string &path) {
  struct stat st {};
  return !path.empty() && lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string FinalLinkTarget(const std::string &path) {
  std::string at = path;
  for (int links = 0; links < 40 && IsSymlink(at); ++links) {
    std::vector<char> buf(256);
    ssize_t n;
    // readlink cuts a long target without an error, so a completely filled buffer counts as cut
    // and is doubled for another try.
    while ((n = readlink(at.c_str(), buf.data(), buf.size())) == static_cast<ssize_t>(buf.size()))
      buf.resize(buf.size() * 2);
    if (n < 0) break;
    std::string target(buf.data(), static_cast<std::size_t>(n));
    if (target.empty()) break;
    // Link "/a/b" holding "c/d" leads to "/a/c/d": the link's path is kept up to its last slash.
    if (target[0] != '/') {
      const std::size_t slash = at.rfind('/');
      target = (slash == std::string::npos ? std::string() : at.substr(0, slash + 1)) + target;
    }
    at = std::move(target);
  }
  return at;
}

int RenameNoReplace(const std::string &from, const std::string &to) {
  // The kernel checks and renames in one step, so nothing can appear at the new name in between.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL) return errno;
  // A file system without the flag: look first (nothing else renames into
  // the user's settings folder meanwhile).
  if (EntryExists(to)) return EEXIST;
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::optional<std::string> WorkingFolder() {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return std::nullopt;
    buf.resize(buf.size() * 2);
  }
  // A folder deleted while a process is in it reads "(unreachable)" on
  // some systems instead of failing.
  if (buf[0] != '/') return std::nullopt;
  return std::string(buf.data());
}

} // namespace plat
