#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// A search path and a working folder of the test's own for its scope: programs are looked up
// there and nothing of the machine's is found or started.
class ScopedSearchPath
{
public:
    ScopedSearchPath(const QByteArray& searchPath, const QString& workingFolder)
        : m_path(qgetenv("PATH")), m_folder(QDir::currentPath())
    {
        qputenv("PATH", searchPath);
        EXPECT_TRUE(QDir::setCurrent(workingFolder));
    }
    ~ScopedSearchPath()
    {
        qputenv("PATH", m_path);
        QDir::setCurrent(m_folder);
    }
    ScopedSearchPath(const ScopedSearchPath&) = delete;
    ScopedSearchPath& operator=(const ScopedSearchPath&) = delete;

    // A file the test makes; a program may be started, an archive only read.
    static void make(const QString& path, bool program)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(program ? "#!/bin/sh\n" : "PK");
        f.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (program)
            p |= QFile::ExeOwner;
        ASSERT_TRUE(f.setPermissions(p));
    }

private:
    QByteArray m_path;
    QString m_folder;
};
