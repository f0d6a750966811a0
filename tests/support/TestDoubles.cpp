/*
 * Scripted doubles for message boxes, common dialogs and program starts. A call is first recorded
 * in a list the test can inspect, then answered from what the test set up beforehand: a queue for
 * the dialogs, a script or the default button for boxes, one fixed result for the shell. Hooks
 * such as whileShown and onPrint let a test act in the middle of a call. Resetting drops records,
 * queues and hooks alike, after closing the boxes still waiting, so nothing carries over to the
 * next test.
 */
#include "TestDoubles.h"

#include "files/HandlePath.h"
#include "files/PathWalk.h"

#include <QFile>

#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

// An empty queue and a queued nullopt both come back as nullopt, but only the second uses up an
// entry. A test can thus cancel the first dialog and accept the second.
template <class T> std::optional<T> take(std::deque<std::optional<T>>& q)
{
    if (q.empty())
        return std::nullopt;
    // Built in place, not copied: GCC's optimiser takes a copied optional QString for uninitialised.
    std::optional<T> v;
    if (q.front())
        v.emplace(std::move(*q.front()));
    q.pop_front();
    return v;
}

bool takeBool(std::deque<bool>& q)
{
    if (q.empty())
        return false;
    const bool v = q.front();
    q.pop_front();
    return v;
}

} // namespace

MsgBox::Answer FakeMsgBox::show(const Request& request)
{
    // Recorded before whileShown runs, so the hook already finds this box at the end of shown.
    shown.push_back(request);
    if (whileShown)
        whileShown(request);
    // Looked at only after the hook, which may therefore still push the answer for this very box.
    if (!script.empty()) {
        const Answer a = script.front();
        script.pop_front();
        return a;
    }
    // Indexed by the number of the request's button set, so the rows have to stay in the order of
    // that enum.
    static const std::vector<std::vector<Answer>> byButtons = {
        {Answer::Ok},
        {Answer::Ok, Answer::Cancel},
        {Answer::Abort, Answer::Retry, Answer::Ignore},
        {Answer::Yes, Answer::No, Answer::Cancel},
        {Answer::Yes, Answer::No},
        {Answer::Retry, Answer::Cancel},
    };
    const auto& answers = byButtons[static_cast<size_t>(request.buttons)];
    const size_t i = static_cast<size_t>(request.defaultButton);
    // The default button counts from zero within its row: row 3 with default 2 answers Cancel. A
    // default past the row's end, such as 1 in the row with Ok alone, falls back to the first
    // button.
    return i < answers.size() ? answers[i] : answers.front();
}

MsgBox::ToFront FakeMsgBox::showOnItsOwn(const Request& request, Answered answered)
{
    shown.push_back(request);
    if (whileShown)
        whileShown(request);
    // Shared by the stored answer function and the returned one, since either may outlive the
    // other. Once the box is answered, bringing it to the front records nothing more.
    auto open = std::make_shared<bool>(true);
    waiting.emplace_back(request, [open, answered = std::move(answered)](Answer a) {
        *open = false;
        if (answered)
            answered(a);
    });
    return [this, open, request] {
        if (*open)
            broughtToFront.push_back(request);
    };
}

bool FakeMsgBox::answerWaiting(Answer answer)
{
    if (waiting.empty())
        return false;
    // Taken out of the queue before it is called, because the answer may show another box or
    // answer the next one, which changes waiting.
    const Answered answered = std::move(waiting.front().second);
    waiting.pop_front();
    if (answered)
        answered(answer);
    return true;
}

void FakeMsgBox::reset()
{
    // Runs before the lists are cleared, since the answers may themselves add to them. Looping
    // until the queue is empty also closes boxes that these answers open.
    while (!waiting.empty())
        answerWaiting(closedAnswer(waiting.front().first.buttons));
    script.clear();
    shown.clear();
    broughtToFront.clear();
    whileShown = nullptr;
}

std::optional<QString> FakeCommonDialog::openFile(const FileRequest& r)
{
    calls.push_back(QStringLiteral("openFile"));
    fileRequests.push_back(r);
    return take(openFiles);
}

std::optional<QString> FakeCommonDialog::saveFile(const FileRequest& r)
{
    calls.push_back(QStringLiteral("saveFile"));
    fileRequests.push_back(r);
    // Only the part after the last slash decides: with suffix "txt", "/a.b/report" becomes
    // "/a.b/report.txt", while "/a/report.md" stays as it is.
    std::optional<QString> typed = take(saveFiles);
    // As the real dialog does: a name typed without an extension gets the default one.
    if (typed && !typed->isEmpty() && !r.defaultSuffix.isEmpty() &&
        !typed->mid(typed->lastIndexOf(QLatin1Char('/')) + 1).contains(QLatin1Char('.')))
        *typed += QLatin1Char('.') + r.defaultSuffix;
    return typed;
}

