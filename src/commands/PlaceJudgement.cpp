/*
 * Turns the walked paths of a command into sentences that say which other user may decide what it
 * runs or reads. A held place goes by its kind to the check for a file, a folder or an absent
 * name; the page has its own entry, which judges its folder first. The checks share one record of
 * folders already named, so the order of calls decides which sentence tells of a folder.
 */
#include "PlaceJudgement.h"

#include "files/FileStamp.h"
#include "files/LocalFs.h"
#include "files/Redirects.h"
#include "files/WhoMayChange.h"

#include <algorithm>
#include <cerrno>

using namespace WhoMayChange;
using Step = PathWalk::Step;
using Kind = HeldPlaces::Place::Kind;

namespace {

QString whose(const Step& s)
{
    return LocalFs::shownPath(s.path) + QStringLiteral(" belongs to ") + ownerName(s.st.st_uid);
}

// A device of the system's: what it reads and writes is no one's file.
bool systemDevice(const struct stat& st)
{
    return (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) && st.st_uid == 0;
}

} // namespace

bool PlaceJudgement::named(const struct stat& st)
{
    // Device and inode tell a folder, so two paths to it count as one. A call also marks the
    // folder, which is why it stands last in the conditions that use it: asked earlier, it would
    // silence a folder for which no reason was given.
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (std::find(m_named.begin(), m_named.end(), id) != m_named.end())
        return true;
    m_named.push_back(id);
    return false;
}

void PlaceJudgement::add(const QString& reason)
{
    if (!m_why.contains(reason))
        m_why << reason;
}

void PlaceJudgement::cannotCheck(const CannotCheck& what)
{
    uncheckable(what.reason());
}

void PlaceJudgement::uncheckable(const QString& reason)
{
    m_unchecked << reason;
    add(reason);
}

bool PlaceJudgement::uncheckedOnly() const
{
    // all_of holds for an empty list, so having no reasons is ruled out first. One sentence about
    // another user among several about failed checks makes this false.
    return !m_why.isEmpty() &&
           std::all_of(m_why.begin(), m_why.end(), [&](const QString& r) { return m_unchecked.contains(r); });
}

void PlaceJudgement::place(const HeldPlaces::Place& place)
{
    switch (place.kind) {
    case Kind::File:
        if (!systemDevice(place.walk.end().st))
            file(place.walk);
        break;
    case Kind::Folder: {
        const QString title = QStringLiteral("The folder ") + LocalFs::shownPath(place.walk.end().path);
        folder(place.walk, title, title);
        break;
    }
    case Kind::Absent:
        absent(place.walk);
        break;
    case Kind::Unchecked:
        break; // never held: HeldPlaces keeps it as what cannot be checked
    }
}

void PlaceJudgement::folder(const PathWalk& folder, const QString& title, const QString& endTitle)
{
    const auto& steps = folder.steps();
    const Step& end = folder.end();
    bool linkSaid = false, aboveSaid = false;
    // The last step is the folder itself, judged after the loop. One call gives at most one reason
    // for a link and one for a folder above. A path such as /a/b/.. can pass its end folder on the
    // way; sameFile leaves that one to the later check too.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.kind == Step::Kind::Link && !linkSaid) {
            const Step& in = steps[size_t(s.in)];
            const QString through =
                title + QStringLiteral(" is reached through ") + LocalFs::shownPath(s.path);
            if (Redirects::linkOfOthers(s)) {
                add(through + QStringLiteral(", a link of ") + ownerName(s.st.st_uid) + u'.');
                linkSaid = true;
            } else if (Redirects::othersMayReplaceIn(in)) {
                add(through + QStringLiteral(", a link in ") + LocalFs::shownPath(in.path) +
                    QStringLiteral(", a folder others may change."));
                linkSaid = true;
                named(in.st);
            }
        } else if (s.kind == Step::Kind::Folder && !aboveSaid && !FileStamp::sameFile(s.st, end.st) &&
                   Redirects::othersMayReplaceIn(s) && !named(s.st)) {
            add(title + QStringLiteral(" is in ") + LocalFs::shownPath(s.path) +
                QStringLiteral(", which belongs to ") + ownerName(s.st.st_uid) +
                (usersOrRoots(s.st) ? QStringLiteral(", and others may change it.") : QStringLiteral(".")));
            aboveSaid = true;
        }
    }
    const QString belongs = endTitle + QStringLiteral(" belongs to ") + ownerName(end.st.st_uid);
    if (!usersOrRoots(end.st)) {
        if (!named(end.st))
            add(belongs + u'.');
    } else if (othersMayAddFiles(end.st, end.accessList) && !named(end.st)) {
        add(belongs + QStringLiteral(", and others may add files to it."));
    }
}

