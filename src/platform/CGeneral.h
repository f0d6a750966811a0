#pragma once

#include "Registry.h"

#include <QString>
#include <QVariant>

// The association of the program's documents: the classes-root keys the program keeps in its
// registry, and the desktop's own association (see DesktopIntegration).
class CGeneral
{
public:
    CGeneral();
    // Another registry and data folder (tests).
    CGeneral(const QString& registryFile, const QString& dataHome);

    // The document extension and the identifier's address scheme open the program; sNewDoc and
    // sIconPath may be empty.
    void AssociateFileExtension(const QString& sAppKeyName, const QString& sDocDescription,
                                const QString& sExePath, const QString& sDotFileExtension,
                                const QString& sNewDoc, const QString& sIconPath);
    // Removes what AssociateFileExtension wrote.
    void RemoveFileAssociation(const QString& sAppKeyName, const QString& sDotFileExtension);

    // lType 1 stores text, 4 a 32-bit number; other types store nothing. 0 on success, else a
    // system error code.
    long SetValueEx(const Registry::Key& hKey, const QString& sValueName, long lType, const QVariant& vValue);
    // A classes-root value as text (numbers in decimal); empty when missing.
    QString QueryValue(const QString& sKeyName, const QString& sValueName);

    bool desktopAssociationWritten() const { return m_desktopWritten; }

private:
    void SetClassesRootValue(const QString& sKeyName, const QString& sValueName, const QString& sValue);

    Registry m_registry;
    QString m_dataHome;
    bool m_desktopWritten = false;
};
