// The widths the word wrap cuts by: TextWidth is the rounded sum of the
// characters' own advances, and ExactPrefixWidths gives TextWidth of every
// prefix, also of one that ends on a lead byte, for any bytes at all.
#include "plat/qt/QtTextMetrics.h"

#include "plat/CodePage.h"
#include "plat/qt/FontResolve.h"
#include "plat/qt/QtStrings.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace plat;

namespace {

QFont FontFor(const char *face, int height) {
  FontSpec spec;
  spec.face = face;
  spec.height = height;
  return MakeQFont(spec);
}

// A code of the user-defined area, which a document may give to a character
// beyond Shift-JIS drawn in the cell of an ideographic space.
bool UserDefined(std::string_view pair) {
  const auto lead = static_cast<unsigned char>(pair[0]);
  const auto trail = static_cast<unsigned char>(pair[1]);
  return lead >= 0xF0 && lead <= 0xF9 && trail >= 0x40 && trail <= 0xFC && trail != 0x7F;
}

// Each character measured on its own by the toolkit, the sum rounded once.
int ReferenceWidth(const QFont &font, std::string_view s) {
  const QFontMetricsF fm(font);
  double w = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t n =
        i + 1 < s.size() && IsSjisLeadByte(static_cast<unsigned char>(s[i])) ? 2 : 1;
    const std::string_view c = s.substr(i, n);
    w += static_cast<float>(n == 2 && UserDefined(c) ? fm.horizontalAdvance(QChar(0x3000))
                                                     : fm.horizontalAdvance(SjisToQString(c)));
    i += n;
  }
  return static_cast<int>(std::lround(w));
}

// Any bytes, weighted towards text: letters, tabs, CR LF, half-width
// katakana, double-byte characters, lead bytes before bytes that cannot
// trail them.
std::string RandomBytes(std::mt19937 &rng, std::size_t maxLen) {
  static const char kPicks[] = "abcXYZ \t\r\n\xb1\xb2\xdf\x82\x88\x9f\xe0\xfc\x40\xa0";
  std::string s(rng() % (maxLen + 1), ' ');
  for (char &c : s)
    c = rng() % 4 == 0 ? static_cast<char>(rng() % 256) : kPicks[rng() % (sizeof kPicks - 1)];
  return s;
}

struct FontCase {
  const char *face;
  int height;
};

// Odd sizes give fractional advances, where rounding a sum differs from
// summing rounded widths.
const FontCase kFonts[] = {{"FixedSys", 13}, {"FixedSys", 16}, {"ＭＳ Ｐゴシック", 15}};

} // namespace

TEST(QtTextMetricsExact, PrefixWidthsEqualTextWidthOfEveryPrefix) {
  for (const FontCase &f : kFonts) {
    SCOPED_TRACE(f.height);
    const QtTextMetrics m(FontFor(f.face, f.height));
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
      const std::string s = RandomBytes(rng, 90);
      std::vector<int> widths(s.size() + 1, -1);
      m.ExactPrefixWidths(s, widths.data());
      for (std::size_t i = 0; i <= s.size(); ++i)
        ASSERT_EQ(widths[i], m.TextWidth(s.substr(0, i))) << "prefix " << i << " of " << s;
    }
  }
}

TEST(QtTextMetricsExact, TextWidthIsTheRoundedSumOfCharacterAdvances) {
  for (const FontCase &f : kFonts) {
    SCOPED_TRACE(f.height);
    const QFont font = FontFor(f.face, f.height);
    const QtTextMetrics m(font);
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
      const std::string s = RandomBytes(rng, 60);
      ASSERT_EQ(m.TextWidth(s), ReferenceWidth(font, s)) << s;
    }
  }
}

// The word wrap takes a row as fitting when its bytes' bounds fit the area
// (whole pixels): they must bound the width of any bytes without a tab, in
// whole pixels as TextWidth rounds it, every byte and every lead byte's pair
// (a lone lead byte at the end too). They are known only once
// measured, and are the same for another metrics of the same font.
TEST(QtTextMetricsExact, WidthBoundsBoundTheWidthOfAnyTextWithoutATab) {
  for (const FontCase &f : kFonts) {
    SCOPED_TRACE(f.height);
    const QtTextMetrics m(FontFor(f.face, f.height));
    m.MeasureWidthBounds();
    const TWidthBounds *b = m.WidthBounds();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(QtTextMetrics(FontFor(f.face, f.height)).WidthBounds(), b);
    const auto bound = [&](std::string_view s) { // in whole pixels, rounded up
      long long sum = b->Extra;
      for (const char c : s)
        sum += b->PerByte[static_cast<unsigned char>(c)];
      return (sum + 63) / 64;
    };
    for (int lead = 0; lead < 256; ++lead)
      for (int trail = 0; trail < 256; ++trail) {
        if (lead == '\t' || trail == '\t') continue;
        const std::string s{static_cast<char>(lead), static_cast<char>(trail)};
        ASSERT_LE(m.TextWidth(s), bound(s)) << lead << " " << trail;
        ASSERT_LE(m.TextWidth(s.substr(0, 1)), bound(s.substr(0, 1))) << lead;
      }
    std::mt19937 rng(13);
    for (int round = 0; round < 300; ++round) {
      std::string s = RandomBytes(rng, 90);
      std::erase(s, '\t');
      ASSERT_LE(m.TextWidth(s), bound(s)) << s;
    }
  }
}
