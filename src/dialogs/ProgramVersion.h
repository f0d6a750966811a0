#pragma once

#include <QString>

// The program's own version, as the about box and the update check show it. Kept equal to the
// project version of the top CMakeLists.txt.
namespace ProgramVersion {
constexpr int Major = 1;
constexpr int Minor = 0;
constexpr int Revision = 0;

// Major.Minor.Revision, each a plain decimal number.
inline QString text()
{
    return QString::number(Major) + QLatin1Char('.') + QString::number(Minor) + QLatin1Char('.') +
           QString::number(Revision);
}
} // namespace ProgramVersion
