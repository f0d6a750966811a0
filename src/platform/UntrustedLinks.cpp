#include "UntrustedLinks.h"

#include "CPath.h"
#include "MsgBox.h"
#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "commands/RunLimits.h"
#include "files/AddressForms.h"
#include "files/LocalFs.h"

#include <QDir>
#include <QUrl>

#include <cctype>
#include <vector>

namespace UntrustedLinks {

namespace {

// A character that draws nothing or looks like a blank: controls, format characters (bidi controls,
// zero-width ones), separators other than the plain blank, unassigned code points, the letters and
// symbols that draw as empty space (fillers, the braille blank, variation selectors) and the object
// replacement character, which stands for something that is not there.
bool isHidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return c != ' ';
    default:
        break;
    }
    const auto within = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           within(0x180B, 0x180F) || c == 0x2800 || c == 0x3164 || c == 0xFFA0 || within(0xFE00, 0xFE0F) ||
           c == 0xFFFC || c == 0x1D159 || within(0xE0000, 0xE0FFF);
}

bool isCombiningMark(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining || k == QChar::Mark_Enclosing;
}

void appendMark(QString& out, char32_t c)
{
    switch (c) {
    case '\n':
        out += QLatin1String("<LF>");
        break;
    case '\r':
        out += QLatin1String("<CR>");
        break;
    case '\t':
        out += QLatin1String("<TAB>");
        break;
    default:
        out += QStringLiteral("<U+%1>").arg(
            QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        break;
    }
}

// Windows forms kept in stored addresses: a drive path or a path with backslashes is local.
bool isLocalForm(const QString& a)
{
    if (a.startsWith(QLatin1Char('/')) || a.startsWith(QLatin1Char('\\')) || a.startsWith(QLatin1Char('.')) ||
        a.startsWith(QLatin1Char('~')))
        return true;
    return a.size() >= 3 && a.at(0).isLetter() && a.at(0).unicode() < 128 && a.at(1) == QLatin1Char(':') &&
           (a.at(2) == QLatin1Char('\\') || a.at(2) == QLatin1Char('/'));
}

// A web address written without its scheme ("www.example.com", "host:8080/a.htm") is an http one.
// Whatever names a scheme of its own is judged by that scheme.
QString withScheme(const QString& resolved)
{
    return isLocalForm(resolved) ? resolved : CPath::withWebScheme(resolved);
}

bool hasHiddenParts(const QString& address)
{
    if (address.front().isSpace() || address.back().isSpace())
        return true;
    for (const char32_t c : QStringView(address).toUcs4())
        if (isHidden(c))
            return true;
    return false;
}

// The local path an address names as a whole: a path of this system or a file URL without host,
// query or fragment. Empty for anything else.
QString localPathOf(const QString& address, const QUrl& url)
{
    if (isLocalForm(address)) {
        if (address.contains(QLatin1Char('?')) || address.contains(QLatin1Char('#')))
            return {};
        return LocalFs::nativePath(address);
    }
    if (url.isValid() && url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0 &&
        !url.hasQuery() && !url.hasFragment() && url.host().isEmpty())
        return LocalFs::localFile(url);
    return {};
}

Decision to(Decision::Action action, const QString& target, bool folderMap = false)
{
    Decision d;
    d.action = action;
    d.target = target;
    d.folderMap = folderMap;
    return d;
}

// A byte of a mail address dropped wherever it stands: a C0 control or DEL (but a body's tabs and
// line breaks), and the first bytes of the overlong forms that a lenient reader could take for part
// of a control (0xC0, 0xC1, 0xF8..0xFD).
bool droppedAlone(unsigned char b, bool body)
{
    return ((b < 0x20 || b == 0x7F) && !(body && (b == '\t' || b == '\r' || b == '\n'))) || b == 0xC0 ||
           b == 0xC1 || (b >= 0xF8 && b <= 0xFD);
}

// Two bytes dropped together: a C1 control (0xC2 0x80..0x9F), or the start of an overlong form
// (0xE0 0x80..0x9F, 0xF0 0x80..0x8F).
bool droppedPair(unsigned char a, unsigned char b)
{
    return (a == 0xC2 && b >= 0x80 && b <= 0x9F) || (a == 0xE0 && b >= 0x80 && b <= 0x9F) ||
           (a == 0xF0 && b >= 0x80 && b <= 0x8F);
}

// A part of a mail address decoded, its control characters dropped: no escape can carry a line
// break or a NUL into a recipient or a header the mail program reads. A body's tabs and line breaks
// are its text and stay. Every other byte stays as it came, also where it is no UTF-8, so the mail
// program gets the address the page names, not U+FFFD in its place; but no byte that a lenient
// reader could take for part of a control does (droppedAlone, droppedPair), nor a control that two
// bytes make once what stood between them has gone.
QByteArray mailBytes(const QByteArray& encoded, bool body)
{
    // Built a byte at a time, so that what is kept never holds one of them: only its end can
    // make one with the next byte.
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded);
    QByteArray text;
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (droppedAlone(b, body))
            continue;
        if (!text.isEmpty() && droppedPair(static_cast<unsigned char>(text.back()), b)) {
            text.chop(1);
            continue;
        }
        text += ch;
    }
    return text;
}

