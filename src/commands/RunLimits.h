#pragma once

#include <QString>
#include <QStringList>

// What one start of a program can carry on this system. The kernel copies the program's name, each
// argument and the environment onto the new program's stack and refuses a start that does not fit,
// so a command past these limits is refused here, with a message that says which limit and how
// long the command is, before anyone is asked about it.
namespace RunLimits {

// The most bytes one argument may take, its ending zero included (the kernel's MAX_ARG_STRLEN).
inline constexpr qint64 kArgumentBytes = 128 * 1024;

// The bytes a start may take in all, the environment included, as the kernel counts them: every
// string with its ending zero and a pointer to it. The system's ARG_MAX, never more than the
// kernel allows whatever the stack limit.
qint64 wholeBytes();
// What this process's environment takes of that: a started program inherits it.
qint64 environmentBytes();
// What the program's name and the arguments take of it.
qint64 commandBytes(const QString& program, const QStringList& arguments);

// Why the program cannot start with these arguments, as a short message naming the limit and the
// length (never the text itself); empty when it can. Every start of a command asks this.
QString refusal(const QString& program, const QStringList& arguments);

} // namespace RunLimits
