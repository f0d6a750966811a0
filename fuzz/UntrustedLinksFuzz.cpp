// Any text may stand in a link of a page that is not trusted. What opens without a question must be
// loaded in the program as a page (a regular file here, or an http or https address, named with the
// page extension and without query or fragment) or opened in the browser or mail program (a parsed
// http or https address with a host, or a mailto address); the target acted on is the text given,
// or for a local page the path of exactly the file that was found. A question shows the text as
// given, and holds no character that could hide part of it.
//
// An input beginning with byte 1 names an entry of a prepared folder ("/<folder>/" + the rest),
// byte 2 the same as a file URL, so the fuzzer meets real pages, folders, pipes and programs.
#include "platform/LocalFs.h"
#include "platform/UntrustedLinks.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString g_folder;

void touch(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        std::abort();
}

void removeFolder()
{
    if (!g_folder.isEmpty())
        QDir(g_folder).removeRecursively();
}

bool regularFile(const QString& path)
{
    struct stat st
    {
    };
    return ::stat(LocalFs::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool pageName(const QString& s)
{
    return s.endsWith(QLatin1String(".wvm"), Qt::CaseInsensitive);
}

bool webWithHost(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/zl-links-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        std::abort();
    g_folder = QString::fromLocal8Bit(pattern);
    std::atexit(removeFolder);
    const QDir d(g_folder);
    for (const char* name : {"a.wvm", "b.WVM", "evil.jar", "tool.sh", "notes.txt", "evil.jar x.WVM"})
        touch(d.filePath(QLatin1String(name)));
    d.mkdir(QStringLiteral("dir.wvm"));
    d.mkdir(QStringLiteral("dir2.WVM"));
    if (::mkfifo(QFile::encodeName(d.filePath(QStringLiteral("pipe.wvm"))).constData(), 0600) != 0)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString address;
    if (size > 0 && (data[0] == 1 || data[0] == 2)) {
        address =
            (data[0] == 2 ? QStringLiteral("file://") : QString()) + g_folder + QLatin1Char('/') +
            QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    } else {
        address = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    using Action = UntrustedLinks::Decision::Action;
    const UntrustedLinks::Decision d = UntrustedLinks::decide(address);
    if (UntrustedLinks::opensWithoutAsking(address) != (d.action != Action::Ask))
        std::abort();
    switch (d.action) {
    case Action::Ask:
        if (d.target != address)
            std::abort();
        break;
    case Action::LoadPage:
        if (d.target == address && webWithHost(address)) {
            if (!pageName(QUrl(address).path()) || address.contains(QLatin1Char('?')) ||
                address.contains(QLatin1Char('#')))
                std::abort();
        } else if (!d.target.startsWith(QLatin1Char('/')) || !pageName(d.target) || !regularFile(d.target) ||
                   (d.target != LocalFs::nativePath(address) &&
                    d.target != LocalFs::localFile(QUrl(address, QUrl::StrictMode)))) {
            std::abort();
        }
        break;
    case Action::OpenWeb:
        if (d.target != address || !webWithHost(address))
            std::abort();
        break;
    case Action::SendMail:
        if (d.target != address || QUrl(address).scheme().toLower() != QLatin1String("mailto"))
            std::abort();
        break;
    }
    if (d.action != Action::Ask)
        for (const QChar c : address)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                std::abort();
    const QString shown = UntrustedLinks::visibleControls(address);
    for (const char32_t c : QStringView(shown).toUcs4()) {
        const QChar::Category k = QChar::category(c);
        if (k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
            k == QChar::Separator_Paragraph)
            std::abort();
    }
    return 0;
}
