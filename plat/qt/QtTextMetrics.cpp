#include "plat/qt/QtTextMetrics.h"

#include "plat/CodePage.h"
#include "plat/qt/QtStrings.h"

#include <QFontMetrics>
#include <QString>
#include <cmath>

namespace plat {

namespace {

int Round(double width) {
  return static_cast<int>(std::lround(width));
}

} // namespace

QtTextMetrics::QtTextMetrics(const QFont &font)
    : font_(font), metrics_(font), single_(256, -1.0f), double_() {
  const QFontMetrics whole(font);
  height_ = whole.height();
  ascent_ = whole.ascent();
  averageCharWidth_ = Round(metrics_.horizontalAdvance(QLatin1Char('x')));
}

std::size_t QtTextMetrics::CharLength(std::string_view sjis) {
  return sjis.size() >= 2 && IsSjisLeadByte(static_cast<unsigned char>(sjis[0])) ? 2 : 1;
}

double QtTextMetrics::Measure(std::string_view ch) const {
  return metrics_.horizontalAdvance(SjisToQString(ch));
}

double QtTextMetrics::Advance(std::string_view ch) const {
  const auto b0 = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) {
    float &slot = single_[b0];
    if (slot < 0) slot = static_cast<float>(Measure(ch));
    return slot;
  }
  if (double_.empty()) double_.assign(65536, -1.0f);
  float &slot = double_[b0 << 8 | static_cast<unsigned char>(ch[1])];
  if (slot < 0) slot = static_cast<float>(Measure(ch));
  return slot;
}

int QtTextMetrics::TextWidth(std::string_view sjis) const {
  double width = 0;
  for (std::size_t i = 0; i < sjis.size();) {
    const std::size_t n = CharLength(sjis.substr(i));
    width += Advance(sjis.substr(i, n));
    i += n;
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

int QtTextMetrics::AverageCharWidth() const {
  return averageCharWidth_;
}

int QtTextMetrics::CharHeight() const {
  return height_;
}

} // namespace plat
