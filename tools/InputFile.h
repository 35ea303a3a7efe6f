// A file the torvel-text commands read, closed when it goes out of scope.
// Only regular files are read: a pipe without a writer would wait for ever
// and a device such as /dev/zero would never end. Every failure throws
// std::system_error naming the file.
#pragma once

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

class InputFile {
public:
  explicit InputFile(std::string name)
      : FName(std::move(name)), FFd(::open(FName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (FFd < 0) Fail(errno);
    struct stat st {};
    if (::fstat(FFd, &st) != 0) Fail(errno);
    if (S_ISDIR(st.st_mode)) Fail(EISDIR);
    if (!S_ISREG(st.st_mode))
      throw std::system_error(EINVAL, std::generic_category(),
                              FName + ": not a regular file (a pipe, device or socket), not read");
    Size = static_cast<std::size_t>(st.st_size);
    Id = st;
  }
  ~InputFile() { ::close(FFd); }
  InputFile(const InputFile &) = delete;
  InputFile &operator=(const InputFile &) = delete;

  int Fd() const { return FFd; }
  std::size_t Size = 0; // at opening
  struct stat Id {};    // the opened file's status, to tell it from others

  // The whole file, read once.
  std::string ReadAll() {
    std::string bytes;
    bytes.reserve(Size);
    char buf[65536];
    while (std::size_t got = Read(buf, sizeof buf))
      bytes.append(buf, got);
    return bytes;
  }
  // Reads up to `size` bytes; 0 at the end of the file.
  std::size_t Read(char *buf, std::size_t size) {
    for (;;) {
      const ssize_t got = ::read(FFd, buf, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) Fail(errno);
    }
  }
  [[noreturn]] void Fail(int err) const {
    throw std::system_error(err, std::generic_category(), FName);
  }

private:
  std::string FName;
  int FFd;
};
