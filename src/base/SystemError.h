#pragma once

#include <QString>

#include <cstring>

// The system's text for an error number, as the user is told it.
inline QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}