QByteArray mailPart(const QByteArray& encoded, const QByteArray& kept = {}, bool body = false)
{
    return mailBytes(encoded, body).toPercentEncoding(kept);
}

// The recipients cleaned as mailBytes cleans them and encoded anew as mailPart does, keeping "@",
// "+" and the commas between them. Recipients are told apart as the mail program reads them once
// decoded: a comma parts them unless it stands inside a quoted name ("a,b"@x.example), where a
// backslash takes the character after it as it is. Such a comma is encoded, escaped or not, so a
// program that parts them at every raw comma reads the same ones; and a backslash whose character
// is dropped goes with it, or it would take the next one instead (a closing quote) and so join the
// recipients after it to its own.
QByteArray mailRecipients(const QByteArray& encoded)
{
    struct Kept
    {
        char c;
        bool quoted;  // after it, within a quoted name
        bool escaped; // after it, the next character is taken as it is
    };
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded);
    std::vector<Kept> text;
    text.reserve(std::size_t(bytes.size()));
    const auto quoted = [&] { return !text.empty() && text.back().quoted; };
    const auto escaping = [&] { return !text.empty() && text.back().escaped; };
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        bool drop = droppedAlone(b, false);
        if (!drop && !text.empty() && droppedPair(static_cast<unsigned char>(text.back().c), b)) {
            text.pop_back();
            drop = true;
        }
        if (drop) {
            // An escape before a dropped byte is dropped with it; what stood before an escaping
            // backslash never escapes anything itself.
            if (escaping())
                text.pop_back();
            continue;
        }
        const bool q = quoted();
        if (escaping())
            text.push_back({ch, q, false});
        else if (q && ch == '\\')
            text.push_back({ch, true, true});
        else
            text.push_back({ch, ch == '"' ? !q : q, false});
    }
    static const QByteArray kept = "@+,";
    QByteArray out;
    out.reserve(qsizetype(text.size()) * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool inside = i > 0 && text[i - 1].quoted;
        out +=
            text[i].c == ',' && inside ? QByteArray("%2C") : QByteArray(1, text[i].c).toPercentEncoding(kept);
    }
    return out;
}

// The text as UTF-8 with every "%" that starts no escape encoded itself, so that decoding it gives
// back exactly what was written.
QByteArray withStrayPercentsEncoded(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool stray =
            bytes[i] == '%' && !(i + 2 < bytes.size() && isHex(bytes[i + 1]) && isHex(bytes[i + 2]));
        out += stray ? QByteArray("%25") : QByteArray(1, bytes[i]);
    }
    return out;
}

