#include "HeldCommand.h"

#include "FileStamp.h"
#include "LocalFs.h"
#include "Shell.h"
#include "WhoMayChange.h"

#include <algorithm>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

using namespace WhoMayChange;
using Step = PathWalk::Step;
using FileStamp::sameFile;

namespace {

QString shown(const QByteArray& path)
{
    return LocalFs::displayName(LocalFs::decodeName(path));
}

QString whose(const Step& s)
{
    return shown(s.path) + QStringLiteral(" belongs to ") + ownerName(s.st.st_uid);
}

// Whether someone other than the user or root could make a step of the walk lead elsewhere: rename
// or replace a folder, link or the end, in the folder it stands in.
bool othersMayRedirect(const PathWalk& walk)
{
    const auto& steps = walk.steps();
    return std::any_of(steps.begin(), steps.end(), [&](const Step& s) {
        if (s.in < 0)
            return false;
        const Step& folder = steps[size_t(s.in)];
        return othersMayReplace(s.st, folder.st, folder.accessList);
    });
}

// Whether an argument may name a file at all.
bool mayBeName(const QString& argument)
{
    return !argument.isEmpty() && argument.size() < PATH_MAX && !argument.contains(QChar(0));
}

} // namespace

bool HeldCommand::named(const struct stat& st)
{
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (std::find(m_named.begin(), m_named.end(), id) != m_named.end())
        return true;
    m_named.push_back(id);
    return false;
}

std::shared_ptr<const HeldCommand> HeldCommand::judge(const Request& request)
{
    const Accounts oneReading; // every folder judged asks of the same account list
    std::shared_ptr<HeldCommand> c(new HeldCommand);
    c->m_request = request;
    const bool judging = request.judge && !request.page.isEmpty();

    PathWalk pageFolder;
    if (!request.pageFolder.isEmpty() && (judging || request.startsIn == StartsIn::PageFolder))
        pageFolder = PathWalk::walk(LocalFs::encodeName(request.pageFolder));
    if (request.startsIn == StartsIn::PageFolder)
        c->m_folder = pageFolder;
    else if (request.startsIn == StartsIn::Root)
        c->m_folder = PathWalk::walk("/");
    if (request.startsIn != StartsIn::ProgramsOwn &&
        (!c->m_folder.ended() || !S_ISDIR(c->m_folder.end().st.st_mode))) {
        c->m_error = c->m_folder.ended() ? ENOTDIR : c->m_folder.error();
        return c;
    }

    File program;
    program.name = LocalFs::encodeName(request.program);
    program.walk = PathWalk::walk(program.name);
    if (!program.walk.ended() || !S_ISREG(program.walk.end().st.st_mode)) {
        c->m_error = program.walk.ended() ? ENOENT : program.walk.error();
        return c;
    }
    program.byHandle = othersMayRedirect(program.walk);
    c->m_files.push_back(program);

    // What the command reads: each argument that names a regular file, from the folder it starts in.
    const int from = c->m_folder.ended() ? c->m_folder.handle() : -1;
    const int count = int(std::min<qsizetype>(request.arguments.size(), kMostArguments));
    for (int i = 0; i < count; ++i) {
        const QString& argument = request.arguments[i];
        const QByteArray name = LocalFs::encodeName(argument);
        struct stat st
        {
        };
        // One look first: most arguments name nothing.
        if ((!request.judge && i != request.archive) || !mayBeName(argument) ||
            (from < 0 && !name.startsWith('/')) ||
            ::fstatat(name.startsWith('/') ? AT_FDCWD : from, name.constData(), &st, 0) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        File file;
        file.name = name;
        file.from = name.startsWith('/') ? -1 : from;
        file.walk = PathWalk::walk(name, file.from);
        if (!file.walk.ended() || !S_ISREG(file.walk.end().st.st_mode))
            continue;
        file.byHandle = othersMayRedirect(file.walk);
        file.argument = i;
        c->m_files.push_back(file);
    }

    if (!judging)
        return c;
    QStringList pageWhy;
    if (pageFolder.ended()) {
        // The page's reasons name their folders first, so that a file's reason does not name one again.
        std::swap(c->m_why, pageWhy);
        c->judgePage(pageFolder, request.page);
        std::swap(c->m_why, pageWhy);
    }
    for (const File& file : c->m_files)
        c->judgeFile(file);
    if (request.arguments.size() > kMostArguments)
        c->m_why << QStringLiteral("The command names more files than can be checked.");
    c->m_why += pageWhy;
    return c;
}

void HeldCommand::judgePage(const PathWalk& folder, const QString& page)
{
    const auto& steps = folder.steps();
    const Step& end = folder.end();
    bool linkSaid = false, aboveSaid = false;
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.kind == Step::Kind::Link && !linkSaid) {
            const Step& in = steps[size_t(s.in)];
            const QString through = QStringLiteral("The page's folder is reached through ") + shown(s.path);
            if (!usersOrRoots(s.st)) {
                m_why << through + QStringLiteral(", a link of ") + ownerName(s.st.st_uid) + u'.';
                linkSaid = true;
            } else if (othersMayChange(in.st, in.accessList)) {
                m_why << through + QStringLiteral(", a link in ") + shown(in.path) +
                             QStringLiteral(", a folder others may change.");
                linkSaid = true;
                named(in.st);
            }
        } else if (s.kind == Step::Kind::Folder && !aboveSaid && !sameFile(s.st, end.st) &&
                   othersMayChange(s.st, s.accessList) && !named(s.st)) {
            m_why << QStringLiteral("The page's folder is in ") + shown(s.path) +
                         QStringLiteral(", which belongs to ") + ownerName(s.st.st_uid) +
                         (usersOrRoots(s.st) ? QStringLiteral(", and others may change it.")
                                             : QStringLiteral("."));
            aboveSaid = true;
        }
    }
    if (!usersOrRoots(end.st)) {
        m_why << QStringLiteral("The page's folder ") + whose(end) + u'.';
        named(end.st);
    } else if (othersMayAddFiles(end.st, end.accessList)) {
        m_why << QStringLiteral("The page's folder ") + whose(end) +
                     QStringLiteral(", and others may add files to it.");
        named(end.st);
    }

    // The page itself, in that folder.
    const QString name = page.section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return;
    const PathWalk file = PathWalk::walk(LocalFs::encodeName(name), folder.handle());
    if (!file.ended())
        return;
    const Step& f = file.end();
    for (const Step& s : file.steps())
        if (s.kind == Step::Kind::Link && !usersOrRoots(s.st)) {
            m_why << QStringLiteral("The page ") + shown(f.path) + QStringLiteral(" is reached through ") +
                         shown(s.path) + QStringLiteral(", a link of ") + ownerName(s.st.st_uid) + u'.';
            return;
        }
    if (!usersOrRoots(f.st))
        m_why << QStringLiteral("The page ") + whose(f) + u'.';
    else if (othersMayChange(f.st, f.accessList))
        m_why << QStringLiteral("The page ") + whose(f) + QStringLiteral(", and others may change it.");
}

