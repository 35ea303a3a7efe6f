// Memory taken from the system in whole pages: large arrays that grow and
// shrink in place, and hints about pages about to be written or no longer
// needed.
#pragma once

#include <cstddef>

namespace plat {

std::size_t PageSize();
// `bytes` rounded up to whole pages.
std::size_t RoundToPages(std::size_t bytes);

// Fresh zeroed pages, `bytes` (a multiple of PageSize) of them, private to
// the process: untouched ones cost no memory. Raises std::bad_alloc.
void *MapPages(std::size_t bytes);
// The pages at `p` grown or shrunk from `oldBytes` to `bytes` (multiples of
// PageSize), in place where there is room, else moved without a copy of
// their contents; the first bytes keep their contents. Raises std::bad_alloc,
// leaving the pages as they were.
void *ResizePages(void *p, std::size_t oldBytes, std::size_t bytes);
// Gives pages back: [p, p + bytes) of pages MapPages or ResizePages made (a
// tail of them too).
void UnmapPages(void *p, std::size_t bytes);

// Asks for the whole pages in [p, p + size) to be made present and writable
// ahead of the writes that fill them. A head start only: where the system
// cannot, the writes fault the pages in.
void PrefaultPages(void *p, std::size_t size);
// Gives back the whole pages in [p, p + size) of a file mapping: touched
// again, they are read again.
void DropPages(void *p, std::size_t size);

} // namespace plat
