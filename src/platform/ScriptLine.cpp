#include "ScriptLine.h"

#include "CheckedRead.h"

#include <cerrno>

#include <unistd.h>

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

std::optional<ScriptLine> ScriptLine::parse(const QByteArray& start)
{
    if (!start.startsWith("#!"))
        return std::nullopt;
    // The system looks at the first kLength bytes, the last of them never part of the line, and
    // reads a shorter file as if NULs followed it.
    QByteArray bytes = start.left(kLength - 1);
    bytes.resize(kLength - 1, '\0');
    qsizetype end = bytes.indexOf('\n');
    qsizetype name = 2;
    while (name < bytes.size() && blank(bytes.at(name)))
        ++name;
    if (end < 0) {
        // No line break within reach: the interpreter's name must end before the bytes do, or it may
        // be cut short.
        qsizetype after = name;
        while (after < bytes.size() && !blank(bytes.at(after)) && bytes.at(after) != '\0')
            ++after;
        if (name >= bytes.size() || after >= bytes.size())
            return std::nullopt;
        end = bytes.size();
    }
    while (end > name && blank(bytes.at(end - 1)))
        --end;
    if (name >= end)
        return std::nullopt;
    qsizetype sep = name;
    while (sep < end && !blank(bytes.at(sep)) && bytes.at(sep) != '\0')
        ++sep;
    ScriptLine line;
    line.interpreter = bytes.mid(name, sep - name);
    if (sep < end && bytes.at(sep) != '\0') {
        qsizetype arg = sep;
        while (arg < end && blank(bytes.at(arg)))
            ++arg;
        // What follows is one argument, blanks and all, up to a NUL.
        const QByteArray rest = bytes.mid(arg, end - arg);
        line.argument = rest.left(rest.indexOf('\0') < 0 ? rest.size() : rest.indexOf('\0'));
    }
    return line;
}

std::optional<ScriptLine> ScriptLine::of(int fd)
{
    int err = 0;
    const FileHandle file = CheckedRead::reopen(fd, err);
    if (!file.isOpen())
        return std::nullopt;
    char buf[kLength];
    ssize_t n;
    while ((n = ::pread(file.get(), buf, sizeof buf, 0)) < 0 && errno == EINTR) {
    }
    return n > 0 ? parse(QByteArray(buf, int(n))) : std::nullopt;
}
