#pragma once

#include <QByteArray>
#include <QString>

// A folder no other user may change or add to along its whole way from the root: the one rule for
// the folders where a command finds programs by name (the search path) and the desktop finds its
// programs' entries. Judged as the folder a command starts in is (PlaceJudgement): its owner, a group
// with another member, everyone, a sticky bit, an access control list, a link on the way.
namespace UnsharedFolder {

// Empty where `path` (from the root) is such a folder; otherwise why it is not, as a sentence naming
// it: another's, one others may add files to, reached through what others may change, not there, one
// the check cannot walk, or a relative or empty entry of a list (naming wherever a program happens to
// be).
QString whyShared(const QByteArray& path);

} // namespace UnsharedFolder
