/*
 * Reads, writes and deletes registry values as text, through a Registry object made for each call,
 * and reports a fixed shell version.
 */
#include "IETOOLS.h"

namespace {

QString valueName(const QString& name)
{
    return name == QLatin1String("*") ? QString() : name;
}

} // namespace

namespace IETOOLS {

DLLVERSIONINFO GetShellVersion()
{
    DLLVERSIONINFO v;
    v.dwMajorVersion = 6;
    v.dwMinorVersion = 0;
    v.dwPlatformID = 2;
    return v;
}

QString TrimKeySlashes(const QString& sKey)
{
    QString key = sKey;
    if (key.startsWith(u'\\'))
        key.remove(0, 1);
    // A lone backslash is already gone by now, so it ends as the empty key.
    if (key.endsWith(u'\\'))
        key.chop(1);
    return key;
}

QString RegReadString(Registry::RootKey root, const QString& sKey, const QString& sValueName,
                      const QString& sDefault)
{
    const auto v = Registry().value({root, TrimKeySlashes(sKey)}, valueName(sValueName));
    if (!v)
        return sDefault;
    // A value that exists but reads as empty text gives the default too, so a caller cannot tell
    // it from a missing one.
    const QString text = v->toText();
    return text.isEmpty() ? sDefault : text;
}

bool RegWriteString(Registry::RootKey root, const QString& sKey, const QString& sValueName,
                    const QString& sValue)
{
    Registry::Value v;
    v.text = sValue;
    return Registry().setValue({root, TrimKeySlashes(sKey)}, valueName(sValueName), v);
}

bool RegDeleteKeyOrValue(Registry::RootKey root, const QString& sKey, const QString& sValueName)
{
    Registry reg;
    if (sValueName.isEmpty())
        return reg.deleteKey({root, sKey});
    // Only "*" reaches the default value here, since an empty name has already meant the key
    // itself.
    return reg.deleteValue({root, TrimKeySlashes(sKey)}, valueName(sValueName));
}

} // namespace IETOOLS
