#pragma once

#include <cstddef>
#include <vector>

class PathWalk;

// Where someone other than the user or root could make a walked name lead elsewhere: the one answer
// to "may others redirect this", for what is handed on by its handle and for what the question says.
// A step may be redirected where it is a link of another's (its target is another's choice), or
// where others may rename, remove or replace it in the folder it stands in.
namespace Redirects {

// Those steps of the walk, in the order they were walked.
std::vector<size_t> of(const PathWalk& walk);

bool any(const PathWalk& walk);

} // namespace Redirects
