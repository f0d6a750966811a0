#include "ComponentCheck.h"

#include "platform/IETOOLS.h"
#include "platform/XmlDocument.h"

namespace {
const QString CRLF = QStringLiteral("\r\n");
}

ComponentProbes ComponentProbes::real()
{
    ComponentProbes p;
    p.shellMajorVersion = IETOOLS::GetShellVersion().dwMajorVersion;
    XmlDocument doc; // the parser is part of the program; making a document proves it links
    p.xmlDomAvailable = true;
    p.fileSystemAvailable = true;
    return p;
}

QString ComponentCheck::missingComponents(const ComponentProbes& probes)
{
    QString s;
    if (probes.shellMajorVersion < 4) {
        s += QStringLiteral("Microsoft Internet Explorer is too old.") + CRLF +
             QStringLiteral("Recommendations: Install IE 6 or newer.") + CRLF +
             QStringLiteral("Minimum version IE 4.01 SP1") + CRLF + CRLF;
    }
    if (!probes.xmlDomAvailable) {
        s += QStringLiteral("Microsoft XML, version 2.0 or 3.0") + CRLF +
             QStringLiteral("Recommendations: Install IE 5.x") + CRLF +
             QStringLiteral("If you are using IE 4.x then you can also download MSXML parser from:") + CRLF +
             QStringLiteral("https://pugixml.org/") + CRLF + CRLF;
    }
    if (!probes.fileSystemAvailable) {
        s += QStringLiteral("Microsoft Scripting Runtime") + CRLF +
             QStringLiteral("Recommendations: Install IE 6 or newer") + CRLF;
    }
    return s;
}

QString ComponentCheck::message(const QString& missing)
{
    return QStringLiteral("Some components are missing: ") + CRLF + CRLF + missing + CRLF +
           QStringLiteral("Unfortuanately we can not continue");
}