void HeldCommand::judgeFile(const File& file)
{
    // One reason a file, the first that names something not named already.
    const auto& steps = file.walk.steps();
    const Step& end = file.walk.end();
    if (!usersOrRoots(end.st)) {
        m_why << whose(end) + u'.';
        return;
    }
    if (othersMayChange(end.st, end.accessList)) {
        m_why << whose(end) + QStringLiteral(", and others may change it.");
        return;
    }
    for (const Step& s : steps) {
        if (s.kind != Step::Kind::Link)
            continue;
        const Step& in = steps[size_t(s.in)];
        const QString through = whose(end) + QStringLiteral(" and is reached through ") + shown(s.path);
        if (!usersOrRoots(s.st)) {
            m_why << through + QStringLiteral(", a link of ") + ownerName(s.st.st_uid) + u'.';
            return;
        }
        if (othersMayChange(in.st, in.accessList) && !named(in.st)) {
            m_why << through + QStringLiteral(", a link in ") + shown(in.path) +
                         QStringLiteral(", a folder others may change.");
            return;
        }
    }
    // The folders on its way, nearest first.
    for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
        if (s->kind == Step::Kind::Folder && othersMayChange(s->st, s->accessList) && !named(s->st)) {
            m_why << whose(end) + QStringLiteral(", and others may change its folder ") + shown(s->path) +
                         u'.';
            return;
        }
    }
    const Step& holder = file.walk.folder();
    if (othersMayAddFiles(holder.st, holder.accessList) && !named(holder.st))
        m_why << whose(end) + QStringLiteral(", and others may add files to its folder ") +
                     shown(holder.path) + u'.';
}

QString HeldCommand::programPath() const
{
    return m_files.empty() ? QString() : LocalFs::decodeName(m_files.front().walk.end().path);
}

HeldCommand::Outcome HeldCommand::start(const QString& argv0, bool asked, QString& changed) const
{
    if (m_error != 0 || m_files.empty())
        return Outcome::NotStarted;
    if (asked) {
        for (const File& f : m_files) {
            // What the question showed is still there: the name a file is handed on by (its first
            // argument for the program) still leads to it, and one handed on by its handle is still
            // where the question's name, every link followed, leads.
            const bool program = f.argument < 0;
            const PathWalk again = f.byHandle ? PathWalk::walk(f.walk.end().path)
                                   : program  ? PathWalk::walk(LocalFs::encodeName(argv0))
                                              : PathWalk::walk(f.name, f.from);
            struct stat now
            {
            };
            if (::fstat(f.walk.handle(), &now) != 0 || !FileStamp::unchanged(now, f.walk.end().st) ||
                !again.ended() || !sameFile(again.end().st, now)) {
                changed = shown(f.walk.end().path);
                return Outcome::Changed;
            }
        }
    }
    Shell::Start s;
    s.program = argv0;
    s.arguments = m_request.arguments;
    s.folderHandle = m_folder.ended() ? m_folder.handle() : -1;
    for (const File& f : m_files) {
        if (!f.byHandle)
            continue;
        if (f.argument < 0) {
            s.programHandle = f.walk.handle();
            continue;
        }
        s.arguments[f.argument] = QStringLiteral("/proc/self/fd/%1").arg(f.walk.handle());
        s.handedOn << f.walk.handle();
    }
    return Shell::get().start(s) ? Outcome::Started : Outcome::NotStarted;
}
