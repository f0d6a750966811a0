#pragma once

#include "Registry.h"

#include <QString>
#include <cstdint>

// The shell library's version and plain text values of the registry.
namespace IETOOLS {

struct DLLVERSIONINFO
{
    std::uint32_t cbSize = 20;
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformID = 0;
};

// The desktop offers everything the shell library of major version 6 did, so that is what is
// reported; the main window refuses versions below 4.
DLLVERSIONINFO GetShellVersion();

// The path without one leading and one trailing backslash.
QString TrimKeySlashes(const QString& sKey);

// The value name "*" (or the empty name) is the key's default value.
QString RegReadString(Registry::RootKey root, const QString& sKey, const QString& sValueName,
                      const QString& sDefault);
bool RegWriteString(Registry::RootKey root, const QString& sKey, const QString& sValueName,
                    const QString& sValue);
// Deletes the named value, or with an empty name the key itself (one without keys below it).
bool RegDeleteKeyOrValue(Registry::RootKey root, const QString& sKey, const QString& sValueName);

} // namespace IETOOLS
