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
      : name_(std::move(name)), fd_(::open(name_.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) Fail(errno);
  }
  ~InputFile() { ::close(fd_); }
  InputFile(const InputFile &) = delete;
  InputFile &operator=(const InputFile &) = delete;

  int Fd() const { return fd_; }
  // Reads up to `size` bytes; 0 at the end of the file.
  std::size_t Read(char *buf, std::size_t size) {
    for (;;) {
      const ssize_t got = ::read(fd_, buf, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) Fail(errno);
    }
  }
  [[noreturn]] void Fail(int err) const {
    throw std::system_error(err, std::generic_category(), name_);
  }

private:
  std::string name_;
  int fd_;
};
