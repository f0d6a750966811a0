#pragma once

#include <QString>
#include <QStringView>

// How a word of a command names the home folder at its start, read one way wherever a command's
// words are read: "~" alone or before a "/", as a shell makes it the home in any word and the
// program makes it in an argument; and, in a command text, "$HOME" and "${HOME}" too.
namespace HomeForms {

// The length of a "~" at the word's start that stands for the home; 0 for none ("~name" is another's
// home or a folder of the shell's, never the user's).
qsizetype tilde(QStringView word);

// The length of "~", "$HOME" or "${HOME}" at the word's start, alone or before a "/"; 0 for none.
qsizetype any(QStringView word);

// The word with its home form, `length` long, made the home.
QString expanded(QStringView word, qsizetype length, const QString& home);

} // namespace HomeForms