// The mail address rebuilt from its recipients and the fields a mail may carry from a page that is
// not trusted: whatever else a mail program would read ("attach=" however spelled, a fragment) is
// dropped, and the recipients and each kept value are encoded anew, so the program reads exactly
// these fields. Of the recipients only the characters of an address and the commas between them
// stay as they are: a raw "&", "?" or "#" there would start a field of its own in some programs,
// "//" an authority, and a ":" or "[" is encoded so that every recipient stays. Read from the text
// itself, as a mail program splits it, and never through a reading of web addresses: whatever
// follows "mailto:" (digits, nothing, text a strict reading refuses) is mail. Empty when what it
// makes is still no address the mail program may be given: such a link opens nothing.
QString allowedMail(const QString& mail)
{
    QByteArray rest = withStrayPercentsEncoded(mail.mid(7));
    if (const qsizetype fragment = rest.indexOf('#'); fragment >= 0)
        rest.truncate(fragment);
    const qsizetype query = rest.indexOf('?');
    static const QByteArrayList allowed = {"to", "cc", "bcc", "subject", "body", "in-reply-to"};
    QByteArrayList fields;
    if (query >= 0) {
        for (const QByteArray& item : rest.mid(query + 1).split('&')) {
            const qsizetype equals = item.indexOf('=');
            const QByteArray name = QByteArray::fromPercentEncoding(item.left(equals)).toLower();
            if (allowed.contains(name))
                fields << name + '=' +
                              mailPart(equals < 0 ? QByteArray() : item.mid(equals + 1), {}, name == "body");
        }
    }
    // Everything between the scheme and the query, an authority included, is recipients.
    const QByteArray recipients = query >= 0 ? rest.left(query) : rest;
    QString address = QStringLiteral("mailto:") + QString::fromLatin1(mailRecipients(recipients));
    if (!fields.isEmpty())
        address += QLatin1Char('?') + QString::fromLatin1(fields.join('&'));
    return QUrl(address, QUrl::StrictMode).isValid() ? address : QString();
}

// A mail link of a page that is not trusted: sent as rebuilt, after the question where the link has
// hidden parts; nothing where it cannot be rebuilt.
Decision toMail(const QString& address)
{
    Decision d;
    const QString mail = allowedMail(address);
    if (mail.isEmpty())
        return d;
    d.action = Decision::Action::SendMail;
    d.target = mail;
    d.ask = hasHiddenParts(address);
    return d;
}

// Whether the address names a program, with or without arguments: opening it starts that program,
// which only a Run does. A web or mail address (IsUrl) never does.
bool startsAsProgram(const QString& address)
{
    return !address.startsWith(QLatin1String("::{")) && CPath::IsExecutableCode(address) &&
           !CPath::IsUrl(address);
}

// Where a link's command comes from: its page, the page's folder its links count from, and how.
RunCommand::Origin origin(const QString& pageAddress, bool pageTrusted, bool openLink)
{
    RunCommand::Origin o;
    o.pageAddress = pageAddress;
    o.pageFolder = pageAddress.isEmpty() ? QString() : CPath::PageFolder(pageAddress);
    o.pageTrusted = pageTrusted;
    o.openLink = openLink;
    return o;
}

// A command as RunCommand::build makes it: asked for as it will start, its question's text naming
// exactly what a Yes starts, or refused, with no question, when it cannot start; the refusal names
// the link's own text. A trusted page's open link to a program fails quietly, as opening a document
// does, unless it asks.
Decision toRun(const QString& commandLine, const RunCommand::Origin& origin, const QString& linkTarget)
{
    Decision d;
    d.action = Decision::Action::Run;
    d.command = RunCommand::build(commandLine, origin);
    d.ask = d.command.error == 0 && d.command.question != RunCommand::Question::None;
    d.quiet = origin.pageTrusted && origin.openLink && !d.ask;
    d.target = d.ask ? d.command.text() : linkTarget;
    return d;
}

Decision decideTrusted(const Link& link, const QString& resolved, const QString& pageAddress)
{
    using Action = Decision::Action;
    if (link.open && AddressForms::isMailAddress(resolved))
        return to(Action::SendMail, resolved);
    if (!CPath::IsUrl(resolved) &&
        (LocalFs::folderExists(resolved) || CPath::GetFileName(resolved) == AddressForms::kFolderMapName))
        return to(Action::LoadFolder, resolved);
    if (AddressForms::hasPageExtension(resolved))
        return to(Action::LoadPage, resolved);
    if (link.open) {
        if (CPath::IsUrl(resolved))
            return to(Action::OpenWeb, CPath::withWebScheme(resolved));
        if (startsAsProgram(resolved))
            return toRun(resolved, origin(pageAddress, true, true), resolved);
        return to(Action::Open, resolved);
    }
    if (link.run) // its program is found, and starts, as seen from the page
        return toRun(link.target, origin(pageAddress, true, false), link.target);
    return {};
}

