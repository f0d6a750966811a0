#pragma once

#include "Service.h"
#include <QString>
#include <memory>

// Facts about the running system: user, identifiers, platform and version, temporary folder.
class SystemInfo
{
public:
    virtual ~SystemInfo() = default;
    // The logged-on user's name; empty when the system gives none.
    virtual QString userName() = 0;
    // A new identifier as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in upper case; empty on failure.
    virtual QString newGuid() = 0;
    // 2 names the family of systems the program supports fully (wheel scrolling and the like).
    virtual int platformId() = 0;
    // The operating system's version text, as the version gate reads it: a supported current
    // system begins with "10.".
    virtual QString osVersion() = 0;
    virtual QString tempFolder() = 0;

    static SystemInfo& get() { return Service<SystemInfo>::get(); }
    static std::unique_ptr<SystemInfo> createReal();
};
