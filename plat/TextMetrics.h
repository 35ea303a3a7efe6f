// Measuring Shift-JIS text in the editor control's font. The engine measures
// only through this interface; the shell implements it over the toolkit's
// font metrics, tests with a fixed width per byte. Several threads may
// measure at once (the word wrap of a large text shares its lines out):
// whatever an implementation caches must stay safe for that.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

struct TWidthBounds {
  std::array<std::uint16_t, 256> PerByte{};
  int Extra = 0;
};

class TextMetrics {
public:
  virtual ~TextMetrics() = default;

  // Pixel width of the Shift-JIS bytes drawn in the font, as one run
  // (no tab expansion: the caller expands tabs first where it must).
  virtual int TextWidth(std::string_view sjis) const = 0;
  // Average character width: the advance of a half-width character.
  virtual int AverageCharWidth() const = 0;
  // Character cell height.
  virtual int CharHeight() const = 0;

  // Widths of every prefix of `sjis`: out[i] = TextWidth(first i bytes) for
  // i = 0..size (a prefix that ends inside a double-byte character may be
  // given the width of the shorter prefix). The default measures each prefix;
  // implementations may do it in one pass. Used by the pixel wrap fit and by
  // point-to-column mapping on long rows.
  virtual void PrefixWidths(std::string_view sjis, int *out) const {
    for (std::size_t i = 0; i <= sjis.size(); ++i)
      out[i] = TextWidth(sjis.substr(0, i));
  }
  // Exactly TextWidth of every prefix: out[i] = TextWidth(first i bytes) for
  // i = 0..size, a prefix that ends inside a double-byte character included.
  // The word wrap fit decides its cuts from these, so they must agree with
  // TextWidth to the pixel. The default measures each prefix; implementations
  // that sum per-character advances do it in one pass.
  virtual void ExactPrefixWidths(std::string_view sjis, int *out) const {
    for (std::size_t i = 0; i <= sjis.size(); ++i)
      out[i] = TextWidth(sjis.substr(0, i));
  }
  // Bounds on the width each byte adds, in 1/64 pixels: for every text s
  // without a tab, TextWidth(s) * 64 <= Extra + the sum of PerByte[b] over
  // the bytes b of s. Null while none is known: WidthBounds never measures,
  // MeasureWidthBounds (on any thread; it may take long) makes them known.
  // The word wrap takes a row that fits by them as fitting unmeasured.
  virtual const TWidthBounds *WidthBounds() const { return nullptr; }
  virtual void MeasureWidthBounds() const {}
};

} // namespace plat