std::optional<QColor> FakeCommonDialog::chooseColor(const QColor&, QWidget*)
{
    calls.push_back(QStringLiteral("chooseColor"));
    return take(colors);
}

std::optional<QFont> FakeCommonDialog::chooseFont(const QFont&, QWidget*)
{
    calls.push_back(QStringLiteral("chooseFont"));
    return take(fonts);
}

std::optional<QString> FakeCommonDialog::chooseFolder(const QString&, const QString&, QWidget*)
{
    calls.push_back(QStringLiteral("chooseFolder"));
    return take(folders);
}

std::optional<QString> FakeCommonDialog::inputBox(const QString&, const QString&, const QString&, QWidget*)
{
    calls.push_back(QStringLiteral("inputBox"));
    return take(inputs);
}

bool FakeCommonDialog::pageSetup(QPrinter&, QWidget*)
{
    calls.push_back(QStringLiteral("pageSetup"));
    return takeBool(pageSetups);
}

bool FakeCommonDialog::print(QPrinter&, QWidget*)
{
    calls.push_back(QStringLiteral("print"));
    return takeBool(prints);
}

bool FakeCommonDialog::pageSetupDialog(QPrinter& printer, const PageSetupRequest& r)
{
    pageSetupRequests.push_back(r);
    // Goes through the plain call, so the "pageSetup" entry and the queued answer are the same by
    // either way in. The hook changes the printer only when the answer was to accept.
    const bool ok = pageSetup(printer, r.parent);
    if (ok && onPageSetup)
        onPageSetup(printer);
    return ok;
}

bool FakeCommonDialog::printDialog(QPrinter& printer, const PrintRequest& r)
{
    printRequests.push_back(r);
    const bool ok = print(printer, r.parent);
    if (ok && onPrint)
        onPrint(printer);
    return ok;
}

void FakeCommonDialog::reset()
{
    openFiles.clear();
    saveFiles.clear();
    folders.clear();
    inputs.clear();
    colors.clear();
    fonts.clear();
    pageSetups.clear();
    prints.clear();
    calls.clear();
    fileRequests.clear();
    pageSetupRequests.clear();
    printRequests.clear();
    onPageSetup = nullptr;
    onPrint = nullptr;
}

bool FakeShell::openUrl(const QUrl& url)
{
    calls.push_back({QStringLiteral("openUrl"), url.toString(), {}, {}});
    return result;
}

bool FakeShell::run(const QString& program, const QStringList& arguments, const QString& workingDir)
{
    calls.push_back({QStringLiteral("run"), program, arguments, workingDir});
    return result;
}

bool FakeShell::start(const Start& s)
{
    // A held handle wins over the name. Where neither leads to a file, the result is all zeros,
    // equal to a default File.
    const auto fileOf = [](int fd, const QByteArray& name, int from) {
        struct stat st
        {
        };
        const bool there = fd >= 0 ? ::fstat(fd, &st) == 0
                                   : !name.isEmpty() && ::fstatat(from, name.constData(), &st, 0) == 0;
        return there ? Call::File{quint64(st.st_dev), quint64(st.st_ino), quint32(st.st_uid)} : Call::File{};
    };
    const auto named = [](int fd) { return QFile::decodeName(HandlePath::nameOf(fd)); };
    const int from = s.folderHandle >= 0 ? s.folderHandle : AT_FDCWD;
    Call c{QStringLiteral("run"),
           s.programHandle >= 0 ? named(s.programHandle) : s.program,
           {},
           s.folderHandle >= 0 ? named(s.folderHandle) : QString()};
    c.program = fileOf(s.programHandle, QFile::encodeName(s.program), AT_FDCWD);
    c.programByHandle = s.programHandle >= 0;
    c.name = s.program;
    c.environment = s.environment;
    for (const QString& a : s.arguments) {
        // An argument counts as a handle only if it equals the path form of one in handedOn; its
        // number is then read from behind the last slash, so an ending "/7" gives 7.
        const int handle =
            std::find_if(s.handedOn.begin(), s.handedOn.end(),
                         [&](int fd) { return a == HandlePath::argument(fd); }) != s.handedOn.end()
                ? a.mid(a.lastIndexOf(u'/') + 1).toInt()
                : -1;
        c.arguments << (handle >= 0 ? named(handle) : a);
        if (handle >= 0)
            c.byHandle << named(handle);
        // Added for each argument, also one that names no file, so that its index matches that in
        // arguments. byHandle has no such match.
        c.argumentFiles.push_back(fileOf(handle, QFile::encodeName(a), from));
    }
    calls.push_back(c);
    return result;
}

bool FakeShell::explore(const QString& folder)
{
    calls.push_back({QStringLiteral("explore"), folder, {}, {}});
    return result;
}

void TestDoubles::reset()
{
    // Goes first: closing the waiting boxes runs their answers, and whatever those record in the
    // other doubles is cleared by the lines below.
    msgBox.reset();
    dialogs.reset();
    shell.reset();
    system.reset();
    sound.reset();
}
