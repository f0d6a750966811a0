#pragma once

#include <QString>

// Texts that every part of the program shares, kept in one place so they cannot drift apart.
namespace ProgramTexts {

// The program's name: the title of its message boxes and the name of its pages' file type.
inline const QString kProgram = QStringLiteral("zenLattice");
// The line break of the texts the program shows and keeps.
inline const QString kCrLf = QStringLiteral("\r\n");

// How much of a text from outside a window shows (and so lays out) when it shows at most `most`
// characters: whole ones, never half of a pair.
inline qsizetype cutAt(const QString& text, qsizetype most)
{
    if (text.size() <= most)
        return text.size();
    return most > 0 && text.at(most).isLowSurrogate() && text.at(most - 1).isHighSurrogate() ? most - 1
                                                                                             : most;
}

// That much of the text, and "…" where there was more.
inline QString cutShort(const QString& text, qsizetype most)
{
    const qsizetype end = cutAt(text, most);
    return end == text.size() ? text : text.left(end) + QChar(0x2026);
}

} // namespace ProgramTexts
