// The window frame of a colour theme for the whole program: the system
// colours its own painting resolves (menus, the menu bar, separators), the
// palette of the desktop's widgets (a dark theme brings its own; the
// standard one keeps the desktop's) and the hints' colours.
#pragma once

#include "model/ColorTheme.h"

#include <QPalette>

// The palette of a dark theme's frame.
QPalette ChromePalette(const TChromeColors &colors);
// Gives the program the frame of `theme`; the application object must exist.
void ApplyThemeChrome(const TColorTheme &theme);
