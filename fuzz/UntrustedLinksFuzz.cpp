// Any text may stand in a link of a page that is not trusted. Each input is followed as an open link
// and as a run link, on a page from the web and on a local page reached from one, the way the
// window follows it: decide, then hand on, once with every question answered No and once with Yes.
// After No nothing may reach the shell but an http or https address with a host or a mailto
// address; whatever loads in the program is a map page (a regular file here, or an http or https
// address named with the page extension and without query or fragment); a question holds no
// character that could hide part of what it shows. After Yes what is started or handed on is
// exactly what the question's text names: the program by its full path (the file it leads to, where
// another, said below it) and each argument, the address or the folder shown. Whatever the answer, a
// mail carries only the allowed fields, no fragment and no delimiter raw among its recipients, and
// an address that names a scheme reaches the shell with that scheme. The link's anchor in an
// exported SVG is there exactly when the decision opens without a question or an error at an
// address off this computer, and then it is the absolute address judged (a map page's export name),
// the one handed on.
//
// An input beginning with byte 1 names an entry of a prepared folder ("/<folder>/" + the rest),
// byte 2 the same as a file URL, so the fuzzer meets real pages, folders, pipes and programs. The
// prepared folder is the working folder, and the search path holds relative entries and a folder
// of programs ("java", "tool"), so a bare name that found the working folder's files would show.
#include "base/ZlError.h"
#include "commands/Shell.h"
#include "files/AddressForms.h"
#include "files/HandlePath.h"
#include "files/LocalFs.h"
#include "platform/CPath.h"
#include "platform/MsgBox.h"
#include "platform/UntrustedLinks.h"
#include "render/SvgLink.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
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

// Characters that draw nothing or pass for a blank: controls, format characters, separators but
// the plain blank, unassigned code points, the Unicode default-ignorable code points and the blank
// look-alikes among letters and symbols.
bool hidden(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    if (k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
        k == QChar::Separator_Paragraph || k == QChar::Other_NotAssigned || k == QChar::Other_Surrogate ||
        (k == QChar::Separator_Space && c != ' '))
        return true;
    const auto in = [c](char32_t a, char32_t b) { return c >= a && c <= b; };
    return c == 0x034F || in(0x115F, 0x1160) || in(0x17B4, 0x17B5) || in(0x180B, 0x180F) || c == 0x2800 ||
           c == 0x3164 || c == 0xFFA0 || in(0xFE00, 0xFE0F) || in(0xE0000, 0xE0FFF);
}

// A question shows every character as itself or as a mark: none stands for an object that is not
// there, and no character carries more combining marks than a question keeps as they are.
bool showsEveryCharacter(const QString& text)
{
    int marks = 0;
    for (const char32_t c : QStringView(text).toUcs4()) {
        const QChar::Category k = QChar::category(c);
        const bool mark =
            k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
        marks = mark ? marks + 1 : 0;
        if (c == 0xFFFC || marks > UntrustedLinks::kMostCombiningMarks)
            return false;
    }
    return true;
}

const QString kQuestion =
    QStringLiteral("WWW SECURITY WARNING:\r\n\r\nDo you really want to run or open \r\n");

// Every box answers as told and is checked for hidden characters; the first question's target is
// kept as shown.
class AnsweringBox : public MsgBox
{
public:
    explicit AnsweringBox(Answer answer) : m_answer(answer) {}
    int asked = 0, told = 0;
    QString shown;
    Answer show(const Request& r) override
    {
        if (r.text.startsWith(kQuestion)) {
            ++asked;
            for (const char32_t c : QStringView(r.text).toUcs4())
                if (hidden(c) && c != '\r' && c != '\n')
                    std::abort();
            // The target, then the lines below it, if any: the file the program's name leads to.
            const qsizetype reasons = r.text.indexOf(QLatin1String(" ?\r\n"), kQuestion.size());
            const qsizetype end = reasons >= 0 ? reasons : r.text.size() - 2;
            if (reasons < 0 && !r.text.endsWith(QLatin1String(" ?")))
                std::abort();
            if (!showsEveryCharacter(r.text))
                std::abort();
            shown = r.text.mid(kQuestion.size(), end - kQuestion.size());
            return m_answer;
        }
        ++told; // a message: the target could not be opened
        return Answer::Ok;
    }

private:
    Answer m_answer;
};

struct Call
{
    QString kind;
    QUrl url;
    QString program;
    QStringList arguments;
    QString workingFolder;
    // Each argument handed on by its handle: its index and the file the handle holds.
    std::vector<std::pair<qsizetype, struct stat>> byHandle;
};

// Whether an encoded part of a mail carries a control character (C0, DEL, C1) once decoded; a
// body may carry tabs and line breaks.
bool carriesControl(const QString& encoded, bool body = false)
{
    const QString text = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded.toLatin1()));
    return std::any_of(text.begin(), text.end(), [body](QChar c) {
        return c.category() == QChar::Other_Control && !(body && (c == u'\t' || c == u'\r' || c == u'\n'));
    });
}

