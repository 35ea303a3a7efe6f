// Listing and removing the entries of a folder without following links.
#pragma once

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

} // namespace plat