Decision decideUntrusted(const Link& link, const QString& resolved, const QString& pageAddress)
{
    using Action = Decision::Action;
    if (link.open && AddressForms::isMailAddress(resolved))
        return toMail(resolved);
    const QString address = withScheme(resolved);
    const QUrl url(address, QUrl::StrictMode);
    const bool web = url.isValid() && AddressForms::isWebScheme(url.scheme()) && !url.host().isEmpty();
    const QString local = localPathOf(address, url);
    if (!hasHiddenParts(address)) {
        if (!local.isEmpty()) {
            // A folder's own map is the page its link leads to; none is made for it.
            const QString map = QDir(local).filePath(AddressForms::kFolderMapName);
            if (LocalFs::folderExists(local) && LocalFs::regularFileExists(map))
                return to(Action::LoadPage, map, true);
            // The whole text is the page's name, so "prog.sh x.wvm" is no page unless a file of
            // exactly that name is there.
            if (AddressForms::hasPageExtension(local) && LocalFs::regularFileExists(local))
                return to(Action::LoadPage, local);
        } else if (web) {
            if (!address.contains(QLatin1Char('?')) && !address.contains(QLatin1Char('#')) &&
                AddressForms::hasPageExtension(url.path()))
                return to(Action::LoadPage, address);
            if (link.open)
                return to(Action::OpenWeb, address);
        }
    }
    // Everything else is only asked for, showing exactly what a Yes opens, explores or runs.
    Decision asked;
    asked.ask = true;
    if (link.open) {
        asked.target = resolved;
        if (web) {
            asked.action = Action::OpenWeb;
            asked.target = address;
        } else if (!local.isEmpty() && LocalFs::folderExists(local)) {
            asked.action = Action::Explore;
            asked.target = local;
        } else if (resolved.startsWith(QLatin1String("::{"))) {
            // A shell folder of the other system opens the computer's top folder.
            asked.action = Action::Explore;
            asked.target = QDir::rootPath();
        } else if (startsAsProgram(resolved)) {
            return toRun(resolved, origin(pageAddress, false, true), link.target);
        } else {
            asked.action = Action::Open;
        }
        return asked;
    }
    if (link.run)
        return toRun(link.target, origin(pageAddress, false, false), link.target);
    return {};
}

} // namespace

Decision decide(const Link& link, const QString& pageAddress, bool pageTrusted)
{
    if (link.target.isEmpty())
        return {};
    const LocalFs::Readings readings;
    // On a page that is not trusted, a link naming its own scheme, or one with hidden parts, is taken
    // as it stands: resolved against a web page, "file:///etc/x" would read as an address of that site.
    const bool asItStands =
        !pageTrusted && (AddressForms::namesScheme(link.target) || hasHiddenParts(link.target));
    const QString resolved = asItStands ? link.target : CPath::GetAnyAbsolutePath(pageAddress, link.target);
    if (resolved.isEmpty())
        return {};
    Decision d = pageTrusted ? decideTrusted(link, resolved, pageAddress)
                             : decideUntrusted(link, resolved, pageAddress);
    // What the system could not start is refused as it stands, never asked about.
    if (d.action == Decision::Action::Run && d.command.error == 0) {
        d.refusal = RunLimits::refusal(d.command.program, d.command.arguments);
        d.ask = d.ask && d.refusal.isEmpty();
    }
    return d;
}

