/*
 * Derives the cell width from measured advances and tells whether the font can be drawn with its
 * own. Without full-width samples the first half-width one decides; no cell is narrower than one
 * pixel.
 */
#include "plat/CellGrid.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// Advances are whole 64ths of a pixel in the font engines.
constexpr double kSame = 1.0 / 64;

bool AllEqual(std::span<const double> advances) {
  return std::all_of(advances.begin(), advances.end(),
                     [&](double a) { return std::abs(a - advances.front()) < kSame; });
}

int WholeCell(double width) {
  return std::max(1, static_cast<int>(std::lround(width)));
}

} // namespace

TCellGrid CellGridOf(std::span<const double> half, std::span<const double> full) {
  if (full.empty()) return {half.empty() ? 1 : WholeCell(half.front()), false};
  const double widest = *std::max_element(full.begin(), full.end());
  const bool keepsRule = !half.empty() && AllEqual(half) && AllEqual(full) &&
                         std::abs(full.front() - 2 * half.front()) < kSame;
  if (!keepsRule) return {WholeCell(widest / 2), false};
  const int cell = WholeCell(half.front());
  // Advances of 7.5 and 15 keep the rule, but the cell rounds to 8, so Natural is false.
  return {cell, std::abs(half.front() - cell) < kSame};
}

} // namespace plat
