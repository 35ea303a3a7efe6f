// Listing, removing and renaming the entries of a folder without following
// links, and where a link leads; the process's working folder.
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

// Whether anything stands at `path`, a link that points at nothing included
// (the link itself is not followed).
bool EntryExists(const std::string &path);
// Whether `path` is a symbolic link.
bool IsSymlink(const std::string &path);
// Where `path` leads with its symbolic links followed as far as they go (a
// relative link is taken from the link's own folder): `path` itself when it
// is no link. The end need not exist (a link that points at nothing). Stops
// after 40 links, as the system does.
std::string FinalLinkTarget(const std::string &path);
// Renames the entry `from` to `to` (in the same file system), unless
// something already stands at `to`: EEXIST then. Returns 0 or errno.
int RenameNoReplace(const std::string &from, const std::string &to);

// The process's working folder; empty when it cannot be known (it was
// deleted, or is out of reach), so that no relative name is resolved against
// a wrong folder.
std::optional<std::string> WorkingFolder();

} // namespace plat
