// Measuring Shift-JIS text in a Qt font.
//
// Widths are the sums of per-character advances, cached per character code,
// so that measuring a prefix costs a table look-up per byte and the width of
// a text is the same whether it is measured whole or in pieces. The surface
// draws with the same font (kerning off), so drawn text matches the sums.
#pragma once

#include "plat/TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <memory>
#include <string_view>
#include <vector>

namespace plat {

class QtTextMetrics : public TextMetrics {
public:
  explicit QtTextMetrics(const QFont &font);

  int TextWidth(std::string_view sjis) const override;
  // The advance of a half-width character, rounded to whole pixels.
  int AverageCharWidth() const override;
  int CharHeight() const override;
  void PrefixWidths(std::string_view sjis, int *out) const override;
  void ExactPrefixWidths(std::string_view sjis, int *out) const override;
  // Measures every single byte and every lead byte with every byte after it.
  void PrepareForThreads() const override;

  int Ascent() const { return FAscent; }
  const QFont &Font() const { return FFont; }

private:
  // Length of the character at the start of `sjis`: 2 for a lead byte with a
  // byte after it, else 1.
  static std::size_t CharLength(std::string_view sjis);
  double Advance(std::string_view ch) const;
  // Cached advances of a single byte and of a double-byte code: the loops
  // over long texts (the word wrap measures every row) call them per byte.
  float SingleAdvance(unsigned char b) const {
    const float a = FSingle[b];
    return a >= 0 ? a : MeasureSingle(b);
  }
  float DoubleAdvance(unsigned char lead, unsigned char trail) const {
    if (!FDouble.empty()) {
      const float a = FDouble[lead << 8 | trail];
      if (a >= 0) return a;
    }
    return MeasureDouble(lead, trail);
  }
  float MeasureSingle(unsigned char b) const;
  float MeasureDouble(unsigned char lead, unsigned char trail) const;
  double Measure(std::string_view ch) const;

  QFont FFont;
  QFontMetricsF FMetrics;
  int FAverageCharWidth = 0;
  int FHeight = 0;
  int FAscent = 0;
  // Advances of single bytes and of double-byte codes; negative: not measured.
  mutable std::vector<float> FSingle;
  mutable std::vector<float> FDouble;
  mutable bool FPrepared = false;
};

} // namespace plat
