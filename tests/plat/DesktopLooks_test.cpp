/*
 * Checks how the signs of a dark desktop are weighed and how the GTK ones are read from a settings
 * text. A dark palette decides at once; otherwise a portal preference wins, and GTK's flag or
 * theme name comes last. Palette, Portal and Gtk build looks with just the fields a case needs and
 * leave the rest at their defaults.
 */
#include "plat/DesktopLooks.h"

#include <gtest/gtest.h>

using plat::PrefersDark;
using plat::TDesktopLooks;

namespace {

struct Case {
  const char *desktop;
  TDesktopLooks looks;
  bool dark;
};

TDesktopLooks Palette(int window, int text) {
  TDesktopLooks l;
  l.WindowLightness = window;
  l.TextLightness = text;
  return l;
}

// The default palette is light (window 239, text 0), so that the scheme alone can tip the answer:
// in the cases 1 is dark, 2 light and 0 no preference.
TDesktopLooks Portal(int scheme, TDesktopLooks l = Palette(239, 0)) {
  l.PortalScheme = scheme;
  return l;
}

TDesktopLooks Gtk(int preferDark, const char *theme) {
  TDesktopLooks l = Palette(239, 0);
  l.GtkPreferDark = preferDark;
  l.GtkTheme = theme;
  return l;
}

} // namespace

TEST(DesktopLooks, TheDarkPaletteThenThePortalThenGtkSayDark) {
  const Case cases[] = {
      {"nothing known", {}, false},
      {"a light palette and nothing else", Palette(239, 0), false},
      {"a dark palette", Palette(50, 230), true},
      {"a dark palette outweighs the portal's light", Portal(2, Palette(50, 230)), true},
      {"the portal prefers dark", Portal(1), true},
      {"the portal prefers light over a dark GTK theme",
       [] {
         // Flag and theme name both say dark here, so only the portal's 2 can make the answer
         // false.
         TDesktopLooks l = Gtk(1, "Adwaita-dark");
         l.PortalScheme = 2;
         return l;
       }(),
       false},
      {"the portal has no preference: GTK decides",
       [] {
         TDesktopLooks l = Gtk(1, "Adwaita");
         l.PortalScheme = 0;
         return l;
       }(),
       true},
      {"GTK prefers dark", Gtk(1, ""), true},
      {"a GTK theme named dark", Gtk(-1, "Adwaita-dark"), true},
      {"Yaru's dark variant", Gtk(-1, "Yaru:dark"), true},
      {"a GTK theme that merely holds the word", Gtk(-1, "Darkling"), false},
      {"GTK prefers light", Gtk(0, "Adwaita"), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.desktop);
    EXPECT_EQ(PrefersDark(c.looks), c.dark);
  }
}

TEST(DesktopLooks, GtkSettingsAreReadFromTheSettingsSection) {
  TDesktopLooks looks;
  plat::ReadGtkSettings("[Other]\n"
                        "gtk-theme-name=Wrong\n"
                        "[Settings]\r\n"
                        "gtk-icon-theme-name = Adwaita\r\n"
                        "gtk-application-prefer-dark-theme = true\r\n"
                        "gtk-theme-name = \"Adwaita-dark\"\r\n",
                        looks);
  EXPECT_EQ(looks.GtkPreferDark, 1);
  EXPECT_EQ(looks.GtkTheme, "Adwaita-dark");

  TDesktopLooks off;
  plat::ReadGtkSettings("[Settings]\ngtk-application-prefer-dark-theme=0\n", off);
  EXPECT_EQ(off.GtkPreferDark, 0);
  EXPECT_EQ(off.GtkTheme, "");
  TDesktopLooks none;
  // The key stands above the section header and so does not count. The -1 means that no preference
  // was read, unlike the 0 above, which is an explicit no.
  plat::ReadGtkSettings("gtk-application-prefer-dark-theme=1\n[Settings\n", none);
  EXPECT_EQ(none.GtkPreferDark, -1);
}
