/*
 * Checks how a face name and a FontSpec become a QFont. Helpers build a font through the resolver
 * or directly from one family, and the tests compare the families Qt ends up with, so they depend
 * on the Japanese fonts installed on the machine. The last test starts this same binary again
 * under a Japanese locale and takes its exit code as the result.
 */
#include "plat/qt/FontResolve.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QProcess>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace plat;

namespace {

// QFontInfo reports the family that was matched, not the one asked for, so two requests compare
// equal when they end at the same font.
QString Resolved(const QFont &font) {
  return QFontInfo(font).family();
}

// Bypasses MakeQFont, which gives the tests an expectation that does not depend on the resolver.
QFont Installed(const char *family) {
  QFont font;
  font.setFamilies({QString::fromLatin1(family)});
  font.setPixelSize(16);
  return font;
}

FontSpec Spec(const char *face, int height = 16) {
  FontSpec spec;
  spec.face = face;
  spec.height = height;
  return spec;
}

} // namespace

TEST(FontResolve, HalfWidthFamiliesPreferIpaGothic) {
  const QStringList &families = HalfWidthJapaneseFamilies();
  ASSERT_FALSE(families.isEmpty()) << "fonts-ipafont-gothic or fonts-noto-cjk must be installed";
  EXPECT_EQ(Resolved(Installed(families.first().toLatin1().constData())),
            Resolved(Installed("IPAGothic")));
  EXPECT_FALSE(families.contains(QStringLiteral("DejaVu Sans Mono")));
}

TEST(FontResolve, AliasesResolveToTheJapaneseFixedFont) {
  const QString expected = Resolved(Installed("IPAGothic"));
  for (const char *face : {"FixedSys", "Terminal", "ＭＳ Ｐゴシック", "monospace"}) {
    SCOPED_TRACE(face);
    EXPECT_TRUE(IsFixedFontAlias(face));
    EXPECT_EQ(Resolved(MakeQFont(Spec(face))), expected);
  }
}

TEST(FontResolve, ResolvedAliasHasKanaTwiceTheLatinAdvance) {
  for (int height : {12, 14, 16, 19, 20}) {
    SCOPED_TRACE(height);
    const QFontMetricsF fm(MakeQFont(Spec("FixedSys", height)));
    EXPECT_DOUBLE_EQ(fm.horizontalAdvance(QString::fromUtf8("あ")),
                     2 * fm.horizontalAdvance(QStringLiteral("a")));
    EXPECT_DOUBLE_EQ(fm.horizontalAdvance(QString::fromUtf8("ｱ")),
                     fm.horizontalAdvance(QStringLiteral("W")));
  }
}

TEST(FontResolve, OtherFacesComeFirstWithTheJapaneseFontsBehind) {
  const QStringList families = ResolveFamilies("IPAMincho");
  ASSERT_GE(families.size(), 2);
  EXPECT_EQ(families.first(), QStringLiteral("IPAMincho"));
  // Everything after the requested face is the unchanged half-width list, in its own order.
  EXPECT_EQ(families.mid(1), HalfWidthJapaneseFamilies());
  EXPECT_FALSE(IsFixedFontAlias("IPAMincho"));
  // A face that is not installed falls back to the Japanese fixed font.
  EXPECT_EQ(Resolved(MakeQFont(Spec("No Such Face 42"))), Resolved(Installed("IPAGothic")));
}

TEST(FontResolve, SpecStylesReachTheFont) {
  FontSpec spec = Spec("Terminal", 21);
  spec.bold = true;
  spec.italic = true;
  spec.underline = true;
  const QFont font = MakeQFont(spec);
  EXPECT_EQ(font.pixelSize(), 21);
  EXPECT_TRUE(font.bold());
  EXPECT_TRUE(font.italic());
  EXPECT_TRUE(font.underline());
  EXPECT_FALSE(font.kerning());
  // A negative height counts by its magnitude, and 0 becomes 1 because Qt accepts only pixel sizes
  // above zero.
  EXPECT_EQ(MakeQFont(Spec("Terminal", -15)).pixelSize(), 15);
  EXPECT_EQ(MakeQFont(Spec("Terminal", 0)).pixelSize(), 1);
}

TEST(FontResolve, PointsToPixelsRoundsAt96Dpi) {
  struct Case {
    // Pixels are points * dpi / 72, rounded to nearest: 10 pt at 96 dpi is 13.33 and gives 13, 11
    // pt is 14.67 and gives 15.
    int points, dpi, pixels;
  } cases[] = {{9, 96, 12}, {10, 96, 13}, {11, 96, 15}, {12, 96, 16}, {14, 96, 19}, {12, 120, 20}};
  for (const Case &c : cases)
    EXPECT_EQ(PointsToPixels(c.points, c.dpi), c.pixels) << c.points << "pt at " << c.dpi;
}

// Under a Japanese locale Qt names the fonts in Japanese ("IPAゴシック"): the
// resolution must come out the same. Fontconfig reads the locale once per
// process, so the other tests run again in a child with LANG=ja_JP.UTF-8.
TEST(FontResolve, JapaneseLocaleResolvesTheSame) {
  // The child runs the whole suite, this test included; without the skip each child would start
  // another.
  if (std::getenv("TORVEL_FONT_LOCALE_CHILD")) GTEST_SKIP() << "running as the child";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
  // LC_ALL overrides LANG and the other LC_ variables, so an inherited value would otherwise win.
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
  env.insert(QStringLiteral("TORVEL_FONT_LOCALE_CHILD"), QStringLiteral("1"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_brief=1")});
  ASSERT_TRUE(child.waitForFinished(120000));
  EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}
