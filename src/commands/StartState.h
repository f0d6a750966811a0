#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

// The state every command of a link starts in, built in one place from this process's environment,
// so that the check reads what the command will get rather than guessing at it:
// - the environment without what makes a shell read a file as it starts or find a name or a folder
//   somewhere the check does not look (CDPATH, ENV, BASH_ENV, SHELLOPTS, BASHOPTS, IFS, GLOBIGNORE,
//   EXECIGNORE, BASH_LOADABLES_PATH, exported shell functions) and without OLDPWD;
// - PATH: the absolute folders of this process's search path, in order ("/bin:/usr/bin" where it is
//   not set or has none);
// - HOME: this process's home where it is an absolute path, else the account's;
// - PWD: the folder the command starts in, as the system names the folder held for it.
// The check reads the search path and the home from it, and the start hands on exactly it.
class StartState
{
public:
    // From this process's environment as it is now.
    static StartState current();

    // The folders of the search path, each a path of this system from the root.
    const QStringList& searchPath() const { return m_searchPath; }
    const QString& home() const { return m_home; }

    // The environment of a command that starts in `folder` (a path as the system names it): each
    // "NAME=value", in this process's order, PATH, HOME and PWD last.
    QByteArrayList environment(const QByteArray& folder) const;

    // Whether a variable of this process's environment is left out of every command's.
    static bool leftOut(const QByteArray& name);

private:
    QByteArrayList m_kept;
    QStringList m_searchPath;
    QString m_home;
};
