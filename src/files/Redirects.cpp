#include "Redirects.h"

#include "PathWalk.h"
#include "WhoMayChange.h"

namespace Redirects {

namespace {

bool redirectable(const PathWalk& walk, const PathWalk::Step& s)
{
    if (s.in < 0)
        return false;
    const PathWalk::Step& folder = walk.steps()[size_t(s.in)];
    // Besides whoever may replace what stands in the folder, in a sticky folder others may add to an
    // entry of another's is its owner's to replace.
    return (s.kind == PathWalk::Step::Kind::Link && linkOfOthers(s)) ||
           WhoMayChange::othersMayReplace(s.st, folder.st, folder.accessList);
}

} // namespace

bool linkOfOthers(const PathWalk::Step& link)
{
    return !WhoMayChange::usersOrRoots(link.st);
}

bool othersMayReplaceIn(const PathWalk::Step& folder)
{
    return WhoMayChange::othersMayChange(folder.st, folder.accessList);
}

std::vector<size_t> of(const PathWalk& walk)
{
    std::vector<size_t> steps;
    for (size_t i = 0; i < walk.steps().size(); ++i)
        if (redirectable(walk, walk.steps()[i]))
            steps.push_back(i);
    return steps;
}

bool any(const PathWalk& walk)
{
    for (const PathWalk::Step& s : walk.steps())
        if (redirectable(walk, s))
            return true;
    return false;
}

} // namespace Redirects
