/*
 * Answers questions about the user and the system from the environment and Qt, asking afresh at
 * each call and keeping nothing in between.
 */
#include "SystemInfo.h"

#include <QDir>
#include <QSysInfo>
#include <QUuid>

namespace {

class HostSystemInfo : public SystemInfo
{
public:
    QString userName() override
    {
        QString name = qEnvironmentVariable("USER");
        if (name.isEmpty())
            name = qEnvironmentVariable("LOGNAME");
        return name;
    }
    QString newGuid() override
    {
        const QUuid id = QUuid::createUuid();
        // A null id would otherwise print as a braced string of zeros; callers get an empty string
        // instead.
        if (id.isNull())
            return {};
        return id.toString(QUuid::WithBraces).toUpper();
    }
    int platformId() override { return 2; }
    QString osVersion() override { return QSysInfo::kernelVersion(); }
    QString tempFolder() override { return QDir::tempPath(); }
};

} // namespace

std::unique_ptr<SystemInfo> SystemInfo::createReal()
{
    return std::make_unique<HostSystemInfo>();
}
