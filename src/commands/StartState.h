#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <vector>

// The state every program zenLattice starts begins in (run links, an open link's program, the
// desktop's opener of documents, folders and addresses), built in one place from this process's
// environment, so that the check reads what the command will get rather than guessing at it:
// - of this process's variables, only those KeptEnvironment keeps;
// - PATH: the folders of this process's search path that are named from the root and that no other
//   user may change or add to (UnsharedFolder), in order; "/bin:/usr/bin" where it names none;
// - HOME: this process's home where it is an absolute path, else the account's;
// - PWD: the folder the command starts in, as the system names the folder held for it.
// The check reads the search path and the home from it, and the start hands on exactly it.
class StartState
{
public:
    // From this process's environment as it is now.
    static StartState current();
    // As current() gave it less than a second ago for the same search path and home: for what only
    // shows or looks for a program (a link's icon, whether a link is broken), which may be asked for
    // on every paint, never for what starts.
    static StartState recent();

    // The folders of the search path, each a path of this system from the root.
    const QStringList& searchPath() const { return m_searchPath; }
    // A folder of this process's search path that no command gets, and why.
    struct LeftOut
    {
        QString folder;
        QString why;
    };
    const std::vector<LeftOut>& leftOut() const { return m_leftOut; }
    const QString& home() const { return m_home; }

    // The environment of a command that starts in `folder` (a path as the system names it): each
    // "NAME=value", in this process's order, PATH, HOME and PWD last.
    QByteArrayList environment(const QByteArray& folder) const;

private:
    QByteArrayList m_kept;
    QStringList m_searchPath;
    std::vector<LeftOut> m_leftOut;
    QString m_home;
};
