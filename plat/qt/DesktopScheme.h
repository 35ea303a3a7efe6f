// What the desktop says about dark windows (plat/DesktopLooks): the
// application's palette, the desktop portal's colour scheme when a portal
// runs on the session bus (it is never started for this), and GTK's
// settings.ini in the user's config folder.
#pragma once

#include "plat/DesktopLooks.h"

namespace plat {

TDesktopLooks GatherDesktopLooks();
// PrefersDark(GatherDesktopLooks()).
bool DesktopPrefersDark();

} // namespace plat
