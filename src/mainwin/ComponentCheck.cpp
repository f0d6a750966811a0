/*
 * Composes the start-up message about missing components from a set of probe results. The probes
 * are plain values, so missingComponents works on them without querying the system itself; its
 * text, when not empty, is meant to be wrapped by message.
 */
#include "ComponentCheck.h"

#include "base/ProgramTexts.h"
#include "platform/IETOOLS.h"
#include "xml/XmlDocument.h"

namespace {
using ProgramTexts::kCrLf;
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
    // A failed version query leaves 0, which counts as too old just like 3; from 4 on nothing is
    // added.
    if (probes.shellMajorVersion < 4) {
        s += QStringLiteral("Microsoft Internet Explorer is too old.") + kCrLf +
             QStringLiteral("Recommendations: Install IE 6 or newer.") + kCrLf +
             QStringLiteral("Minimum version IE 4.01 SP1") + kCrLf + kCrLf;
    }
    if (!probes.xmlDomAvailable) {
        s += QStringLiteral("Microsoft XML, version 2.0 or 3.0") + kCrLf +
             QStringLiteral("Recommendations: Install IE 5.x") + kCrLf +
             QStringLiteral("If you are using IE 4.x then you can also download MSXML parser from:") + kCrLf +
             QStringLiteral("https://pugixml.org/") + kCrLf + kCrLf;
    }
    if (!probes.fileSystemAvailable) {
        s += QStringLiteral("Microsoft Scripting Runtime") + kCrLf +
             QStringLiteral("Recommendations: Install IE 6 or newer") + kCrLf;
    }
    return s;
}

QString ComponentCheck::message(const QString& missing)
{
    // The list is inserted as it is, without a check for emptiness, so the caller decides first
    // whether there is anything to report.
    return QStringLiteral("Some components are missing: ") + kCrLf + kCrLf + missing + kCrLf +
           QStringLiteral("Unfortuanately we can not continue");
}
