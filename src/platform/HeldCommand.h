#pragma once

#include "PathWalk.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A command of a page, judged on the handles it then starts with: the folder it starts in, its
// program and each file its arguments name are walked once (PathWalk) and held from the judgement
// to the start, so that whatever others rename meanwhile, what starts is what was judged.
//
// The judgement of a trusted page's command: it asks first where another user may have put or
// changed what it runs or reads (each reason names a file or folder and who may change it):
// - the page (every link followed) is another user's or others may change it; its folder is
//   another's or one others may add files to; a folder on the way to it is one others may change;
//   a link on the way is another's or stands in a folder others may change;
// - the program, and each file an argument names (read from the folder the command starts in),
//   however its path is written: it is another's or others may change it; a link on its way is
//   another's or stands in a folder others may change; a folder on its way is one others may change;
//   the folder it stands in is one others may add files to (what a program or script reads beside
//   itself, such as a module it imports, may be theirs).
// The user's own files in folders only the user and root may change, and the system's, ask nothing.
//
// What starts: the command starts in its held folder. A program or file whose name others could
// make lead elsewhere (othersMayReplace at any step of its walk) is handed on by its handle; one
// whose name only the user and root may change is handed on by its name, which leads to the very
// file held, so that a script sees its own name.
class HeldCommand
{
public:
    enum class StartsIn {
        ProgramsOwn, // this process's working folder, as a program opened by the desktop does
        PageFolder,
        Root,
    };
    struct Request
    {
        QString page;       // the page's file (a name of this system) whose command it is; empty: none
        QString pageFolder; // its folder, as the page's links count from it
        StartsIn startsIn = StartsIn::ProgramsOwn;
        QString program; // a path of this system
        QStringList arguments;
        // Whether anything is judged: a page that is not trusted asks before every command anyway,
        // and holds only its program and the archive its question names (an argument's index;
        // -1: none), not every file its arguments may name.
        bool judge = true;
        int archive = -1;
    };

    // At most this many arguments are read as names of files; a trusted page's command with more
    // asks, since the rest could not be judged.
    static constexpr int kMostArguments = 256;

    static std::shared_ptr<const HeldCommand> judge(const Request& request);

    // 0, or the error number met walking to the program or to the folder it starts in; a program
    // that is no regular file is ENOENT.
    int error() const { return m_error; }
    // Why it asks first; empty when it may start unasked.
    const QStringList& why() const { return m_why; }
    // The program as the system names it now, every link followed.
    QString programPath() const;

    enum class Outcome { Started, Changed, NotStarted };
    // Starts it as judged, its first argument argv0. asked: a question named it, so it starts only
    // while the program and each file its arguments name are still the ones named: unchanged (even
    // rewritten in place) and still where their names lead; otherwise Changed, `changed` naming the
    // file, and nothing starts.
    Outcome start(const QString& argv0, bool asked, QString& changed) const;

private:
    struct File
    {
        PathWalk walk;
        QByteArray name; // as the command names it
        int from = -1;   // the handle its name is read from; -1: the root
        bool byHandle = false;
        int argument = -1; // its argument's index; -1: the program
    };
    HeldCommand() = default;
    void judgePage(const PathWalk& folder, const QString& page);
    void judgeFile(const File& file);

    Request m_request;
    int m_error = 0;
    QStringList m_why;
    PathWalk m_folder;         // where it starts; none for the program's own
    std::vector<File> m_files; // the program first
    // Folders a reason has named already, as device and inode.
    std::vector<std::pair<dev_t, ino_t>> m_named;
    bool named(const struct stat& st);
};
