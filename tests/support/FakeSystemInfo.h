#pragma once

#include "base/SystemInfo.h"

// Scripted facts about the system. Apart from the other doubles, so that a test of a layer below
// the desktop can install one of its own without reaching the desktop's services.
class FakeSystemInfo : public SystemInfo
{
public:
    QString user = QStringLiteral("tester");
    QString version = QStringLiteral("10.0.19045");
    int platform = 2;
    bool guidFails = false;

    QString userName() override { return user; }
    QString newGuid() override;
    int platformId() override { return platform; }
    QString osVersion() override { return version; }
    QString tempFolder() override;
    void reset();
};
