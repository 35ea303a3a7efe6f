#include "plat/GlyphShape.h"

#include <algorithm>

namespace plat {

namespace {

constexpr std::uint8_t kInk = 128; // half covered or more

struct TInkBox {
  int left, top, right, bottom; // half-open
  bool Empty() const { return right <= left || bottom <= top; }
};

TInkBox InkBox(std::span<const std::uint8_t> coverage, int width, int height) {
  TInkBox box{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (coverage[static_cast<std::size_t>(y * width + x)] >= kInk) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box;
}

} // namespace

bool InkLooksLikeBackslash(std::span<const std::uint8_t> coverage, int width, int height) {
  if (width <= 0 || height <= 0 || coverage.size() < static_cast<std::size_t>(width * height))
    return false;
  const TInkBox box = InkBox(coverage, width, height);
  if (box.Empty() || box.right - box.left < 2 || box.bottom - box.top < 2) return false;
  // Twice the centre, so that the middle row or column of an odd box counts
  // half to each side.
  const int cx2 = box.left + box.right, cy2 = box.top + box.bottom;
  long onDiagonal = 0, offDiagonal = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      if (coverage[static_cast<std::size_t>(y * width + x)] < kInk) continue;
      const int dx = 2 * x + 1 - cx2, dy = 2 * y + 1 - cy2;
      if (dx == 0 || dy == 0) continue; // on a dividing line: no quarter's
      ((dx < 0) == (dy < 0) ? onDiagonal : offDiagonal) += 1;
    }
  return onDiagonal > 0 && offDiagonal * 4 < onDiagonal;
}

} // namespace plat
