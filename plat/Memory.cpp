/*
 * Wraps the kernel's page calls: mapping and resizing turn failure into std::bad_alloc, while the
 * two hints shrink their range to whole pages and ignore madvise's result.
 */
#include "plat/Memory.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

namespace plat {

namespace {

// The whole pages in [p, p + size): their start, and their length (0 when
// there are none).
std::size_t WholePages(void *p, std::size_t size, char *&first) {
  const std::uintptr_t page = PageSize();
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(p);
  // The start rounds up and the end down, so bytes that share an edge page are left alone: with
  // 4096-byte pages, 10000 bytes at 5000 give from 8192 and to 12288, one page.
  const std::uintptr_t from = (at + page - 1) / page * page;
  const std::uintptr_t to = (at + size) / page * page;
  first = reinterpret_cast<char *>(from);
  // A range inside one page can put `to` below `from`, where the unsigned difference would wrap.
  return to > from ? to - from : 0;
}

} // namespace

std::size_t PageSize() {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

std::size_t RoundToPages(std::size_t bytes) {
  const std::size_t page = PageSize();
  return (bytes + page - 1) / page * page;
}

void *MapPages(std::size_t bytes) {
  // mmap refuses a length of 0, so that raises std::bad_alloc too.
  void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

void *ResizePages(void *p, std::size_t oldBytes, std::size_t bytes) {
  void *moved = mremap(p, oldBytes, bytes, MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) throw std::bad_alloc();
  return moved;
}

void UnmapPages(void *p, std::size_t bytes) {
  munmap(p, bytes);
}

void PrefaultPages(void *p, std::size_t size) {
  char *first = nullptr;
  if (const std::size_t n = WholePages(p, size, first)) madvise(first, n, MADV_POPULATE_WRITE);
}

void DropPages(void *p, std::size_t size) {
  char *first = nullptr;
  if (const std::size_t n = WholePages(p, size, first)) madvise(first, n, MADV_DONTNEED);
}

} // namespace plat
