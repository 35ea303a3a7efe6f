// The entries of a folder with what each one is, for walking a tree of
// folders (searching in files).
#pragma once

#include <string>
#include <vector>

namespace plat {

enum class TEntryKind {
  File,   // a regular file, or a symbolic link to one
  Folder, // a folder itself, never a link to one
  Other,  // a link to a folder, a dangling link, a device, a pipe, a socket
};

struct TFolderEntry {
  std::string name;
  TEntryKind kind = TEntryKind::Other;
  long long size = 0; // a file's size in bytes (of the file a link leads to)
};

// The entries of folder `dir` (without "." and ".."), sorted by name. A link
// to a folder is Other: a walk that followed links could go round for ever.
// Returns 0, or the errno of the failure to read the folder (its entries so
// far are kept).
int ListFolderEntries(const std::string &dir, std::vector<TFolderEntry> &entries);

// Whether `folder` lies on a file system the kernel makes up (/proc, /sys,
// the tracing and control file systems): its files are no documents, and
// reading some of them waits for ever.
bool OnKernelFileSystem(const std::string &folder);

} // namespace plat
