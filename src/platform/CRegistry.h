#pragma once

#include "Registry.h"

#include <QString>

// Per-user settings of the program: one text value per key, in a section named after the
// logged-on user.
class CRegistry
{
public:
    CRegistry() = default;
    explicit CRegistry(const QString& registryFile) : m_registry(registryFile) {}

    // The empty text when the key is missing.
    QString getValue(const QString& sKey);
    void setValue(const QString& sKey, const QString& sNewValue);
    // Throws ZlError when the system gives no user name.
    QString getUserName();

private:
    Registry::Key section();
    Registry m_registry;
};
