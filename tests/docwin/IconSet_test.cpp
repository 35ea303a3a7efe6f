/*
 * Checks the icon lookup by name, the sizes of the program's picture and the rule that tells dark
 * palettes from light ones, with no window needed.
 */
#include "docwin/IconSet.h"

#include <gtest/gtest.h>

#include <QPalette>

namespace {

TEST(IconSet, HoldsItsNamesOnlyAndTheProgramsPictureAtEverySize) {
  EXPECT_TRUE(OwnIcon("no-such-icon", false).isNull());
  for (const char *name : {"folder", "folder-new", "text", "go-up", "go-down", "delete", "open"})
    EXPECT_FALSE(OwnIcon(name, true).isNull()) << name;
  const QList<QSize> sizes = ProgramIcon().availableSizes();
  for (int size : {16, 24, 32, 48, 64, 128, 256})
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
}

// Black text on grey 239 counts as light; a window of 49, 54, 59 under text of 239, 240, 241
// counts as dark.
TEST(IconSet, ADarkPaletteHasAWindowDarkerThanItsText) {
  QPalette light;
  light.setColor(QPalette::Window, QColor(239, 239, 239));
  light.setColor(QPalette::WindowText, Qt::black);
  EXPECT_FALSE(IsDarkPalette(light));
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(49, 54, 59));
  dark.setColor(QPalette::WindowText, QColor(239, 240, 241));
  EXPECT_TRUE(IsDarkPalette(dark));
}

} // namespace
