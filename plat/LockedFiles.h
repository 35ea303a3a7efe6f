// Files that tell whether their writer still runs: each is held under an
// exclusive flock for as long as a process has it open, and the kernel drops
// the lock when that process ends, however it ends. A later process that can
// take the lock knows the writer is gone.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace plat {

// A new file that only this process writes, and only at its end: created
// exclusively (never through a symbolic link) with mode 0600 and locked at
// once. Sync makes what was appended durable. Every failure raises
// plat::FileError with the errno (EEXIST when the name is taken).
class AppendOnlyFile {
public:
  explicit AppendOnlyFile(const std::string &path);
  // Closes the file, which stays; its lock goes with it.
  ~AppendOnlyFile();
  AppendOnlyFile(const AppendOnlyFile &) = delete;
  AppendOnlyFile &operator=(const AppendOnlyFile &) = delete;

  // Writes all of `bytes` at the end.
  void Append(std::string_view bytes);
  // Waits until the data appended so far is on the disk (fdatasync).
  void Sync();
  const std::string &Path() const { return FPath; }

private:
  std::string FPath;
  int FFd = -1;
};

// An existing plain file of this user held under its exclusive lock until the
// object goes.
class HeldFile {
public:
  // Nothing when `path` is not a plain file owned by this user (a symbolic
  // link is not followed), cannot be opened, or another process holds it.
  static std::unique_ptr<HeldFile> TryHold(const std::string &path);
  ~HeldFile();
  HeldFile(const HeldFile &) = delete;
  HeldFile &operator=(const HeldFile &) = delete;

  const std::string &Path() const { return FPath; }
  // The file's modification time when it was taken, in seconds since 1970.
  long long ModifiedSeconds() const { return FModified; }

private:
  HeldFile(std::string path, int fd, long long modified);
  std::string FPath;
  int FFd;
  long long FModified;
};

// This process's id: a part of the names of files only it writes.
long long ProcessId();

} // namespace plat
