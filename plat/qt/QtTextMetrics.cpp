#include "plat/qt/QtTextMetrics.h"

#include "plat/CodePage.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"

#include <QFontMetrics>
#include <QString>
#include <algorithm>
#include <cmath>
#include <map>

namespace plat {

namespace {

// lround, without the library call for the usual width: the prefix widths
// of every row are rounded one by one. For a width w >= 0 below 2^31, w less
// its integer part is exact, so this is the same half-away-from-zero result.
int Round(double width) {
  if (!(width >= 0 && width < 2147483647.0)) return static_cast<int>(std::lround(width));
  const int whole = static_cast<int>(width);
  return whole + (width - whole >= 0.5 ? 1 : 0);
}

} // namespace

namespace {

std::unique_ptr<std::atomic<float>[]> Unmeasured(std::size_t count) {
  auto table = std::make_unique<std::atomic<float>[]>(count);
  for (std::size_t i = 0; i < count; ++i)
    table[i].store(-1.0f, std::memory_order_relaxed);
  return table;
}

} // namespace

QtTextMetrics::QtTextMetrics(const QFont &font)
    : FFont(font), FMetrics(font), FSingle(Unmeasured(256)), FDouble(Unmeasured(65536)) {
  const QFontMetrics whole(font);
  FHeight = whole.height();
  FAscent = whole.ascent();
  FAverageCharWidth = Round(FMetrics.horizontalAdvance(QLatin1Char('x')));
}

QtTextMetrics::QtTextMetrics(const FontSpec &spec) : QtTextMetrics(MakeQFont(spec)) {
  if (!spec.cells) return;
  const TCellGrid grid = CellGridFor(FFont);
  if (grid.Natural) return;
  const auto cell = static_cast<float>(grid.Cell);
  for (std::size_t i = 0; i < 256; ++i)
    FSingle[i].store(cell, std::memory_order_relaxed);
  for (std::size_t i = 0; i < 65536; ++i)
    FDouble[i].store(2 * cell, std::memory_order_relaxed);
  FAverageCharWidth = grid.Cell;
}

std::size_t QtTextMetrics::CharLength(std::string_view sjis) {
  return sjis.size() >= 2 && IsSjisLeadByte(static_cast<unsigned char>(sjis[0])) ? 2 : 1;
}

double QtTextMetrics::Measure(std::string_view ch) const {
  return FMetrics.horizontalAdvance(SjisToQString(ch));
}

QtTextMetrics &QtTextMetrics::operator=(QtTextMetrics &&other) noexcept {
  FBounds.store(other.FBounds.load());
  FFont = other.FFont;
  FMetrics = other.FMetrics;
  FAverageCharWidth = other.FAverageCharWidth;
  FHeight = other.FHeight;
  FAscent = other.FAscent;
  FSingle = std::move(other.FSingle);
  FDouble = std::move(other.FDouble);
  return *this;
}

float QtTextMetrics::MeasureSingle(unsigned char b) const {
  const std::lock_guard<std::mutex> lock(FMeasuring);
  const float known = FSingle[b].load(std::memory_order_relaxed);
  if (known >= 0) return known;
  const char ch = static_cast<char>(b);
  const auto a = static_cast<float>(Measure(std::string_view(&ch, 1)));
  FSingle[b].store(a, std::memory_order_release);
  return a;
}

float QtTextMetrics::MeasureDouble(unsigned char lead, unsigned char trail) const {
  const std::lock_guard<std::mutex> lock(FMeasuring);
  std::atomic<float> &slot = FDouble[lead << 8 | trail];
  const float known = slot.load(std::memory_order_relaxed);
  if (known >= 0) return known;
  const char ch[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  // A code of the user-defined area takes the cell of a double-byte
  // character, whatever it stands for in a document (its own glyph, or
  // another character the surface draws in that cell).
  const bool userDefined =
      lead >= 0xF0 && lead <= 0xF9 && trail >= 0x40 && trail != 0x7F && trail <= 0xFC;
  const auto a = static_cast<float>(userDefined ? FMetrics.horizontalAdvance(QChar(0x3000))
                                                : Measure(std::string_view(ch, 2)));
  slot.store(a, std::memory_order_release);
  return a;
}

double QtTextMetrics::Advance(std::string_view ch) const {
  const auto b0 = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return SingleAdvance(b0);
  return DoubleAdvance(b0, static_cast<unsigned char>(ch[1]));
}

int QtTextMetrics::TextWidth(std::string_view sjis) const {
  const auto *p = reinterpret_cast<const unsigned char *>(sjis.data());
  const std::size_t size = sjis.size();
  double width = 0;
  for (std::size_t i = 0; i < size;) {
    if (i + 1 < size && IsSjisLeadByte(p[i])) {
      width += DoubleAdvance(p[i], p[i + 1]);
      i += 2;
    } else {
      width += SingleAdvance(p[i]);
      ++i;
    }
  }
  return Round(width);
}

void QtTextMetrics::PrefixWidths(std::string_view sjis, int *out) const {
  double width = 0;
  out[0] = 0;
  for (std::size_t i = 0; i < sjis.size();) {
    const std::size_t n = CharLength(sjis.substr(i));
    if (n == 2) out[i + 1] = Round(width); // inside the character: the shorter prefix
    width += Advance(sjis.substr(i, n));
    i += n;
    out[i] = Round(width);
  }
}

// The same sums as TextWidth, in the same order, so that every entry equals
// TextWidth of its prefix: a prefix that ends on a lead byte measures that
// byte alone, as TextWidth does with a lead byte at the end of its text.
void QtTextMetrics::ExactPrefixWidths(std::string_view sjis, int *out) const {
  const auto *p = reinterpret_cast<const unsigned char *>(sjis.data());
  const std::size_t size = sjis.size();
  double width = 0;
  out[0] = 0;
  for (std::size_t i = 0; i < size;) {
    if (i + 1 < size && IsSjisLeadByte(p[i])) {
      out[i + 1] = Round(width + SingleAdvance(p[i]));
      width += DoubleAdvance(p[i], p[i + 1]);
      i += 2;
    } else {
      width += SingleAdvance(p[i]);
      ++i;
    }
    out[i] = Round(width);
  }
}

namespace {

// The bounds measured so far, by the font's key; an entry stays where it is.
struct TBoundsByFont {
  std::mutex lock;
  std::map<QString, TWidthBounds> bounds;
};

TBoundsByFont &BoundsByFont() {
  static TBoundsByFont known;
  return known;
}

} // namespace

const TWidthBounds *QtTextMetrics::WidthBounds() const {
  if (const TWidthBounds *known = FBounds.load(std::memory_order_acquire)) return known;
  TBoundsByFont &known = BoundsByFont();
  const std::lock_guard<std::mutex> guard(known.lock);
  const auto at = known.bounds.find(FFont.key());
  if (at == known.bounds.end()) return nullptr;
  FBounds.store(&at->second, std::memory_order_release);
  return &at->second;
}

// A double-byte character adds at most half the widest one to each of its
// bytes; a byte that stands alone adds its own advance (a lead byte only at
// the very end of a text, which Extra covers). The tab is left out: text
// with a tab is expanded and measured.
void QtTextMetrics::MeasureWidthBounds() const {
  if (WidthBounds()) return;
  double pair = 0;
  for (int lead = 0x80; lead < 256; ++lead) {
    if (!IsSjisLeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0; trail < 256; ++trail)
      if (trail != '\t')
        pair = std::max<double>(pair, DoubleAdvance(static_cast<unsigned char>(lead),
                                                    static_cast<unsigned char>(trail)));
  }
  const auto sixtyFourths = [](double px) { return static_cast<int>(std::ceil(px * 64)); };
  TWidthBounds b;
  for (int c = 0; c < 256; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    const double half = pair / 2;
    const bool lead = IsSjisLeadByte(byte);
    const double own = c == '\t' ? 0 : SingleAdvance(byte);
    b.PerByte[byte] = static_cast<std::uint16_t>(
        std::min(65535, sixtyFourths(lead ? half : std::max(half, own))));
    if (lead) b.Extra = std::max(b.Extra, sixtyFourths(own - half));
  }
  TBoundsByFont &known = BoundsByFont();
  const std::lock_guard<std::mutex> guard(known.lock);
  known.bounds.try_emplace(FFont.key(), b);
}

int QtTextMetrics::AverageCharWidth() const {
  return FAverageCharWidth;
}

int QtTextMetrics::CharHeight() const {
  return FHeight;
}

} // namespace plat
