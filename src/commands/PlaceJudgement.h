#pragma once

#include "CannotCheck.h"
#include "HeldPlaces.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include <sys/stat.h>

// Why a trusted page's command asks first: where another user may have put or changed what it runs
// or reads, each reason naming a file or folder and who may change it, each folder named once.
// - a folder (the page's, the one the command starts in, one a word names): it is another's or
//   others may add files to it; a folder on its way is one others may change; a link on its way is
//   another's or stands in a folder others may change;
// - the page: it is another's, others may change it, or it is reached through another's link;
// - a file (the program, an interpreter, a word's): it is another's or others may change it; a link
//   on its way is another's or stands in a folder others may change; a folder on its way is one
//   others may change; the folder it stands in is one others may add files to (what a program or
//   script reads beside itself may be theirs). A device of the system's is the system's;
// - a name of nothing yet: the nearest folder on its way that is there, where others may add files,
//   and the links and folders on its way;
// - a name that cannot be checked (CannotCheck): it asks, naming it and why.
// The user's own places in folders only the user and root may change, and the system's, give none.
class PlaceJudgement
{
public:
    void folder(const PathWalk& folder, const QString& title, const QString& endTitle);
    void page(const PathWalk& folder, const QString& page);
    void place(const HeldPlaces::Place& place);
    // The one answer where a name cannot be checked: a reason that names it and says why.
    void cannotCheck(const CannotCheck& what);
    // A reason that says what of the whole command cannot be checked.
    void uncheckable(const QString& reason);
    void add(const QString& reason);

    const QStringList& why() const { return m_why; }
    // There are reasons, and each says what cannot be checked: none is another user's doing.
    bool uncheckedOnly() const;
    // The reasons so far, taken away; the folders they named stay named.
    QStringList takeWhy() { return std::exchange(m_why, {}); }

private:
    void file(const PathWalk& walk);
    void absent(const PathWalk& walk);
    // The links and folders on a walk's way: a reason, about `subject`, for the first that others
    // may have made lead elsewhere; false when there is none.
    bool way(const PathWalk& walk, const QString& subject);
    // Whether a reason has named the folder already; it is named from now on.
    bool named(const struct stat& st);

    QStringList m_why;
    QStringList m_unchecked; // those of the reasons given that say what cannot be checked
    std::vector<std::pair<dev_t, ino_t>> m_named;
};
