// Large byte strings made and filled on several threads. Filling fresh
// memory costs more in the kernel's page faults than in the copying itself;
// both go faster when shared out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The number of threads worth using on `bytes` bytes of work: one below
// 8 MB, then one per 4 MB, at most 8 and the number of cores the process
// may use.
unsigned ThreadsFor(std::size_t bytes);

// Runs work(k) for every k in [0, count): k > 0 on threads of their own where
// the system gives one, the rest on the calling thread; returns when all are
// done. `work` must not throw.
template <class Work> void RunEach(std::size_t count, Work work) {
  if (count == 0) return;
  std::vector<std::thread> threads;
  std::vector<std::size_t> leftOver;
  threads.reserve(count);
  leftOver.reserve(count); // no allocation may fail while threads run
  for (std::size_t k = 1; k < count; ++k) {
    try {
      threads.emplace_back(work, k);
    } catch (...) { // no thread to be had (std::system_error, std::bad_alloc)
      leftOver.push_back(k);
    }
  }
  work(0);
  for (std::size_t k : leftOver)
    work(k);
  for (std::thread &t : threads)
    t.join();
}

// Makes the whole pages of [p, p + size) present and writable ahead of the
// writes that are to fill them (on several threads for a large size), e.g.
// the reserved room of a string about to be appended to.
void MakePagesPresent(char *p, std::size_t size);

// A string of `size` zero bytes. For a large size its pages are first made
// present on several threads, so that zeroing them and writing them again
// afterwards run at memory speed.
std::string ZeroedBytes(std::size_t size);

// The starts of up to `pieces` pieces of `text` of about equal size, and the
// text's end. Every piece but the first starts just after a line feed, where
// the conversions begin a character of their own, so each piece converts
// exactly as it does within the whole: in EUC-JP a line feed is a character
// of its own or the trail byte of a lone lead byte before it, and in UTF-8
// no character holds one.
std::vector<std::size_t> LineFeedPieces(std::string_view text, unsigned pieces);

// After the pieces starting at `bounds` (as LineFeedPieces gives them) were
// each converted to their own place at `dst`, `written[k]` bytes for piece
// k, moves them together; returns the bytes of the whole.
std::size_t CloseUpPieces(char *dst, const std::vector<std::size_t> &bounds,
                          const std::vector<std::size_t> &written);
