#pragma once

#include <QPixmap>
#include <QString>

// The icon a link object shows for what it points to: the program's own icons for web
// addresses, mail addresses and broken links, the system's icon of an existing file or folder,
// the icon of a file type, or the network icon.
class FileIcons
{
public:
    enum class Kind {
        Link,        // the program's web-link icon
        Email,       // the program's mail icon
        BrokenLink,  // the program's broken-link icon, also for targets that cannot be found
        FilePath,    // the system's icon of the existing file or folder named by subject
        FileType,    // the icon of the type of the file named by subject, without touching it
        NetworkPath, // the network icon
        Computer,    // the computer icon, for shell folders ("::{...}") such as This PC
    };
    struct Choice
    {
        Kind kind = Kind::BrokenLink;
        QString subject;
    };

    // Icons are drawn at 32 x 32 screen pixels.
    static constexpr int kIconSize = 32;

    static Choice choose(const QString& strEXEName, bool bBrokenLink, bool bIsFolder, bool bIsWeb);
    // The picture of a choice; null when the system has none.
    static QPixmap pixmap(const Choice& choice);
    // The picture for an address: its choice, or the broken-link icon when that has no picture.
    static QPixmap iconFor(const QString& strEXEName, bool bBrokenLink, bool bIsFolder, bool bIsWeb);

private:
    static QPixmap lookUp(const Choice& choice);
};
