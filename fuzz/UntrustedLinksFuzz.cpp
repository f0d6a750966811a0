// Any text may stand in a link of a page that is not trusted. Each input is followed as an open link
// and as a run link, on a page from the web and on a local page reached from one, the way the
// window follows it: decide, then hand on, with every question answered No. Nothing may reach the
// shell without a question but an http or https address with a host or a mailto address; whatever
// loads in the program is a map page (a regular file here, or an http or https address named with
// the page extension and without query or fragment); a question holds no character that could hide
// part of what it shows.
//
// An input beginning with byte 1 names an entry of a prepared folder ("/<folder>/" + the rest),
// byte 2 the same as a file URL, so the fuzzer meets real pages, folders, pipes and programs.
#include "platform/LocalFs.h"
#include "platform/MsgBox.h"
#include "platform/Shell.h"
#include "platform/UntrustedLinks.h"
#include "platform/ZlError.h"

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

bool webWithHost(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool hidden(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    return k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
           k == QChar::Separator_Paragraph;
}

// Every box answers No and is checked for hidden characters.
class NoBox : public MsgBox
{
public:
    int asked = 0;
    Answer show(const Request& r) override
    {
        ++asked;
        for (const char32_t c : QStringView(r.text).toUcs4())
            if (hidden(c) && c != '\r' && c != '\n')
                std::abort();
        return Answer::No;
    }
};

// Only web and mail addresses may arrive here, since every question was answered No.
class CheckingShell : public Shell
{
public:
    bool openUrl(const QUrl& url) override
    {
        if (!webWithHost(url) && url.scheme().toLower() != QLatin1String("mailto"))
            std::abort();
        return true;
    }
    bool run(const QString&, const QStringList&, const QString&) override { std::abort(); }
    bool explore(const QString&) override { std::abort(); }
};

void follow(const QString& target, bool run, const QString& page)
{
    using Action = UntrustedLinks::Decision::Action;
    const UntrustedLinks::Decision d = UntrustedLinks::decide({target, !run, run}, page, false);
    if (d.action == Action::LoadFolder)
        std::abort(); // no folder map is ever made for such a page
    if (d.action == Action::LoadPage) {
        const QUrl url(d.target, QUrl::StrictMode);
        if (webWithHost(url)) {
            if (!pageName(url.path()) || d.target.contains(QLatin1Char('?')) ||
                d.target.contains(QLatin1Char('#')))
                std::abort();
        } else if (!d.target.startsWith(QLatin1Char('/')) || !pageName(d.target) || !regularFile(d.target)) {
            std::abort();
        }
        if (d.ask)
            std::abort();
    }
    if (run && d.action != Action::LoadPage && d.action != Action::Nothing && !d.ask)
        std::abort(); // a run link always asks
    if (d.ask)
        for (const char32_t c : QStringView(UntrustedLinks::visibleControls(d.target)).toUcs4())
            if (hidden(c))
                std::abort();
    NoBox box;
    CheckingShell shell;
    const ScopedService<MsgBox> boxes(box);
    const ScopedService<Shell> shells(shell);
    try {
        UntrustedLinks::handOn(d, nullptr);
    } catch (const ZlError&) {
        std::abort(); // nothing is started after a No
    }
    if (d.ask != (box.asked == 1) && d.action != Action::LoadPage && d.action != Action::Nothing)
        std::abort();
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
    d.mkdir(QStringLiteral("mapped"));
    touch(d.filePath(QStringLiteral("mapped/zenLattice.wvm")));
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
    const QString pages[] = {QStringLiteral("http://pages.example.org/maps/links.wvm"),
                             g_folder + QStringLiteral("/a.wvm")};
    for (const QString& page : pages)
        for (const bool run : {false, true})
            follow(address, run, page);
    return 0;
}
