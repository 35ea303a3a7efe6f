// Which file is on the disk under a name, and in what state: the device and
// inode that make it that file, its size and its modification time to the
// nanosecond. Two identities are equal when nothing tells the files apart;
// a document remembers the one it loaded or saved, and a different one
// later means the file was replaced or changed since.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

struct TFileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedSeconds = 0;
  std::int64_t ModifiedNanoseconds = 0;

  friend bool operator==(const TFileIdentity &, const TFileIdentity &) = default;
};

// The identity of the file `path` names (a link is followed); nothing when
// there is none or it cannot be examined.
std::optional<TFileIdentity> FileIdentityOf(const std::string &path);

} // namespace plat
