#include "plat/FolderEntries.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <string_view>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <utility>

namespace plat {

namespace {

TEntryKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return TEntryKind::File;
  if (S_ISDIR(mode)) return TEntryKind::Folder;
  return TEntryKind::Other;
}

// What the name in `fd`'s folder is, and a file's size. A link counts as a
// file only when it leads to one; a folder needs no look when readdir said.
void Describe(int fd, unsigned char type, TFolderEntry &entry) {
  struct stat st {};
  if (type == DT_DIR) {
    entry.kind = TEntryKind::Folder;
    return;
  }
  if (fstatat(fd, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (S_ISLNK(st.st_mode)) {
    if (fstatat(fd, entry.name.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode)) return;
  }
  entry.kind = KindOfMode(st.st_mode);
  if (entry.kind == TEntryKind::File) entry.size = static_cast<long long>(st.st_size);
}

} // namespace

int ListFolderEntries(const std::string &dir, std::vector<TFolderEntry> &entries) {
  entries.clear();
  DIR *d = opendir(dir.c_str());
  if (!d) return errno;
  const int fd = dirfd(d);
  int err = 0;
  for (;;) {
    errno = 0;
    const dirent *e = readdir(d);
    if (!e) {
      err = errno;
      break;
    }
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    TFolderEntry entry{std::string(name), TEntryKind::Other, 0};
    Describe(fd, e->d_type, entry);
    entries.push_back(std::move(entry));
  }
  closedir(d);
  std::sort(entries.begin(), entries.end(),
            [](const TFolderEntry &a, const TFolderEntry &b) { return a.name < b.name; });
  return err;
}

bool OnKernelFileSystem(const std::string &folder) {
  struct statfs fs {};
  if (statfs(folder.c_str(), &fs) != 0) return false;
  // The magic numbers of linux/magic.h.
  static const unsigned long kinds[] = {
      0x9fa0,     // proc
      0x62656572, // sysfs
      0x1cd1,     // devpts
      0x74726163, // tracefs
      0x64626720, // debugfs
      0x73636673, // securityfs
      0x27e0eb,   // cgroup
      0x63677270, // cgroup2
      0xcafe4a11, // bpf
      0x6165676c, // pstore
      0x62656570, // configfs
      0x65735543, // fusectl
      0xf97cff8c, // selinuxfs
      0xde5e81e4, // efivarfs
  };
  const auto kind = static_cast<unsigned long>(fs.f_type);
  return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

} // namespace plat
