#include "FileIcons.h"

#include "commands/RunCommand.h"
#include "files/AddressForms.h"
#include "files/LocalFs.h"
#include "platform/CPath.h"

#include <QFileIconProvider>
#include <QIcon>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmapCache>

// Outside any namespace: the resource initialiser is a global function.
static void initFileIconResources()
{
    // The icons are compiled into this static library; its users need not know.
    static const bool done = [] {
        Q_INIT_RESOURCE(FileIcons);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

FileIcons::Choice pathIcon(const QString& address)
{
    // Asked through the name's own bytes: Qt would look for its UTF-8 spelling.
    const QString path = LocalFs::nativePath(address);
    if (path.isEmpty() || (!LocalFs::fileExists(path) && !LocalFs::folderExists(path)))
        return {FileIcons::Kind::BrokenLink, {}};
    return {FileIcons::Kind::FilePath, path};
}

// A dot as the fourth or fifth character from the end: an extension of three or four letters
// (".js", ".txt", ".html").
bool hasExtension(const QString& trimmed)
{
    const qsizetype n = trimmed.size();
    return (n >= 4 && trimmed.at(n - 4) == QLatin1Char('.')) ||
           (n >= 5 && trimmed.at(n - 5) == QLatin1Char('.'));
}

QPixmap own(const char* name)
{
    initFileIconResources();
    return QPixmap(QStringLiteral(":/icons/") + QLatin1String(name));
}

QPixmap sized(const QIcon& icon)
{
    if (icon.isNull())
        return {};
    const int n = FileIcons::kIconSize;
    QPixmap p = icon.pixmap(n, n);
    if (p.isNull() || p.size() == QSize(n, n))
        return p;
    // Some icons come only smaller: scale them up and centre them on a clear square.
    QPixmap square(n, n);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    const QPixmap scaled = p.scaled(n, n, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawPixmap((n - scaled.width()) / 2, (n - scaled.height()) / 2, scaled);
    return square;
}

} // namespace

FileIcons::Choice FileIcons::choose(const QString& strEXEName, bool bBrokenLink, bool bIsFolder, bool bIsWeb)
{
    if (bBrokenLink)
        return {Kind::BrokenLink, {}};
    // Mail addresses come first: they pass the web-address test too.
    if (AddressForms::isMailAddress(strEXEName))
        return {Kind::Email, {}};
    if (CPath::IsUrl(strEXEName))
        return {Kind::Link, {}};
    if (strEXEName.startsWith(QLatin1String("::{")))
        return {Kind::Computer, {}};
    if (strEXEName.size() <= 5)
        return pathIcon(strEXEName);
    const QString trimmed = strEXEName.trimmed();
    if (hasExtension(trimmed)) {
        if (bIsFolder)
            return pathIcon(strEXEName);
        if (bIsWeb)
            return {Kind::FileType, trimmed};
        return pathIcon(strEXEName);
    }
    if (CPath::IsPathNetPath(strEXEName))
        return {Kind::NetworkPath, {}};
    // A program with arguments shows its program's type, read as a start reads the command.
    if (CPath::IsExecutableCode(strEXEName)) {
        const QString program = RunCommand::programOf(strEXEName);
        if (!program.isEmpty() && program != trimmed)
            return {Kind::FileType, program};
    }
    return pathIcon(strEXEName);
}

QPixmap FileIcons::pixmap(const Choice& choice)
{
    // Pages repaint often and show the same few icons many times: look each one up once.
    const QString key = QStringLiteral("zlFileIcon:%1:%2").arg(int(choice.kind)).arg(choice.subject);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    cached = lookUp(choice);
    if (!cached.isNull())
        QPixmapCache::insert(key, cached);
    return cached;
}

QPixmap FileIcons::lookUp(const Choice& choice)
{
    QFileIconProvider provider;
    switch (choice.kind) {
    case Kind::Link:
        return own("Link.png");
    case Kind::Email:
        return own("email.png");
    case Kind::BrokenLink:
        return own("BrokenLink.png");
    case Kind::FilePath: {
        // A name Qt cannot spell is still shown by its kind: a folder, or a file by its extension.
        const QFileInfo fi(choice.subject);
        if (!fi.exists() && LocalFs::folderExists(choice.subject))
            return sized(provider.icon(QAbstractFileIconProvider::Folder));
        return sized(provider.icon(fi));
    }
    case Kind::FileType: {
        // By the name alone: the file need not exist.
        QString name = choice.subject;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
        QIcon icon = QIcon::fromTheme(type.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(type.genericIconName());
        if (icon.isNull())
            icon = provider.icon(QAbstractFileIconProvider::File);
        return sized(icon);
    }
    case Kind::NetworkPath:
        return sized(provider.icon(QAbstractFileIconProvider::Network));
    case Kind::Computer:
        return sized(provider.icon(QAbstractFileIconProvider::Computer));
    }
    return {};
}

QPixmap FileIcons::iconFor(const QString& strEXEName, bool bBrokenLink, bool bIsFolder, bool bIsWeb)
{
    const QPixmap picture = pixmap(choose(strEXEName, bBrokenLink, bIsFolder, bIsWeb));
    return picture.isNull() ? own("BrokenLink.png") : picture;
}
