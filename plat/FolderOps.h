// Listing and removing the entries of a folder without following links; the
// process's working folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plat {

// The names in folder `dir` (without "." and ".."), sorted. Returns 0 or the
// errno of the failure.
int ListFolder(const std::string &dir, std::vector<std::string> &names);
// Removes the entry at `path`: a file, or a symbolic link as a link (its
// target is untouched); a folder is refused with EISDIR. Returns 0 or errno.
int RemoveEntry(const std::string &path);
// Removes the empty folder at `path`. Returns 0 or errno.
int RemoveEmptyFolder(const std::string &path);

// The process's working folder; empty when it cannot be known (it was
// deleted, or is out of reach), so that no relative name is resolved against
// a wrong folder.
std::optional<std::string> WorkingFolder();

} // namespace plat
