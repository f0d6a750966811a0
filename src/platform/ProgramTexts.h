#pragma once

#include <QString>

// Texts that every part of the program shares, kept in one place so they cannot drift apart.
namespace ProgramTexts {

// The program's name: the title of its message boxes and the name of its pages' file type.
inline const QString kProgram = QStringLiteral("zenLattice");
// The line break of the texts the program shows and keeps.
inline const QString kCrLf = QStringLiteral("\r\n");

} // namespace ProgramTexts
