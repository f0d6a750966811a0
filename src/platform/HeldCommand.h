#pragma once

#include "PathWalk.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A command of a page, judged on the handles it then starts with: the folder it starts in, its
// program, the interpreter a script names, and each place a word of its arguments names are walked
// once (PathWalk) and held from the judgement to the start, so that whatever others rename
// meanwhile, what starts is what was judged.
//
// The judgement of a trusted page's command: it asks first where another user may have put or
// changed what it runs or reads (each reason names a file or folder and who may change it):
// - the page (every link followed) is another user's or others may change it; its folder is
//   another's or one others may add files to; a folder on the way to it is one others may change;
//   a link on the way is another's or stands in a folder others may change; the same of the folder
//   a command starts in that is not the page's;
// - every word of the command that names a place (CommandWords), read from the folder it starts in:
//   - the program, the interpreter a script's first line names (and so on, as the system starts
//     them), and a file of any kind: it is another's or others may change it; a link on its way is
//     another's or stands in a folder others may change; a folder on its way is one others may
//     change; the folder it stands in is one others may add files to (what a program or script
//     reads beside itself, such as a module it imports, may be theirs). A device of the system's is
//     the system's;
//   - a folder: judged as the page's folder is, since what a program reads in it is whoever's may
//     change it;
//   - nothing yet: by the nearest folder on its way that is there, where others may add files, and
//     the links and folders on its way.
// The user's own files in folders only the user and root may change, and the system's, ask nothing.
//
// What starts: the command starts in its held folder. A program, interpreter or whole argument
// whose name others could make lead elsewhere (othersMayReplace at any step of its walk) is handed on
// by its handle; one whose name only the user and root may change is handed on by its name, which
// leads to the very file held, so that a script sees its own name. A script with any part handed on
// by its handle is started as the system would start it, through its interpreters, so that each is
// the one held.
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

    // At most this many arguments, and this many of their words, are read as names of places; a
    // trusted page's command with more asks, since the rest could not be judged.
    static constexpr int kMostArguments = 256;
    static constexpr int kMostWords = 1024;
    // As the system: at most this many interpreters between a script and the program that runs it.
    static constexpr int kMostInterpreters = 4;

    static std::shared_ptr<const HeldCommand> judge(const Request& request);

    // 0, or the error number met walking to the program or to the folder it starts in: a program
    // that is no regular file is ENOENT, one the user may not run EACCES.
    int error() const { return m_error; }
    // Why it asks first; empty when it may start unasked.
    const QStringList& why() const { return m_why; }
    // The program as the system names it now, every link followed.
    QString programPath() const;

    enum class Outcome { Started, Changed, NotStarted };
    // Starts it as judged, its first argument argv0. asked: a question named it, so it starts only
    // while each place it names is still the one named: a file unchanged (even rewritten in place)
    // and still where its name leads, a folder still where its name leads, a name of nothing still
    // naming nothing; otherwise Changed, `changed` naming the place, and nothing starts.
    Outcome start(const QString& argv0, bool asked, QString& changed) const;

private:
    struct Place
    {
        enum class Kind { File, Folder, Absent };
        Kind kind = Kind::File;
        PathWalk walk;
        QByteArray name; // as the command names it
        int from = -1;   // the handle its name is read from; -1: the root
        bool byHandle = false;
        int argument = -1; // the whole argument it is, handed on by its handle where byHandle; -1: none
        // The program and each interpreter: the interpreter its first line names (its index), -1: none.
        int interpreter = -1;
        QByteArray interpreterArgument;
        bool hasInterpreterArgument = false;
    };
    HeldCommand() = default;
    void holdWords(const QString& argument, int index, int from, int& words);
    void holdInterpreters(int from);
    void judgeFolder(const PathWalk& folder, const QString& title, const QString& endTitle);
    void judgePage(const PathWalk& folder, const QString& page);
    void judgeFile(const PathWalk& walk);
    void judgeAbsent(const PathWalk& walk);
    // The links and folders on a walk's way: a reason, about `subject`, for the first that others
    // may have made lead elsewhere; false when there is none.
    bool judgeWay(const PathWalk& walk, const QString& subject);
    bool stillNamed(const Place& place, const QString& argv0) const;
    bool byInterpreters() const;
    void addWhy(const QString& reason);

    Request m_request;
    int m_error = 0;
    QStringList m_why;
    bool m_tooMany = false;         // more words than are read as names
    bool m_interpretersEnd = false; // the program's interpreters end in a program that is no script
    PathWalk m_folder;              // where it starts
    std::vector<Place> m_places;    // the program first
    // Folders a reason has named already, as device and inode.
    std::vector<std::pair<dev_t, ino_t>> m_named;
    bool named(const struct stat& st);
};
