// The program's own icon set (the SVG drawings of docwin/icons, compiled in
// as PNG): the same pictures on every desktop, whatever icon theme it has or
// lacks. Each icon is drawn for 16 and for 24 pixels, in a light and a dark
// colouring, with pixmaps for a screen scaled by two.
#pragma once

#include <QIcon>
#include <QPalette>
#include <QString>

// The names of the set: new open save cut copy paste undo redo find
// find-down find-up replace settings sidebar about (the tool bars), folder
// folder-new text go-up go-down delete (the template panel).
//
// The icon `name` in the colouring for a dark (`dark`) or a light palette;
// an icon without pictures for a name the set does not hold.
QIcon OwnIcon(const QString &name, bool dark);

// Whether icons on `palette` want the dark colouring: its window colour is
// darker than its text.
bool IsDarkPalette(const QPalette &palette);

// The program's own picture (desktop/torvel.svg) at every size it was
// rendered to: the icon of its windows and of the about box.
QIcon ProgramIcon();
