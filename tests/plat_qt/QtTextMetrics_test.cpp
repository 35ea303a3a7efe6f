#include "plat/qt/QtTextMetrics.h"

#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"

#include <QFontMetrics>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace plat;

namespace {

// "あいう" and "漢字" in Shift-JIS.
const std::string kAiu = "\x82\xa0\x82\xa2\x82\xa4";
const std::string kKanji = "\x8a\xbf\x8e\x9a";

QtTextMetrics MetricsFor(const char *face, int height) {
  FontSpec spec;
  spec.face = face;
  spec.height = height;
  return QtTextMetrics(MakeQFont(spec));
}

} // namespace

TEST(QtTextMetrics, DoubleByteCharacterIsTwoHalfWidthOnes) {
  for (int height : {12, 16, 20}) {
    SCOPED_TRACE(height);
    const QtTextMetrics m = MetricsFor("FixedSys", height);
    const int half = m.AverageCharWidth();
    EXPECT_EQ(half, height / 2);
    EXPECT_EQ(m.TextWidth("a"), half);
    EXPECT_EQ(m.TextWidth("\xb1"), half); // half-width katakana
    EXPECT_EQ(m.TextWidth(kAiu), 6 * half);
    EXPECT_EQ(m.TextWidth("ab" + kKanji + "1"), 7 * half);
  }
}

TEST(QtTextMetrics, AverageWidthIsTheHalfWidthAdvanceAlsoForNoto) {
  QFont noto;
  noto.setFamilies({QStringLiteral("Noto Sans Mono CJK JP")});
  noto.setPixelSize(16);
  noto.setKerning(false);
  const QtTextMetrics m(noto);
  // Qt's own average is the full width for this font; the control needs the half.
  ASSERT_EQ(QFontMetrics(noto).averageCharWidth(), 16);
  EXPECT_EQ(m.AverageCharWidth(), 8);
  EXPECT_EQ(m.CharHeight(), QFontMetrics(noto).height());
}

TEST(QtTextMetrics, WidthsAgreeWithWholeStringMeasurement) {
  const QtTextMetrics m = MetricsFor("FixedSys", 13); // odd size: fractional advances
  const std::string texts[] = {"abc" + kAiu + "defghij", kKanji + "  x", "\xb1\xb2\xb3" + kAiu};
  for (const std::string &t : texts) {
    const int qt = QFontMetrics(m.Font()).horizontalAdvance(SjisToQString(t));
    EXPECT_NEAR(m.TextWidth(t), qt, 1) << t;
  }
}

TEST(QtTextMetrics, PrefixWidthsMatchTextWidthAtCharacterBoundaries) {
  const QtTextMetrics m = MetricsFor("FixedSys", 13);
  const std::string text = "a" + kAiu + "\xb1" + kKanji + "z";
  std::vector<int> widths(text.size() + 1, -1);
  m.PrefixWidths(text, widths.data());
  EXPECT_EQ(widths[0], 0);
  for (std::size_t i : {1u, 3u, 5u, 7u, 8u, 10u, 12u, 13u})
    EXPECT_EQ(widths[i], m.TextWidth(text.substr(0, i))) << "prefix " << i;
  // Inside a double-byte character: the shorter prefix.
  for (std::size_t i : {2u, 4u, 6u, 9u, 11u})
    EXPECT_EQ(widths[i], widths[i - 1]) << "prefix " << i;
}

TEST(QtTextMetrics, BadBytesAreMeasuredAsReplacementCharacters) {
  const QtTextMetrics m = MetricsFor("FixedSys", 16);
  // A lone lead byte at the end, and a lead byte before a byte that cannot trail.
  EXPECT_GT(m.TextWidth("a\x82"), m.TextWidth("a"));
  EXPECT_EQ(m.TextWidth(std::string("\x82\x0d", 2)), m.TextWidth("\x82") + m.TextWidth("\r"));
  EXPECT_EQ(m.TextWidth(""), 0);
}
