// Qt's own state of the running instance. Its file dialogs remember the last
// folder, their history and their column widths in QtProject.conf among the
// user's settings, a file every Qt program shares; Torvel's goes into its own
// state folder instead, which an uninstall removes with the rest.
#pragma once

#include <string>

// Makes the recovery folder `recoveryDir` and its parent, the state folder,
// private folders of the user and has Qt keep its settings (QSettings of the
// user scope: QtProject.conf) in the state folder. Where the folder cannot be
// made, Qt keeps its usual place and the reason is returned; empty on
// success.
std::string KeepQtStateBeside(const std::string &recoveryDir);
