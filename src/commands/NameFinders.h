#pragma once

#include <QString>
#include <QStringView>

// The one list of what changes where a shell or a program finds a name or a folder: variables (the
// search path, the home, the folders "cd" tries, the files a shell reads as it starts, the names it
// skips, where libraries, modules and converters are loaded from, the trace prompt a shell runs) and
// shell options ("cdable_vars", "autocd", "cdspell", ...). A command's word that sets or names one
// asks; no command gets one of them from zenLattice but PATH and HOME, which its state sets.
namespace NameFinders {

// The variable or shell option a part of a word names ("PATH", "LD_PRELOAD", "cdable_vars"); empty
// for none. "NAME+" (of "NAME+=") and "NAME[...]" name NAME.
QString of(QStringView part);

} // namespace NameFinders
