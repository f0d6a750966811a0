#pragma once

#include <QString>
#include <QStringList>

// Which words of a command may name a place, with no knowledge of any program's options: each
// argument whole; inside it, each part between blanks, "=" and the characters a command text uses
// to join commands, redirect or quote (so "--file=F", "VAR=F" and a script given to "-c" are read);
// and what follows a short option's letter ("-fF"). Whether such a word does name a place is for the
// file system to say (isName).
namespace CommandWords {

// The words of one argument that may name a place, each once, the whole argument first.
QStringList of(const QString& argument);

// The word names a place: it holds a "/", or names an entry of the folder the command starts in
// (folder, a handle; -1 for none, where only a word with a "/" does).
bool isName(const QString& word, int folder);

} // namespace CommandWords
