/*
 * Writes and removes two files under m_dataHome: a MIME package that ties the file extension to a
 * type, and a desktop entry that names the program as handler of that type and of the address
 * scheme. The file names, the type and the scheme all derive from desktopId(), so remove() finds
 * what install() wrote when given the same key name. The static functions only build text and
 * touch no file. install() checks the names, writes the package and then the entry, and ends with
 * refresh(), as remove() does.
 */
#include "DesktopIntegration.h"

#include "commands/Shell.h"
#include "files/SafeFileWrite.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

bool writeFile(const QString& path, const QString& text)
{
    // The folders are made first, since a new data folder may have neither of them.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return SafeFileWrite::replaceFile(path, text.toUtf8());
}

// A value of the string type in a desktop entry.
QString entryValue(const QString& text)
{
    // An entry is read line by line, so a real line break inside a description would end its value
    // and start another key. Escaping keeps the value on one line.
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unquoted(const QString& path)
{
    const QString p = path.trimmed();
    // Takes off one pair of quotes. The size test keeps a lone quote from counting as both the
    // opening and the closing one.
    if (p.size() >= 2 && p.startsWith(u'"') && p.endsWith(u'"'))
        return p.mid(1, p.size() - 2);
    return p;
}

QString extensionOf(const QString& dotFileExtension)
{
    // Only one leading dot is dropped: ".WVM" gives "wvm", while "tar.gz" fails the pattern and
    // gives an empty string, which mimeType() treats as unusable.
    QString ext = dotFileExtension.startsWith(u'.') ? dotFileExtension.mid(1) : dotFileExtension;
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_+-]+$"));
    return valid.match(ext).hasMatch() ? ext.toLower() : QString();
}

} // namespace

DesktopIntegration::DesktopIntegration() : DesktopIntegration(defaultDataHome()) {}

DesktopIntegration::DesktopIntegration(const QString& dataHome) : m_dataHome(dataHome) {}

QString DesktopIntegration::defaultDataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString DesktopIntegration::desktopId(const QString& appKeyName)
{
    // "My App 2" becomes "myapp2". Names that differ only in case or in dropped characters share
    // one id and so the same two files; a name with no usable character gives an empty id, which
    // callers must test for.
    QString id;
    for (const QChar c : appKeyName.toLower())
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.')
            id += c;
    // A leading dot would hide the file; dots alone name no file.
    while (id.startsWith(u'.'))
        id.remove(0, 1);
    return id;
}

QString DesktopIntegration::scheme(const QString& appKeyName)
{
    // A URI scheme must begin with a letter and may not contain "_", so "3d_map" becomes "dmap".
    // An id without letters gives an empty scheme, and desktopEntry() then leaves the scheme
    // handler out.
    QString s;
    for (const QChar c : desktopId(appKeyName))
        if (c != u'_' && (!s.isEmpty() || (c >= u'a' && c <= u'z')))
            s += c;
    return s;
}

QString DesktopIntegration::mimeType(const QString& appKeyName, const QString& dotFileExtension)
{
    // "My App" with ".wvm" gives "application/x-myapp-wvm". The package and the entry must name
    // the same type, so both take it from here.
    const QString id = desktopId(appKeyName), ext = extensionOf(dotFileExtension);
    if (id.isEmpty() || ext.isEmpty())
        return {};
    return QStringLiteral("application/x-%1-%2").arg(id, ext);
}

QString DesktopIntegration::desktopEntryPath(const QString& appKeyName) const
{
    return m_dataHome + QStringLiteral("/applications/") + desktopId(appKeyName) + QStringLiteral(".desktop");
}

QString DesktopIntegration::mimePackagePath(const QString& appKeyName) const
{
    return m_dataHome + QStringLiteral("/mime/packages/") + desktopId(appKeyName) + QStringLiteral(".xml");
}

