// Whether the desktop prefers dark windows, from what it tells: the
// toolkit's palette, the desktop portal's colour scheme and the GTK
// settings. plat/qt/DesktopScheme gathers them; the rule is here.
#pragma once

#include <string>
#include <string_view>

namespace plat {

struct TDesktopLooks {
  // Lightness (0 to 255) of the palette's window and window text; -1: unknown.
  int WindowLightness = -1;
  int TextLightness = -1;
  // The portal's "org.freedesktop.appearance" "color-scheme": 0 no
  // preference, 1 dark, 2 light; -1: no portal answered.
  int PortalScheme = -1;
  // "gtk-application-prefer-dark-theme" of GTK's settings.ini: 0 or 1; -1:
  // not set.
  int GtkPreferDark = -1;
  std::string GtkTheme; // "gtk-theme-name"; empty: not set
};

// A dark palette (window darker than its text) says dark: the windows are
// dark already. Otherwise the portal decides when it states a preference,
// then GTK's prefer-dark setting, then a GTK theme named dark
// ("Adwaita-dark", "Yaru:dark"). Nothing known: light.
bool PrefersDark(const TDesktopLooks &looks);

// Reads "gtk-application-prefer-dark-theme" and "gtk-theme-name" from the
// section "[Settings]" of a GTK settings.ini into `looks`.
void ReadGtkSettings(std::string_view ini, TDesktopLooks &looks);

} // namespace plat
