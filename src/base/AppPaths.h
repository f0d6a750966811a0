#pragma once

#include <QString>

// Where the program keeps its files.
namespace AppPaths {
// The per-user settings documents: $ZENLATTICE_HOME when set, else the user's configuration folder.
// The folder is created when missing. No trailing separator.
QString settingsFolder();
// The user's data folder of the program (the default home page lives here).
QString dataFolder();
} // namespace AppPaths
