#pragma once

#include "PathWalk.h"

#include <cstddef>
#include <vector>

// Where someone other than the user or root could make a walked name lead elsewhere: the one answer
// to "may others redirect this", for what is handed on by its handle and for what the question says.
// A step may be redirected where it is a link of another's (its target is another's choice), or
// where others may rename, remove or replace it in the folder it stands in.
namespace Redirects {

// The two ways a step may be redirected, for whoever words why:
// a link of someone other than the user or root: where it leads is theirs to choose;
bool linkOfOthers(const PathWalk::Step& link);
// a folder in which others may rename, remove or replace what stands (a sticky one, only its owner).
bool othersMayReplaceIn(const PathWalk::Step& folder);

// Those steps of the walk, in the order they were walked.
std::vector<size_t> of(const PathWalk& walk);

bool any(const PathWalk& walk);

} // namespace Redirects