// Whether the recipients are told apart alike by a mail program that parts them at each raw comma
// and by one that decodes them first and reads quoted names (a backslash in one taking the next
// character as it is): every comma inside a quoted name encoded, every other one raw.
bool recipientsApart(const QByteArray& encoded)
{
    bool quoted = false, escaped = false;
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        char c = encoded.at(i);
        const bool raw = c != '%' || i + 2 >= encoded.size();
        if (!raw) {
            c = QByteArray::fromPercentEncoding(encoded.mid(i, 3)).front();
            i += 2;
        }
        if (c == ',' && raw == quoted)
            return false;
        if (escaped)
            escaped = false;
        else if (quoted && c == '\\')
            escaped = true;
        else if (c == '"')
            quoted = !quoted;
    }
    return true;
}

// A mail handed on: recipients of the characters of an address, commas and escapes alone, without
// an authority, told apart alike by every mail program; only the fields a page may fill in; no fragment;
// no control character anywhere.
bool allowedMail(const QUrl& url)
{
    static const QStringList allowed = {QStringLiteral("to"),   QStringLiteral("cc"),
                                        QStringLiteral("bcc"),  QStringLiteral("subject"),
                                        QStringLiteral("body"), QStringLiteral("in-reply-to")};
    if (url.hasFragment() || !url.authority().isEmpty())
        return false;
    for (const QChar c : url.path(QUrl::FullyEncoded)) {
        const char16_t u = c.unicode();
        const bool alphanumeric = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
        if (!alphanumeric && !QStringView(u"-._~@+,%").contains(c))
            return false;
    }
    if (carriesControl(url.path(QUrl::FullyEncoded)) ||
        !recipientsApart(url.path(QUrl::FullyEncoded).toLatin1()))
        return false;
    if (!url.hasQuery())
        return true;
    for (const QString& item : url.query(QUrl::FullyEncoded).split(QLatin1Char('&')))
        if (!allowed.contains(item.section(QLatin1Char('='), 0, 0)) ||
            carriesControl(item.section(QLatin1Char('='), 1),
                           item.section(QLatin1Char('='), 0, 0) == QLatin1String("body")))
            return false;
    return true;
}

// Records what is handed on. Before any Yes only web and mail addresses may arrive here; an
// address that names a scheme arrives with that scheme.
class RecordingShell : public Shell
{
public:
    RecordingShell(bool yes, const QString& scheme) : m_yes(yes), m_scheme(scheme) {}
    std::vector<Call> calls;
    bool openUrl(const QUrl& url) override
    {
        const bool mail = url.scheme().toLower() == QLatin1String("mailto");
        if (!m_yes && !webWithHost(url) && !mail)
            std::abort();
        if (mail && !allowedMail(url))
            std::abort();
        if (!m_scheme.isEmpty() && url.scheme().toLower() != m_scheme)
            std::abort();
        calls.push_back({QStringLiteral("open"), url, {}, {}, {}, {}});
        return true;
    }
    bool run(const QString& program, const QStringList& arguments, const QString& folder) override
    {
        if (!m_yes)
            std::abort();
        calls.push_back({QStringLiteral("run"), {}, program, arguments, folder, {}});
        return true;
    }
    bool start(const Start& s) override
    {
        if (!m_yes)
            std::abort();
        Call call{QStringLiteral("run"),
                  {},
                  s.program,
                  s.arguments,
                  s.folderHandle >= 0 ? QFile::decodeName(HandlePath::nameOf(s.folderHandle)) : QString(),
                  {}};
        for (qsizetype i = 0; i < s.arguments.size(); ++i) {
            struct stat st
            {
            };
            for (const int fd : s.handedOn)
                if (s.arguments[i] == HandlePath::argument(fd) && ::fstat(fd, &st) == 0)
                    call.byHandle.push_back({i, st});
        }
        calls.push_back(call);
        return true;
    }
    bool explore(const QString& folder) override
    {
        if (!m_yes)
            std::abort();
        calls.push_back({QStringLiteral("explore"), {}, folder, {}, {}, {}});
        return true;
    }

private:
    bool m_yes;
    QString m_scheme; // of the link's own text, lower case; empty: it names none
};

// The address a question showed, read as the program reads addresses: as written, a web name
// without scheme as http, a local path as its file.
bool namesAddress(const QUrl& url, const QString& target)
{
    if (url == QUrl(target, QUrl::StrictMode) ||
        (!AddressForms::namesScheme(target) &&
         url == QUrl(QStringLiteral("http://") + target, QUrl::StrictMode)))
        return true;
    const QString local = LocalFs::nativePath(target);
    return !local.isEmpty() && url == LocalFs::fileUrl(local);
}

