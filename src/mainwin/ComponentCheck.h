#pragma once

#include <QString>

// The start-up check of the components the program relies on. On this platform they are linked
// in, so the real probes always succeed; the composer is kept for the message and is tested with
// injected results.
struct ComponentProbes
{
    unsigned shellMajorVersion = 0; // 0: the version query failed
    bool xmlDomAvailable = false;
    bool fileSystemAvailable = false;

    static ComponentProbes real();
};

namespace ComponentCheck {
// The text of the missing components, in the order shell library, XML parser, file system;
// empty when nothing is missing.
QString missingComponents(const ComponentProbes& probes);
// The whole message box text for a non-empty list.
QString message(const QString& missing);
} // namespace ComponentCheck
