#include "app/ThemeChrome.h"

#include "plat/qt/QtSurface.h"
#include "tests/support/QtWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStatusBar>

#include <memory>

namespace {

QColor TextOf(const QWidget &w) {
  return w.palette().color(QPalette::WindowText);
}

struct ThemeChrome : ::testing::Test {
  void TearDown() override { ApplyThemeChrome(ColorThemes()[kStandardTheme]); }
};

} // namespace

// A theme chosen while windows are open reaches every widget, also those
// under a style sheet (the status bar's panels), which otherwise keep the
// palette they were first polished with: dark text on a dark bar.
TEST_F(ThemeChrome, ASwitchReachesWidgetsUnderAStyleSheetBothWays) {
  const QColor desktopText = QApplication::palette().color(QPalette::WindowText);
  auto bar = std::make_unique<QStatusBar>();
  bar->setStyleSheet("QStatusBar::item { border: none; }");
  auto *panel = new QLabel("1行 1列", bar.get());
  auto *plain = new QLabel("plain");
  bar->addWidget(panel);
  std::unique_ptr<QLabel> owned(plain);
  bar->show();
  plain->show();
  ASSERT_EQ(TextOf(*panel), desktopText);

  const TColorTheme &dark = ColorThemes()[kDarkTheme];
  ApplyThemeChrome(dark);
  const QColor darkText = plat::ToQColor(dark.Chrome.WindowText);
  ASSERT_TRUE(WaitUntil([&] { return TextOf(*plain) == darkText; }));
  EXPECT_EQ(TextOf(*panel), darkText);
  EXPECT_EQ(panel->palette().color(QPalette::Window), plat::ToQColor(dark.Chrome.Window));

  ApplyThemeChrome(ColorThemes()[kStandardTheme]);
  ASSERT_TRUE(WaitUntil([&] { return TextOf(*plain) == desktopText; }));
  EXPECT_EQ(TextOf(*panel), desktopText);
}
