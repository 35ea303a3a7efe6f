/*
 * Spreads work on large byte strings over threads: it picks a thread count, has fresh pages made
 * present before they are written, cuts text at line feeds and packs converted pieces together.
 * ThreadsFor decides for both page routines, which skip the prefaulting when it answers one. The
 * bounds from LineFeedPieces must reach CloseUpPieces unchanged.
 */
#include "jtext/BigBytes.h"

#include "plat/Cores.h"
#include "plat/Memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kThreadsFrom = std::size_t{8} << 20;
constexpr std::size_t kBytesPerThread = std::size_t{4} << 20;
constexpr unsigned kMaxThreads = 8;

// Asks the kernel to make the whole pages of [p, p + size) present and
// writable, on `threads` threads. It is only a head start: where the kernel
// cannot (an older kernel says EINVAL), the zeroing faults the pages in.
void MakePresent(char *p, std::size_t size, unsigned threads) {
  const std::uintptr_t page = plat::PageSize();
  // Rounding inwards keeps to whole pages: with 4096-byte pages, p = 5000 and size = 10000 give
  // 8192 to 12288.
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(p) + page - 1) / page * page;
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + size) / page * page;
  if (end <= first) return;
  const std::uintptr_t share = ((end - first) / threads + page - 1) / page * page;
  RunEach(threads, [=](std::size_t k) {
    const std::uintptr_t from = std::min(end, first + share * k);
    const std::uintptr_t to = std::min(end, from + share);
    if (to > from) plat::PrefaultPages(reinterpret_cast<void *>(from), to - from);
  });
}

} // namespace

unsigned ThreadsFor(std::size_t bytes) {
  if (bytes < kThreadsFrom) return 1;
  static const std::size_t cores = plat::UsableCores();
  return static_cast<unsigned>(
      std::min({bytes / kBytesPerThread, cores, std::size_t{kMaxThreads}}));
}

void MakePagesPresent(char *p, std::size_t size) {
  const unsigned threads = ThreadsFor(size);
  if (threads > 1) MakePresent(p, size, threads);
}

std::string ZeroedBytes(std::size_t size) {
  std::string bytes;
  const unsigned threads = ThreadsFor(size);
  if (threads > 1) {
    bytes.reserve(size);
    // The extra byte is the terminating NUL; the reserve above keeps resize from moving the string
    // off these pages.
    MakePresent(bytes.data(), size + 1, threads);
  }
  bytes.resize(size);
  return bytes;
}

std::vector<std::size_t> LineFeedPieces(std::string_view text, unsigned pieces) {
  pieces = std::max(pieces, 1u);
  std::vector<std::size_t> bounds{0};
  for (unsigned k = 1; k < pieces; ++k) {
    // A long line can run past later shares: 11 bytes with line feeds at 1 and 8, in 3 pieces,
    // give 0, 9, 11.
    const std::size_t from = std::max(text.size() / pieces * k, bounds.back());
    const std::size_t lf = text.find('\n', from);
    if (lf == std::string_view::npos) break;
    if (lf + 1 < text.size() && lf + 1 > bounds.back()) bounds.push_back(lf + 1);
  }
  bounds.push_back(text.size());
  return bounds;
}

std::size_t CloseUpPieces(char *dst, const std::vector<std::size_t> &bounds,
                          const std::vector<std::size_t> &written) {
  std::size_t end = 0;
  for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
    // Source and target may overlap, hence memmove. No piece may outgrow its slot, or it would
    // overwrite the next one before that is moved.
    if (end != bounds[k]) std::memmove(dst + end, dst + bounds[k], written[k]);
    end += written[k];
  }
  return end;
}
