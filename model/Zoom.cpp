/*
 * Keeps the zoom as a percentage and turns it into whole pixels for the font size given with each
 * call. In and Out compare those heights to pass over steps that would change nothing, and Wheel
 * calls them once per full notch.
 */
#include "model/Zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<int, 15> kSteps = {50,  60,  70,  80,  90,  100, 110, 125,
                                        150, 175, 200, 250, 300, 350, 400};
constexpr int kLeastPixels = 6;
constexpr int kNotch = 120;

int PixelsAt(int percent, int basePixels) {
  const long scaled = std::lround(basePixels * static_cast<double>(percent) / 100.0);
  return std::max(kLeastPixels, static_cast<int>(scaled));
}

} // namespace

std::span<const int> TZoom::Steps() {
  return kSteps;
}

int TZoom::Pixels(int basePixels) const {
  return PixelsAt(FPercent, basePixels);
}

bool TZoom::In(int basePixels) {
  const int now = Pixels(basePixels);
  // With a 4-pixel font the floor of 6 holds up to 150 %, so one step in from 100 % lands on 175 %
  // (7 pixels).
  for (int step : kSteps)
    if (step > FPercent && PixelsAt(step, basePixels) != now) {
      FPercent = step;
      return true;
    }
  return false;
}

bool TZoom::Out(int basePixels) {
  const int now = Pixels(basePixels);
  for (auto it = kSteps.rbegin(); it != kSteps.rend(); ++it)
    if (*it < FPercent && PixelsAt(*it, basePixels) != now) {
      FPercent = *it;
      return true;
    }
  return false;
}

bool TZoom::Reset() {
  if (FPercent == 100) return false;
  FPercent = 100;
  return true;
}

int TZoom::Wheel(int delta, int basePixels) {
  // The rest carries over between calls: three deltas of 50 make 150, which gives one notch and
  // leaves 30.
  FWheelRest += delta;
  int steps = 0;
  while (FWheelRest >= kNotch) {
    FWheelRest -= kNotch;
    steps += In(basePixels) ? 1 : 0;
  }
  while (FWheelRest <= -kNotch) {
    FWheelRest += kNotch;
    steps += Out(basePixels) ? 1 : 0;
  }
  return steps;
}

std::string ZoomNotice(int percent) {
  return "表示倍率 " + std::to_string(percent) + "%";
}
