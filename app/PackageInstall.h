// Whether the running program was installed from the Debian package: dpkg is
// asked which package holds the program's file (dpkg-query -S), through its
// command, never by reading its database.
#pragma once

#include <QString>

// False when dpkg-query is not there, fails or names another package.
bool InstalledFromPackage(const QString &programFile);