void PlaceJudgement::page(const PathWalk& folder, const QString& page)
{
    // Reasons about the way name another path, so the short title does there; a reason about the
    // folder itself has no other path to show, so its title carries it.
    this->folder(folder, QStringLiteral("The page's folder"),
                 QStringLiteral("The page's folder ") + LocalFs::shownPath(folder.end().path));

    // The page itself, in that folder.
    const QString name = page.section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return;
    // Walked from the handle of the folder just judged, so the name is looked up in that folder
    // and not in whatever its path leads to by now.
    const PathWalk file = PathWalk::walk(LocalFs::encodeName(name), folder.handle());
    if (!file.ended()) {
        // A page no longer there leaves its folder to judge; any other end leaves it unknown.
        if (file.error() != ENOENT)
            cannotCheck(CannotCheck::walk(QStringLiteral("The page ") + LocalFs::displayName(page), file));
        return;
    }
    const Step& f = file.end();
    // Whoever owns the link picks the page, so the state of the file it leads to now adds nothing.
    for (const Step& s : file.steps())
        if (s.kind == Step::Kind::Link && Redirects::linkOfOthers(s)) {
            add(QStringLiteral("The page ") + LocalFs::shownPath(f.path) +
                QStringLiteral(" is reached through ") + LocalFs::shownPath(s.path) +
                QStringLiteral(", a link of ") + ownerName(s.st.st_uid) + u'.');
            return;
        }
    if (!usersOrRoots(f.st))
        add(QStringLiteral("The page ") + whose(f) + u'.');
    else if (othersMayChange(f.st, f.accessList))
        add(QStringLiteral("The page ") + whose(f) + QStringLiteral(", and others may change it."));
}

// False can also mean that the folders concerned were named by earlier reasons; the caller then
// goes on to its own last check.
bool PlaceJudgement::way(const PathWalk& walk, const QString& subject)
{
    const auto& steps = walk.steps();
    const std::vector<size_t> ways = Redirects::of(walk);
    // The links on its way, in the order they are followed.
    for (const size_t i : ways) {
        const Step& s = steps[i];
        if (s.kind != Step::Kind::Link)
            continue;
        const Step& in = steps[size_t(s.in)];
        const QString through =
            subject + QStringLiteral(" and is reached through ") + LocalFs::shownPath(s.path);
        if (Redirects::linkOfOthers(s)) {
            add(through + QStringLiteral(", a link of ") + ownerName(s.st.st_uid) + u'.');
            return true;
        }
        // A link in this list that is not another's is taken to be there for its folder, so only
        // the mark is asked. Where the folder has been named, the search goes on to the next link.
        if (!named(in.st)) {
            add(through + QStringLiteral(", a link in ") + LocalFs::shownPath(in.path) +
                QStringLiteral(", a folder others may change."));
            return true;
        }
    }
    // The folders that hold the rest of its way, nearest first.
    for (auto i = ways.rbegin(); i != ways.rend(); ++i) {
        const Step& s = steps[*i];
        if (s.kind == Step::Kind::Link)
            continue;
        const Step& in = steps[size_t(s.in)];
        if (named(in.st))
            continue;
        if (Redirects::othersMayReplaceIn(in))
            add(subject + QStringLiteral(", and others may change its folder ") +
                LocalFs::shownPath(in.path) + u'.');
        else // another's entry in a sticky folder: its owner may replace it
            add(subject + QStringLiteral(" and is reached through ") + whose(s) + u'.');
        return true;
    }
    return false;
}

void PlaceJudgement::file(const PathWalk& walk)
{
    // One reason a file, the first that names something not named already.
    const Step& end = walk.end();
    if (!usersOrRoots(end.st)) {
        add(whose(end) + u'.');
        return;
    }
    if (othersMayChange(end.st, end.accessList)) {
        add(whose(end) + QStringLiteral(", and others may change it."));
        return;
    }
    // The subject already holds a verb, so the sentence reads on, as in "/opt/x belongs to root
    // and is reached through /srv/l, a link in /srv, a folder others may change."
    if (way(walk, whose(end)))
        return;
    const Step& holder = walk.folder();
    if (othersMayAddFiles(holder.st, holder.accessList) && !named(holder.st))
        add(whose(end) + QStringLiteral(", and others may add files to its folder ") +
            LocalFs::shownPath(holder.path) + u'.');
}

void PlaceJudgement::absent(const PathWalk& walk)
{
    // Whoever may add files where the name would be, or make a link or folder on its way lead
    // elsewhere, decides what it will name.
    const QString what = LocalFs::shownPath(walk.absentPath()) + QStringLiteral(" does not exist");
    if (way(walk, what))
        return;
    // For /srv/a/b with only /srv there, this is /srv: whoever may add "a" to it decides all that
    // lies below.
    const Step& nearest = *walk.reached();
    if (othersMayAddFiles(nearest.st, nearest.accessList) && !named(nearest.st))
        add(what + QStringLiteral(", and others may add files to ") + LocalFs::shownPath(nearest.path) +
            QStringLiteral(", which belongs to ") + ownerName(nearest.st.st_uid) + u'.');
}
