// A file that lives only in memory (memfd), reachable by a path for code
// that opens files by name: "/proc/self/fd/N". The fuzzers load through it
// without touching a disk, and torvel-text gives the file loader bytes it
// has already read.
#pragma once

#include <string>
#include <string_view>

namespace plat {

class MemoryFile {
public:
  // Throws std::system_error when no memory file can be made.
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile &) = delete;
  MemoryFile &operator=(const MemoryFile &) = delete;

  // Replaces the content with `bytes`.
  void Assign(std::string_view bytes);
  const std::string &Path() const { return FPath; }
  int Fd() const { return FFd; }

private:
  int FFd;
  std::string FPath;
};

} // namespace plat
