#pragma once

#include <QByteArray>
#include <optional>

// The first line of a script ("#!interpreter argument"), read as the system reads it to start the
// script: its interpreter and the one optional argument the system hands that interpreter before
// the script's name.
struct ScriptLine
{
    QByteArray interpreter;
    std::optional<QByteArray> argument;

    // As many bytes of a file's start as the system looks at (the last never part of the line).
    static constexpr int kLength = 256;

    // The line of a file's first bytes; none where the system would not start it as a script.
    static std::optional<ScriptLine> parse(const QByteArray& start);
    // What the first bytes of the file a handle holds say (a regular file, read through the handle,
    // never blocking): its line, none where it is no script, or the error that kept it from being
    // read, which says nothing about whether it is one.
    struct Reading;
    static Reading of(int fd);
};

struct ScriptLine::Reading
{
    std::optional<ScriptLine> line;
    int error = 0;
};
