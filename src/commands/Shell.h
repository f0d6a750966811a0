#pragma once

#include "base/Service.h"
#include <QByteArrayList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

// Hands targets to the desktop: open a file, folder or address with its default program, start a
// program with arguments (never through a command interpreter), show a folder in the file manager.
// Every program it starts, the desktop's opener ("xdg-open") included, is found on the search path of
// the one state every program zenLattice starts begins in (StartState), and starts in that state.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    // A program named alone, or by its path; workingDir empty: the home folder.
    virtual bool run(const QString& program, const QStringList& arguments, const QString& workingDir) = 0;
    // A program started as it was judged, through the handles held since (HeldCommand).
    struct Start
    {
        QString program;        // its first argument; the file started when programHandle is -1
        int programHandle = -1; // the file started
        // A file handed on by its handle is named "/proc/self/fd/N", N one of handedOn, which stay
        // open in the program.
        QStringList arguments;
        QList<int> handedOn;
        int folderHandle = -1;      // the folder it starts in; -1: this process's own
        QByteArrayList environment; // each "NAME=value": all it gets (StartState)
    };
    virtual bool start(const Start& start) = 0;
    virtual bool explore(const QString& folder) = 0;

    static Shell& get() { return Service<Shell>::get(); }
    static std::unique_ptr<Shell> createReal();
};
