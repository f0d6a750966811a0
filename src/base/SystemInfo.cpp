#include "SystemInfo.h"

#include <QDir>
#include <QUuid>
#include <pwd.h>
#include <unistd.h>

namespace {

class HostSystemInfo : public SystemInfo
{
public:
    QString userName() override
    {
        QString name = qEnvironmentVariable("USER");
        if (name.isEmpty())
            name = qEnvironmentVariable("LOGNAME");
        // Services and some terminals start without either; the account database still knows.
        if (name.isEmpty()) {
            if (const passwd* pw = getpwuid(getuid()))
                name = QString::fromLocal8Bit(pw->pw_name);
        }
        return name;
    }
    QString newGuid() override
    {
        const QUuid id = QUuid::createUuid();
        if (id.isNull())
            return {};
        return id.toString(QUuid::WithBraces).toUpper();
    }
    int platformId() override { return 2; }
    // This platform is a supported current system. The kernel's own version numbers mean nothing
    // to the callers, which read the version of the supported family, so that one is reported.
    QString osVersion() override { return QStringLiteral("10.0"); }
    QString tempFolder() override { return QDir::tempPath(); }
};

} // namespace

std::unique_ptr<SystemInfo> SystemInfo::createReal()
{
    return std::make_unique<HostSystemInfo>();
}
