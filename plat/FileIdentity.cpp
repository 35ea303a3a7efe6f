/*
 * Takes one stat of a path and widens its fields to fixed-size integers, so that two snapshots
 * taken at different times can be compared field by field.
 */
#include "plat/FileIdentity.h"

#include <sys/stat.h>

namespace plat {

std::optional<TFileIdentity> FileIdentityOf(const std::string &path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  TFileIdentity id;
  id.Device = static_cast<std::uint64_t>(st.st_dev);
  id.Inode = static_cast<std::uint64_t>(st.st_ino);
  id.Size = static_cast<std::int64_t>(st.st_size);
  id.ModifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  id.ModifiedNanoseconds = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  return id;
}

} // namespace plat
