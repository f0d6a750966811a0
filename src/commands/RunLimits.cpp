#include "RunLimits.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

extern char** environ;

namespace RunLimits {

namespace {

constexpr qint64 kPointer = sizeof(char*);
// The kernel gives the strings at most three quarters of the stack it starts a program with.
constexpr qint64 kKernelMost = 8 * 1024 * 1024 / 4 * 3;

// The bytes of a text as the started program gets it: UTF-8, as Qt passes arguments on.
qint64 utf8Bytes(const QString& text)
{
    qint64 bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

} // namespace

qint64 wholeBytes()
{
    const long system = ::sysconf(_SC_ARG_MAX);
    return std::min<qint64>(system > 0 ? system : kArgumentBytes, kKernelMost);
}

qint64 environmentBytes()
{
    qint64 bytes = 0;
    for (char** e = environ; e && *e; ++e)
        bytes += qint64(std::strlen(*e)) + 1 + kPointer;
    return bytes;
}

qint64 commandBytes(const QString& program, const QStringList& arguments)
{
    // The program's name is copied once as the file to start and once as the first argument.
    const qint64 name = utf8Bytes(program) + 1;
    qint64 bytes = name + name + kPointer;
    for (const QString& a : arguments)
        bytes += utf8Bytes(a) + 1 + kPointer;
    return bytes;
}

QString refusal(const QString& program, const QStringList& arguments)
{
    qint64 longest = utf8Bytes(program) + 1;
    for (const QString& a : arguments)
        longest = std::max(longest, utf8Bytes(a) + 1);
    if (longest > kArgumentBytes)
        return QStringLiteral(
                   "The command can not run: one of its arguments is %1 bytes long, and the system "
                   "takes arguments of at most %2 bytes (128 KiB, with the ending zero).")
            .arg(longest - 1)
            .arg(kArgumentBytes - 1);
    const qint64 environment = environmentBytes(), whole = wholeBytes();
    const qint64 command = commandBytes(program, arguments);
    if (command + environment > whole)
        return QStringLiteral(
                   "The command can not run: it is %1 bytes long, and the system takes commands of "
                   "at most %2 bytes here (%3 in all, less %4 for the environment).")
            .arg(command)
            .arg(std::max<qint64>(whole - environment, 0))
            .arg(whole)
            .arg(environment);
    return {};
}

} // namespace RunLimits
