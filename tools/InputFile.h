// A file the torvel-text commands read, closed when it goes out of scope.
// Every failure throws std::system_error naming the file.
#pragma once

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

class InputFile {
public:
  explicit InputFile(std::string name)
      : FName(std::move(name)), FFd(::open(FName.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (FFd < 0) Fail(errno);
  }
  ~InputFile() { ::close(FFd); }
  InputFile(const InputFile &) = delete;
  InputFile &operator=(const InputFile &) = delete;

  int Fd() const { return FFd; }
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
