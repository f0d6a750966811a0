/*
 * Keeps text settings in one registry section per user, and since reads and writes both go through
 * section(), a missing user name makes either of them throw.
 */
#include "CRegistry.h"

#include "base/SystemInfo.h"
#include "base/ZlError.h"

QString CRegistry::getUserName()
{
    const QString user = SystemInfo::get().userName();
    if (user.isEmpty())
        throw ZlError(5, QStringLiteral("Invalid procedure call or argument"));
    return user;
}

Registry::Key CRegistry::section()
{
    // A backslash in the name would open a key below the section.
    QString user = getUserName();
    // "DOM\ann" becomes "DOM_ann", the same section that a user really named "DOM_ann" gets.
    user.replace(u'\\', u'_');
    return {Registry::RootKey::CurrentUser, QStringLiteral("Software\\zenLattice\\Settings\\") + user};
}

QString CRegistry::getValue(const QString& sKey)
{
    const auto v = m_registry.value(section(), sKey);
    return v ? v->toText() : QString();
}

void CRegistry::setValue(const QString& sKey, const QString& sNewValue)
{
    Registry::Value v;
    v.text = sNewValue;
    m_registry.setValue(section(), sKey, v);
}
