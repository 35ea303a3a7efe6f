#include "app/ThemeChrome.h"

#include "app/Startup.h"
#include "plat/qt/QtSurface.h"

#include <QApplication>
#include <QToolTip>

#include <optional>

namespace {

// The desktop's palette as it was before a theme replaced it.
const QPalette &DesktopPalette() {
  static const QPalette desktop = QApplication::palette();
  return desktop;
}

// Widgets under a style sheet keep the palette they were polished with when
// the application's palette changes: each sheet is taken off and put back,
// so that they and their children are polished again in the new one.
void RepolishStyleSheets() {
  for (QWidget *w : QApplication::allWidgets()) {
    const QString sheet = w->styleSheet();
    if (sheet.isEmpty()) continue;
    w->setStyleSheet(QString());
    w->setStyleSheet(sheet);
  }
}

} // namespace

QPalette ChromePalette(const TChromeColors &c) {
  using plat::ToQColor;
  QPalette p;
  const auto both = [&p](QPalette::ColorRole role, TColor color) {
    p.setColor(QPalette::All, role, plat::ToQColor(color));
  };
  both(QPalette::Window, c.Window);
  both(QPalette::WindowText, c.WindowText);
  both(QPalette::Base, c.Base);
  both(QPalette::AlternateBase, c.AlternateBase);
  both(QPalette::Text, c.Text);
  both(QPalette::Button, c.Button);
  both(QPalette::ButtonText, c.ButtonText);
  both(QPalette::BrightText, clWhite);
  both(QPalette::Highlight, c.Highlight);
  both(QPalette::HighlightedText, c.HighlightedText);
  both(QPalette::Link, c.Link);
  both(QPalette::LinkVisited, c.Link);
  both(QPalette::Light, c.Light);
  both(QPalette::Midlight, c.Midlight);
  both(QPalette::Mid, c.Mid);
  both(QPalette::Dark, c.Dark);
  both(QPalette::Shadow, c.Shadow);
  both(QPalette::ToolTipBase, c.ToolTipBase);
  both(QPalette::ToolTipText, c.ToolTipText);
  both(QPalette::PlaceholderText, c.PlaceholderText);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    p.setColor(QPalette::Disabled, role, ToQColor(c.Disabled));
  p.setColor(QPalette::Disabled, QPalette::Highlight, ToQColor(c.Mid));
  return p;
}

void ApplyThemeChrome(const TColorTheme &theme) {
  const QPalette &desktop = DesktopPalette();
  plat::SetSystemColors(theme.System);
  const QPalette palette = theme.Dark ? ChromePalette(theme.Chrome) : desktop;
  if (QApplication::palette() != palette) {
    QApplication::setPalette(palette);
    RepolishStyleSheets();
  }
  SetHintColor(theme);
}
