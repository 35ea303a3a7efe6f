/*
 * Reads a file as raw bytes and, as a separate step, turns bytes into text with uniform CRLF
 * breaks.
 */
#include "docwin/FileText.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool ReadFileText(const std::string &fileName, std::string &bytes) {
  int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break; // a folder (EISDIR) or a read error
    }
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  // Zero means the end of the file was reached; after an error `bytes` may hold the part read so
  // far.
  return got == 0;
}

std::string LinesJoinedCrLf(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      // The break that ends the last line is not kept.
      if (i + 1 < bytes.size()) out.append("\r\n");
    } else {
      out.push_back(c);
    }
  }
  return out;
}
