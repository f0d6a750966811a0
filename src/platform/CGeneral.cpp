/*
 * Keeps a document type's association in two places: classes-root values in the registry member
 * and an entry made by DesktopIntegration under the data folder. Writing runs from
 * AssociateFileExtension through SetClassesRootValue to SetValueEx, which turns the value into a
 * Registry::Value; the desktop install follows the registry writes, and its result is kept in
 * m_desktopWritten. RemoveFileAssociation takes both away again and clears that flag.
 */
#include "CGeneral.h"

#include "DesktopIntegration.h"

namespace {

constexpr long kErrorAccessDenied = 5;
constexpr long kErrorInvalidParameter = 87;

} // namespace

CGeneral::CGeneral() : m_dataHome(DesktopIntegration::defaultDataHome()) {}

CGeneral::CGeneral(const QString& registryFile, const QString& dataHome)
    : m_registry(registryFile), m_dataHome(dataHome)
{
}

long CGeneral::SetValueEx(const Registry::Key& hKey, const QString& sValueName, long lType,
                          const QVariant& vValue)
{
    Registry::Value v;
    if (lType == 1) {
        v.text = vValue.toString();
    } else if (lType == 4) {
        bool ok = false;
        const qlonglong n = vValue.toLongLong(&ok);
        // Both readings of 32 bits are accepted, signed from -2147483648 and unsigned up to
        // 4294967295; text that is no number fails through ok.
        if (!ok || n < -2147483648LL || n > 4294967295LL)
            return kErrorInvalidParameter;
        v.type = Registry::Type::Number;
        // The bits are kept, not the sign: 4294967295 and -1 are both stored as -1.
        v.number = qint32(quint32(n));
    } else {
        // An unsupported type counts as success, though nothing reaches the registry.
        return 0;
    }
    return m_registry.setValue(hKey, sValueName, v) ? 0 : kErrorAccessDenied;
}

void CGeneral::SetClassesRootValue(const QString& sKeyName, const QString& sValueName, const QString& sValue)
{
    SetValueEx({Registry::RootKey::ClassesRoot, sKeyName}, sValueName, 1, sValue);
}

QString CGeneral::QueryValue(const QString& sKeyName, const QString& sValueName)
{
    // A missing value and one that holds empty text both come back as empty text.
    const auto v = m_registry.value({Registry::RootKey::ClassesRoot, sKeyName}, sValueName);
    return v ? v->toText() : QString();
}

void CGeneral::AssociateFileExtension(const QString& sAppKeyName, const QString& sDocDescription,
                                      const QString& sExePath, const QString& sDotFileExtension,
                                      const QString& sNewDoc, const QString& sIconPath)
{
    SetClassesRootValue(sAppKeyName, {}, sDocDescription);
    // The presence of this value, not its data, marks a key as the handler of an address scheme,
    // so empty text is enough.
    SetClassesRootValue(sAppKeyName, QStringLiteral("URL Protocol"), {});
    // The extension holds only the name of the application key; the command and icon are found
    // under that key.
    SetClassesRootValue(sDotFileExtension, {}, sAppKeyName);
    if (!sNewDoc.isEmpty()) {
        const QString shellNew = sDotFileExtension + QStringLiteral("\\ShellNew");
        SetClassesRootValue(shellNew, {}, {});
        SetClassesRootValue(shellNew, QStringLiteral("FileName"), sNewDoc);
    }
    // The file name is one argument, blanks and all.
    SetClassesRootValue(sAppKeyName + QStringLiteral("\\shell\\open\\command"), {},
                        sExePath + QStringLiteral(" \"%1\""));
    if (!sIconPath.isEmpty())
        SetClassesRootValue(sAppKeyName + QStringLiteral("\\DefaultIcon"), {}, sIconPath);

    m_desktopWritten = DesktopIntegration(m_dataHome)
                           .install({sAppKeyName, sDocDescription, sExePath, sDotFileExtension, sIconPath});
}

void CGeneral::RemoveFileAssociation(const QString& sAppKeyName, const QString& sDotFileExtension)
{
    // Keys go from the bottom up: a key with keys below it stays.
    for (const QString& key :
         {sAppKeyName + QStringLiteral("\\shell\\open\\command"),
          sAppKeyName + QStringLiteral("\\shell\\open"), sAppKeyName + QStringLiteral("\\shell"),
          sAppKeyName + QStringLiteral("\\DefaultIcon"), sAppKeyName,
          sDotFileExtension + QStringLiteral("\\ShellNew"), sDotFileExtension})
        m_registry.deleteKey({Registry::RootKey::ClassesRoot, key});
    // The desktop entry is found by the application key name alone, so it must be the name given
    // when associating.
    DesktopIntegration(m_dataHome).remove(sAppKeyName);
    m_desktopWritten = false;
}
