#include "plat/FolderOps.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <string_view>
#include <unistd.h>

namespace plat {

int ListFolder(const std::string &dir, std::vector<std::string> &names) {
  names.clear();
  DIR *d = opendir(dir.c_str());
  if (!d) return errno;
  errno = 0;
  while (const dirent *e = readdir(d)) {
    const std::string_view name = e->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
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
