// A proportional text metrics for the engine's tests: widths that vary by
// byte and character, summed in fractions and rounded once.
#pragma once

#include "FakeHost.h"

#include <cmath>

// Fractional advances summed and rounded once, as the toolkit metrics do;
// a lead byte at the end of the text is measured alone, narrower than the
// whole character, and a tab has a width of its own.
class VariableMetrics : public plat::TextMetrics {
public:
  int TextWidth(std::string_view s) const override {
    double w = 0;
    for (std::size_t i = 0; i < s.size();) {
      const auto b = static_cast<unsigned char>(s[i]);
      if (i + 1 < s.size() && ((b >= 0x81 && b <= 0x9F) || b >= 0xE0)) {
        w += 11.6 + static_cast<unsigned char>(s[i + 1]) % 3 * 0.7;
        i += 2;
      } else {
        w += b == '\t' ? 3.25 : 4.3 + b % 5 * 0.55;
        ++i;
      }
    }
    return static_cast<int>(std::lround(w));
  }
  int AverageCharWidth() const override { return 6; }
  int CharHeight() const override { return 16; }
};

class VariableHost : public FakeHost {
public:
  const plat::TextMetrics &Metrics() const override { return Variable; }
  VariableMetrics Variable;
};
