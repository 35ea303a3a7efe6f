/*
 * Keeps bytes in an anonymous memory file that lasts as long as its descriptor is open, from
 * constructor to destructor.
 */
#include "plat/MemoryFile.h"

#include <cerrno>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>

namespace plat {

MemoryFile::MemoryFile() : FFd(memfd_create("torvel", MFD_CLOEXEC)) {
  if (FFd < 0) throw std::system_error(errno, std::generic_category(), "memfd_create");
  // "self" is whichever process opens the path, so it leads to this file only within a process
  // holding the descriptor under this number.
  FPath = "/proc/self/fd/" + std::to_string(FFd);
}

MemoryFile::~MemoryFile() {
  close(FFd);
}

void MemoryFile::Assign(std::string_view bytes) {
  if (ftruncate(FFd, 0) != 0) throw std::system_error(errno, std::generic_category(), FPath);
  std::size_t done = 0;
  while (done < bytes.size()) {
    // pwrite may take fewer bytes than offered, hence the loop; its explicit offset leaves the
    // descriptor's file position alone.
    ssize_t put = pwrite(FFd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) throw std::system_error(errno, std::generic_category(), FPath);
    done += static_cast<std::size_t>(put);
  }
}

} // namespace plat
