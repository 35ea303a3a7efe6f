// The program's entry: either the running instance (settings folder, core
// window, the first document windows, the event loop) or a later launch that
// hands its command line to the running instance and ends.
#pragma once

#include "model/ColorTheme.h"
#include "plat/Color.h"

int TorvelMain(int argc, char **argv);

// The background of the application's hints (tooltips): light grey.
inline constexpr TColor HintColor = 15658734; // RGB(238, 238, 238)
// Gives the application's hints HintColor, or under a dark theme the
// theme's hint colours; the application object must exist.
void SetHintColor(const TColorTheme &theme = ThemeOf(kStandardTheme));
