/*
 * Each folder comes from ZENLATTICE_HOME or, when that is unset or empty, from Qt's standard
 * location, and passes through ensured() before it is returned.
 */
#include "AppPaths.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString ensured(const QString& folder)
{
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

} // namespace

QString AppPaths::settingsFolder()
{
    const QString home = qEnvironmentVariable("ZENLATTICE_HOME");
    if (!home.isEmpty())
        return ensured(home);
    return ensured(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                   QStringLiteral("/zenLattice"));
}

QString AppPaths::dataFolder()
{
    const QString home = qEnvironmentVariable("ZENLATTICE_HOME");
    // With ZENLATTICE_HOME=/x this gives /x/data, a folder inside the settings folder /x.
    if (!home.isEmpty())
        return ensured(home + QStringLiteral("/data"));
    return ensured(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                   QStringLiteral("/zenLattice"));
}
