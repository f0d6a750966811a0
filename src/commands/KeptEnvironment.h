#pragma once

#include <QByteArray>

// Which of zenLattice's own variables a command it starts gets: only those a desktop program needs
// to reach the user's session and speak his language (the display, the session bus, the runtime
// folder, the agents' sockets, the locale and time zone, the terminal, the account's names, the
// proxies, the look of windows, a private folder for temporary files, the settings folder of
// zenLattice's own), never one that says where code, libraries or names are looked for. The search
// path, the home and PWD are the state's own.
namespace KeptEnvironment {

enum class Kept {
    No,
    AsItIs,
    Name,     // a name, never a path: kept where it holds no "/" (a locale, a terminal)
    FromRoot, // a file or folder: kept where it is named from the root
    // A list of folders (where the desktop finds its programs' entries and settings, where temporary
    // files go): only those no other user may change or add to (UnsharedFolder) are kept.
    Folders,
};

Kept of(const QByteArray& name);

} // namespace KeptEnvironment