// After a Yes: what was started or handed on is what the question showed.
void checkHandedOn(const UntrustedLinks::Decision& d, const AnsweringBox& box, const RecordingShell& shell)
{
    using Action = UntrustedLinks::Decision::Action;
    if (box.shown != UntrustedLinks::visibleControls(d.target))
        std::abort();
    for (const Call& call : shell.calls) {
        if (call.kind == QLatin1String("run")) {
            // Only a command: its program by full path, started where no relative name finds a
            // file of the user's, and its parts read back from the question.
            if (d.action != Action::Run || call.program != d.command.program ||
                call.arguments.size() != d.command.arguments.size() ||
                !call.program.startsWith(QLatin1Char('/')) || call.workingFolder != QDir::rootPath())
                std::abort();
            // An argument goes by its handle only as the very file it names from there.
            for (qsizetype i = 0; i < call.arguments.size(); ++i) {
                const auto handed = std::find_if(call.byHandle.begin(), call.byHandle.end(),
                                                 [i](const auto& h) { return h.first == i; });
                struct stat named
                {
                };
                if (handed == call.byHandle.end()
                        ? call.arguments[i] != d.command.arguments[i]
                        : ::fstatat(AT_FDCWD,
                                    QFile::encodeName(QDir::rootPath() + d.command.arguments[i]).constData(),
                                    &named, 0) != 0 ||
                              named.st_ino != handed->second.st_ino || named.st_dev != handed->second.st_dev)
                    std::abort();
            }
            QStringList parts;
            for (const QString& part : QStringList(call.program) + d.command.arguments) {
                if (part.isEmpty())
                    std::abort();
                parts << UntrustedLinks::visibleControls(part);
            }
            if (QProcess::splitCommand(box.shown) != parts)
                std::abort();
        } else if (call.kind == QLatin1String("explore")) {
            if (d.action != Action::Explore || call.program != LocalFs::nativePath(d.target))
                std::abort();
        } else if (d.action == Action::Run || d.action == Action::Explore ||
                   !namesAddress(call.url, d.target)) {
            std::abort();
        }
    }
}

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
    const bool refused = d.refused();
    if (refused && d.ask)
        std::abort(); // nothing is offered that cannot start
    if (run && d.action != Action::LoadPage && d.action != Action::Nothing && !d.ask && !refused)
        std::abort(); // a run link always asks
    if (d.action == Action::SendMail && !allowedMail(QUrl(d.target, QUrl::StrictMode)))
        std::abort(); // no file of this computer goes with a mail
    if (d.opensUnasked() != (!d.ask && !refused && d.action != Action::Nothing))
        std::abort();
    // The SVG anchor: only what opens unasked off this computer, at the absolute address judged,
    // written as a URL goes out (fully encoded). A map page here would be anchored as the SVG beside
    // it, which nothing judged.
    const QString anchor = SvgLink::decidedAddress(d, true, 6, 1);
    if (anchor.isEmpty() == (d.opensUnasked() && !d.target.startsWith(QLatin1Char('/'))))
        std::abort();
    if (!anchor.isEmpty()) {
        const QUrl href(anchor, QUrl::StrictMode);
        if (!href.isValid() || href.isRelative() || href.isLocalFile() ||
            href.toString(QUrl::FullyEncoded) != anchor)
            std::abort();
        const QString judged =
            d.action == Action::LoadPage ? CPath::ResolveHTMLSVGExportName(d.target, 6) : d.target;
        if (QUrl(judged, QUrl::StrictMode).toString(QUrl::FullyEncoded) != anchor)
            std::abort();
    }
    const QString scheme =
        AddressForms::namesScheme(target) ? target.section(QLatin1Char(':'), 0, 0).toLower() : QString();
    for (const MsgBox::Answer answer : {MsgBox::Answer::No, MsgBox::Answer::Yes}) {
        const bool yes = answer == MsgBox::Answer::Yes;
        AnsweringBox box(answer);
        RecordingShell shell(yes, scheme);
        const ScopedService<MsgBox> boxes(box);
        const ScopedService<Shell> shells(shell);
        bool threw = false;
        try {
            UntrustedLinks::handOn(d, nullptr);
        } catch (const ZlError&) {
            threw = true;
        }
        if (threw != refused || (refused && (box.asked != 0 || !shell.calls.empty())))
            std::abort(); // only what cannot start is refused, and it starts nothing
        if (d.ask != (box.asked == 1) && d.action != Action::LoadPage && d.action != Action::Nothing)
            std::abort();
        if (d.ask && yes)
            checkHandedOn(d, box, shell);
        if (d.ask && !yes && !shell.calls.empty())
            std::abort(); // nothing after a No
        // What opens unasked outside the program is what its anchor names.
        if (!yes && (d.action == Action::OpenWeb || d.action == Action::SendMail) && d.opensUnasked() &&
            (shell.calls.size() != 1 || shell.calls[0].url.toString(QUrl::FullyEncoded) != anchor))
            std::abort();
    }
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
    d.mkdir(QStringLiteral("bin"));
    for (const char* name : {"bin/java", "bin/tool", "tool.sh"}) {
        touch(d.filePath(QLatin1String(name)));
        QFile::setPermissions(d.filePath(QLatin1String(name)),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    touch(d.filePath(QStringLiteral("bin/lib.jar")));
    qputenv("PATH", ".::bin:" + QFile::encodeName(d.filePath(QStringLiteral("bin"))));
    if (!QDir::setCurrent(g_folder))
        std::abort();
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
