/*
 * Answers with fresh upper-case GUIDs in braces, or a null string while guidFails is set.
 */
#include "FakeSystemInfo.h"

#include <QDir>
#include <QUuid>

QString FakeSystemInfo::newGuid()
{
    if (guidFails)
        return {};
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString FakeSystemInfo::tempFolder()
{
    return QDir::tempPath();
}

// Repeats the header's initial values, so keep both in step.
void FakeSystemInfo::reset()
{
    user = QStringLiteral("tester");
    version = QStringLiteral("10.0.19045");
    platform = 2;
    guidFails = false;
}
