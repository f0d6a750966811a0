/*
 * Supplies navigation tests with throwaway page files and a readable form of the history lists.
 */
#pragma once

#include "MainWinTestSupport.h"

#include "mainwin/CExplore.h"

#include <QFile>
#include <QTemporaryDir>

#define ZL_NAVIGATION_PAGE ZL_FIXTURES "/../mainwin/sample-page.wvm"

// Page files in a temporary folder, each a copy of the sample page.
class PageFolder
{
public:
    QString page(const QString& name) const
    {
        const QString path = m_dir.filePath(name);
        // Asking twice for a name returns the same file, with its content untouched. The
        // permissions make the copy writable even when the sample is read-only.
        if (!QFile::exists(path)) {
            QFile::copy(QStringLiteral(ZL_NAVIGATION_PAGE), path);
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        return path;
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

inline QStringList links(const QList<CExplore::Entry>& list)
{
    QStringList out;
    for (const CExplore::Entry& e : list)
        out << e->sLink;
    return out;
}
