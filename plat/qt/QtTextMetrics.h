// Measuring Shift-JIS text in a Qt font.
//
// Widths are the sums of per-character advances, cached per character code,
// so that measuring a prefix costs a table look-up per byte and the width of
// a text is the same whether it is measured whole or in pieces. The surface
// draws with the same font (kerning off), so drawn text matches the sums.
#pragma once

#include "plat/Surface.h"
#include "plat/TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace plat {

class QtTextMetrics : public TextMetrics {
public:
  explicit QtTextMetrics(const QFont &font);
  // The metrics of a logical font. A font on a grid of cells (`cells`) whose
  // own advances are not the cells measures every single byte one cell and
  // every double-byte character two (plat/CellGrid); QtSurface places its
  // glyphs so.
  explicit QtTextMetrics(const FontSpec &spec);
  // A new font's metrics in place of the old (the engine keeps a reference).
  QtTextMetrics &operator=(QtTextMetrics &&other) noexcept;

  int TextWidth(std::string_view sjis) const override;
  // The advance of a half-width character, rounded to whole pixels.
  int AverageCharWidth() const override;
  int CharHeight() const override;
  void PrefixWidths(std::string_view sjis, int *out) const override;
  void ExactPrefixWidths(std::string_view sjis, int *out) const override;
  // Every single byte and every double-byte code measured (about a tenth of
  // a second) once per font in the process, then kept.
  const TWidthBounds *WidthBounds() const override;
  void MeasureWidthBounds() const override;

  int Ascent() const { return FAscent; }
  const QFont &Font() const { return FFont; }

private:
  // Length of the character at the start of `sjis`: 2 for a lead byte with a
  // byte after it, else 1.
  static std::size_t CharLength(std::string_view sjis);
  double Advance(std::string_view ch) const;
  // Cached advances of a single byte and of a double-byte code: the loops
  // over long texts (the word wrap measures every row) call them per byte.
  // Several threads may measure at once (the word wrap of a large text
  // shares its lines out): the tables are read without a lock, and a
  // character not measured yet is measured under one.
  float SingleAdvance(unsigned char b) const {
    const float a = FSingle[b].load(std::memory_order_acquire);
    return a >= 0 ? a : MeasureSingle(b);
  }
  float DoubleAdvance(unsigned char lead, unsigned char trail) const {
    const float a = FDouble[lead << 8 | trail].load(std::memory_order_acquire);
    return a >= 0 ? a : MeasureDouble(lead, trail);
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
  std::unique_ptr<std::atomic<float>[]> FSingle, FDouble;
  mutable std::mutex FMeasuring;
  mutable std::atomic<const TWidthBounds *> FBounds{nullptr};
};

} // namespace plat