void handOn(const Decision& decision, QWidget* parent, const std::function<void()>& starting)
{
    using Action = Decision::Action;
    // Pages and folders load in the program; the caller deals with them.
    const Action a = decision.action;
    if (a == Action::LoadPage || a == Action::LoadFolder || a == Action::Nothing)
        return;
    if (a == Action::Run && !decision.refusal.isEmpty()) {
        MsgBox::ask(decision.refusal, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, ProgramTexts::kProgram,
                    0, parent);
        return;
    }
    if (decision.ask && !(a == Action::Run ? confirmRun(decision.command, decision.target, parent)
                                           : confirm(decision.target, parent)))
        return;
    if (starting)
        starting();
    switch (decision.action) {
    case Action::OpenWeb:
        CPath::StartDefaultBrowser(parent, decision.target);
        break;
    case Action::SendMail:
        CPath::SendEmail(decision.target.mid(7));
        break;
    case Action::Explore:
        CPath::ExplorePath(decision.target);
        break;
    case Action::Open:
        CPath::OpenFile(decision.target);
        break;
    case Action::Run:
        try {
            decision.command.start();
        } catch (const ZlError&) {
            if (!decision.quiet)
                throw;
        }
        break;
    default:
        break;
    }
}

namespace {

// The question before a target opens or starts: headed as asked, the target shown exactly with what
// is said of it (`about`, a line of its own where not empty), and below them each reason given; No
// the default. True only for Yes.
bool ask(const QString& heading, const QString& doYou, const QString& target, const QString& about,
         const QStringList& why, QWidget* parent)
{
    using ProgramTexts::kCrLf;
    QString text = heading + kCrLf + kCrLf + doYou + kCrLf + visibleControls(target) + QStringLiteral(" ?");
    if (!about.isEmpty())
        text += kCrLf + visibleControls(about);
    for (qsizetype i = 0; i < why.size(); ++i)
        text += (i == 0 ? kCrLf + kCrLf : kCrLf) + visibleControls(why[i]);
    return MsgBox::ask(text, MsgBox::Buttons::YesNoCancel, MsgBox::Icon::Exclamation, ProgramTexts::kProgram,
                       1, parent) == MsgBox::Answer::Yes;
}

const QString kWebHeading = QStringLiteral("WWW SECURITY WARNING:");
const QString kDoYouRunOrOpen = QStringLiteral("Do you really want to run or open ");

} // namespace

bool confirm(const QString& target, QWidget* parent)
{
    return ask(kWebHeading, kDoYouRunOrOpen, target, {}, {}, parent);
}

bool confirmRun(const RunCommand& command, const QString& target, QWidget* parent)
{
    QString heading;
    switch (command.question) {
    case RunCommand::Question::OthersMayHaveChanged:
        heading = QStringLiteral("This command may run or read a file that another user has put there or "
                                 "changed.");
        break;
    case RunCommand::Question::CannotBeChecked:
        heading = QStringLiteral("What this command runs or reads cannot all be checked.");
        break;
    case RunCommand::Question::None:
    case RunCommand::Question::FromTheWeb:
        return ask(kWebHeading, kDoYouRunOrOpen, target, command.programIs, command.why, parent);
    }
    return ask(QStringLiteral("SECURITY WARNING:") + ProgramTexts::kCrLf + heading,
               QStringLiteral("Do you really want to run "), target, command.programIs, command.why, parent);
}

bool mayExplore(const QString& folder, bool pageTrusted, QWidget* parent)
{
    return pageTrusted || confirm(folder, parent);
}

QString visibleControls(const QString& text)
{
    // By code point, so a character outside the basic plane stays whole.
    const QList<uint> points = QStringView(text).toUcs4();
    QString out;
    out.reserve(text.size());
    for (qsizetype at = 0; at < points.size();) {
        qsizetype marks = 0;
        while (at + marks < points.size() && isCombiningMark(points[at + marks]))
            ++marks;
        // One character, or the whole run of marks it carries.
        const bool piled = marks > kMostCombiningMarks;
        for (const qsizetype end = at + qMax<qsizetype>(marks, 1); at < end; ++at) {
            if (piled || isHidden(points[at]))
                appendMark(out, points[at]);
            else
                out += QChar::fromUcs4(points[at]);
        }
    }
    return out;
}

} // namespace UntrustedLinks
