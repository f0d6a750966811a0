#include "ScriptLine.h"

#include "files/CheckedRead.h"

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
    // The system looks at the first kLength bytes, and reads a shorter file as if NULs followed it.
    QByteArray buf = start.left(kLength);
    buf.resize(kLength, '\0');
    const qsizetype last = kLength - 1;
    // The first of [from, to] that is no blank, or that ends a name; -1 for none.
    const auto nonBlank = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i <= to; ++i)
            if (!blank(buf.at(i)))
                return i;
        return qsizetype(-1);
    };
    const auto terminator = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i <= to; ++i)
            if (blank(buf.at(i)) || buf.at(i) == '\0')
                return i;
        return qsizetype(-1);
    };
    qsizetype end = buf.indexOf('\n');
    if (end < 0) {
        // No line break within reach: the interpreter's name must end within the bytes read (the last
        // one never part of the line), or it may be cut short.
        const qsizetype first = nonBlank(2, last);
        if (first < 0 || terminator(first, last) < 0)
            return std::nullopt;
        end = last;
    }
    while (blank(buf.at(end - 1)))
        --end;
    const qsizetype name = nonBlank(2, end);
    if (name < 0 || name == end)
        return std::nullopt;
    const qsizetype sep = terminator(name, end);
    const qsizetype arg = sep >= 0 && buf.at(sep) != '\0' ? nonBlank(sep, end) : -1;
    // Each ends at the first NUL: the one the system puts at the line's end, after the name where an
    // argument follows, or one of the file's own.
    const auto text = [&](qsizetype from, qsizetype to) {
        const QByteArray part = buf.mid(from, to - from);
        const qsizetype nul = part.indexOf('\0');
        return nul < 0 ? part : part.left(nul);
    };
    ScriptLine line;
    line.interpreter = text(name, arg >= 0 ? sep : end);
    if (arg >= 0)
        line.argument = text(arg, end);
    return line;
}

ScriptLine::Reading ScriptLine::of(int fd)
{
    Reading r;
    const FileHandle file = CheckedRead::reopen(fd, r.error);
    if (!file.isOpen()) {
        if (r.error == 0)
            r.error = EIO;
        return r;
    }
    char buf[kLength];
    ssize_t n;
    while ((n = ::pread(file.get(), buf, sizeof buf, 0)) < 0 && errno == EINTR) {
    }
    if (n < 0)
        r.error = errno;
    else
        r.line = parse(QByteArray(buf, int(n)));
    return r;
}