QString DesktopIntegration::execArgument(const QString& argument)
{
    // One of these characters anywhere puts the whole argument in quotes. An empty argument is
    // quoted too, or it would vanish from the line.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    QString arg;
    for (const QChar c : argument) {
        // Inside the quotes these four take a backslash: a$b becomes "a\$b". Each is also in the
        // reserved list, so none is met without quotes.
        if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            arg += u'\\';
        arg += c;
        // A lone "%" would start a field code.
        if (c == u'%')
            arg += u'%';
    }
    return quote ? u'"' + arg + u'"' : arg;
}

QString DesktopIntegration::desktopEntry(const Association& a)
{
    const QString mime = mimeType(a.appKeyName, a.dotFileExtension);
    const QString schemeName = scheme(a.appKeyName);
    QString mimeTypes = mime + u';';
    if (!schemeName.isEmpty())
        mimeTypes += QStringLiteral("x-scheme-handler/") + schemeName + u';';
    // %u hands over one file or address as one argument, blanks and all.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.5\n");
    text += QStringLiteral("Name=") + entryValue(a.appKeyName) + u'\n';
    if (!a.description.isEmpty())
        text += QStringLiteral("Comment=") + entryValue(a.description) + u'\n';
    // Two layers of escaping, undone by the reader in reverse: execArgument() quotes the path,
    // then entryValue() doubles the backslashes, so a$b ends up as "a\\$b" in the file. The field
    // code is added after execArgument(), which would double its percent sign.
    text += QStringLiteral("Exec=") + entryValue(execArgument(unquoted(a.exePath)) + QStringLiteral(" %u")) +
            u'\n';
    if (!a.iconPath.isEmpty())
        text += QStringLiteral("Icon=") + entryValue(a.iconPath) + u'\n';
    text += QStringLiteral("MimeType=") + mimeTypes + u'\n';
    // NoDisplay keeps the entry out of the menus while it still serves as a handler.
    text += QStringLiteral("Terminal=false\n"
                           "NoDisplay=true\n");
    return text;
}

QString DesktopIntegration::mimePackage(const Association& a)
{
    const QString ext = extensionOf(a.dotFileExtension);
    QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    text += QStringLiteral("  <mime-type type=\"%1\">\n").arg(mimeType(a.appKeyName, a.dotFileExtension));
    if (!a.description.isEmpty())
        text += QStringLiteral("    <comment>%1</comment>\n").arg(a.description.toHtmlEscaped());
    text += QStringLiteral("    <sub-class-of type=\"application/xml\"/>\n");
    text += QStringLiteral("    <glob pattern=\"*.%1\"/>\n").arg(ext);
    text += QStringLiteral("  </mime-type>\n"
                           "</mime-info>\n");
    return text;
}

bool DesktopIntegration::install(const Association& a)
{
    // Tested before anything is written, because an empty id would still give a path, ending in
    // "/.desktop".
    if (mimeType(a.appKeyName, a.dotFileExtension).isEmpty() || unquoted(a.exePath).isEmpty())
        return false;
    // If the package cannot be written the entry is not tried. The refresh runs in either case,
    // since the package may be on disk even when the entry failed.
    const bool ok = writeFile(mimePackagePath(a.appKeyName), mimePackage(a)) &&
                    writeFile(desktopEntryPath(a.appKeyName), desktopEntry(a));
    refresh();
    return ok;
}

bool DesktopIntegration::remove(const QString& appKeyName)
{
    if (desktopId(appKeyName).isEmpty())
        return false;
    bool ok = true;
    // A file that is already gone counts as removed, and a failure on the first does not keep the
    // second from being tried.
    for (const QString& path : {desktopEntryPath(appKeyName), mimePackagePath(appKeyName)})
        if (QFile::exists(path) && !QFile::remove(path))
            ok = false;
    refresh();
    return ok;
}

// The outcome of the two runs is not looked at, so it does not change what install() and remove()
// return.
void DesktopIntegration::refresh() const
{
    // Without these the desktop keeps its old picture until something else refreshes it.
    Shell::get().run(QStringLiteral("update-mime-database"), {m_dataHome + QStringLiteral("/mime")}, {});
    Shell::get().run(QStringLiteral("update-desktop-database"),
                     {m_dataHome + QStringLiteral("/applications")}, {});
}
