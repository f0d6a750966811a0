#pragma once

#include "HeldPlaces.h"
#include "StartState.h"
#include "files/PathWalk.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A command of a page, judged on the handles it then starts with: the folder it starts in and every
// place it names (HeldPlaces) are walked once and held from the judgement to the start, so that
// whatever others rename meanwhile, what starts is what was judged.
//
// The judgement of a trusted page's command asks first where another user may have put or changed
// what it runs or reads (PlaceJudgement): the page, its folder, the folder the command starts in, and
// every place the command names; and wherever a name cannot be checked.
//
// What starts: the command starts in its held folder, in the state it was judged in (StartState),
// its program under the name the link gives it
// (a program may act by its name). A program, interpreter or whole argument whose name others could
// make lead elsewhere (Redirects) is handed on by its handle, and so is a program that is no script
// once a question named it; one whose name only the user and root may change is handed on by its
// name, which leads to the very file held, so that a script sees its own name. A script with any
// part handed on by its handle is started as the system would start it, through its interpreters, so
// that each is the one held. Any other name goes by its name, checked again just before the start.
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
        // The state it starts in: what the check reads the search path and the home from, and what
        // the program gets (its PWD the folder it starts in).
        StartState state = StartState::current();
    };

    // At most this many arguments are read for the names of places (and HeldPlaces::kMostWords of
    // their words); a trusted page's command with more asks, since the rest could not be judged.
    static constexpr int kMostArguments = 256;

    static std::shared_ptr<const HeldCommand> judge(const Request& request);

    // 0, or the error number met walking to the program or to the folder it starts in: a program
    // that is no regular file is ENOENT, one the user may not run EACCES.
    int error() const { return m_error; }
    // Why the program or the folder it starts in could not be walked, for an error other than those.
    const QString& errorWhy() const { return m_errorWhy; }
    // Why it asks first; empty when it may start unasked.
    const QStringList& why() const { return m_why; }
    // Every reason it asks is something the check cannot check (CannotCheck), none another user's.
    bool uncheckedOnly() const { return m_uncheckedOnly; }
    // The program as the system names it now, every link followed.
    QString programPath() const;

    enum class Outcome { Started, Changed, NotStarted };
    // Starts it as judged, its first argument argv0. asked: a question named it, so it starts only
    // while each place it names is still the one named: a file unchanged (even rewritten in place)
    // and still where its name leads, a folder still where its name leads, a name of nothing still
    // naming nothing; otherwise Changed, `changed` naming the place, and nothing starts.
    Outcome start(const QString& argv0, bool asked, QString& changed) const;

private:
    using Place = HeldPlaces::Place;
    HeldCommand() = default;
    bool stillNamed(const Place& place, const QString& argv0) const;
    // The program is started by its handle rather than its name: where others could make its name
    // lead elsewhere, and after a question, where it is no script.
    bool startsByHandle(bool asked) const;
    bool byInterpreters() const;

    Request m_request;
    int m_error = 0;
    QString m_errorWhy;
    QStringList m_why;
    bool m_uncheckedOnly = false;
    bool m_interpretersEnd = false; // the program's interpreters end in a program that is no script
    PathWalk m_folder;              // where it starts
    std::vector<Place> m_places;    // the program first
};
