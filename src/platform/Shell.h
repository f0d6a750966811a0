#pragma once

#include "Service.h"
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

// Hands targets to the desktop: open a file, folder or address with its default program, start a
// program with arguments (never through a command interpreter), show a folder in the file manager.
class Shell
{
public:
    virtual ~Shell() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool run(const QString& program, const QStringList& arguments, const QString& workingDir) = 0;
    virtual bool explore(const QString& folder) = 0;

    static Shell& get() { return Service<Shell>::get(); }
    static std::unique_ptr<Shell> createReal();
};
