#pragma once

#include <QString>

// Makes the program the desktop's handler of its documents and of its address scheme: a
// freedesktop desktop entry in <data>/applications and a MIME type with the file extension's
// glob in <data>/mime/packages, where <data> is the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share). The desktop's databases are refreshed after every change.
class DesktopIntegration
{
public:
    struct Association
    {
        QString appKeyName;  // the program identifier; also the address scheme
        QString description; // of the documents
        QString exePath;     // may come in double quotes
        QString dotFileExtension;
        QString iconPath; // may be empty
    };

    DesktopIntegration();
    explicit DesktopIntegration(const QString& dataHome);
    static QString defaultDataHome();

    // The file name part of the identifier: lower case, letters, digits, "-", "_" and "." only.
    static QString desktopId(const QString& appKeyName);
    static QString scheme(const QString& appKeyName);
    static QString mimeType(const QString& appKeyName, const QString& dotFileExtension);

    QString desktopEntryPath(const QString& appKeyName) const;
    QString mimePackagePath(const QString& appKeyName) const;

    // False when the identifier or extension is unusable or a file cannot be written.
    bool install(const Association& association);
    // Removes both files; true when nothing of them is left.
    bool remove(const QString& appKeyName);

    static QString desktopEntry(const Association& association);
    static QString mimePackage(const Association& association);
    // One argument of an Exec line, quoted and escaped as desktop entries require.
    static QString execArgument(const QString& argument);

private:
    void refresh() const;
    QString m_dataHome;
};
