#pragma once

#include "base/FileHandle.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

#include <sys/stat.h>

// A path walked one name at a time through handles that read nothing (O_PATH), links followed as
// the system follows them: what each step looked at is what the next step went on from, and the
// handle the walk ends on is the very entry its steps lead to, whatever is renamed meanwhile. Used
// where what a name leads to must be judged and then acted on, never looked up again.
class PathWalk
{
public:
    struct Step
    {
        enum class Kind {
            Folder, // a folder passed through, the one the walk starts from included
            Link,   // a link followed
            End,    // the entry the walk ends on
        };
        Kind kind = Kind::Folder;
        QByteArray path; // as the system names it now: a link by the folder it stands in
        struct stat st
        {
        };
        // The step of the folder it stands in; -1 for the first and for a folder reached by "..".
        int in = -1;
        bool accessList = false; // it has an access control list of its own (never a link)
    };

    // Walks path (absolute, or relative to the folder `from` holds) to whatever stands at its end.
    // A link in a sticky folder everyone may write is followed only where the system would follow
    // it: the user's own, or the folder owner's.
    static PathWalk walk(const QByteArray& path, int from = -1);

    // 0, or the error number of the step that failed.
    int error() const { return m_error; }
    bool ended() const { return m_error == 0; }
    // The handle of the end (O_PATH), shared by every copy of the walk.
    int handle() const { return m_end ? m_end->get() : -1; }
    const std::vector<Step>& steps() const { return m_steps; }
    const Step& end() const { return m_steps.back(); }
    // The folder the end stands in.
    const Step& folder() const { return m_steps[size_t(end().in)]; }
    // Where a walk that did not end got to: the folder it was in when it failed (none where it failed
    // before it was in one), and the rest of the path from the name it failed on; for ENOENT, the
    // nearest folder on its way that is there and what does not stand in it.
    const Step* reached() const { return m_reached < 0 ? nullptr : &m_steps[size_t(m_reached)]; }
    const QByteArray& rest() const { return m_rest; }
    // What the system would name a walk that ended on ENOENT in a folder: that folder and the rest.
    QByteArray absentPath() const;

private:
    int m_error = 0;
    int m_reached = -1;
    QByteArray m_rest;
    std::vector<Step> m_steps;
    std::shared_ptr<FileHandle> m_end;
};
