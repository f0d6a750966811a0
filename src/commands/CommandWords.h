#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

// Which words of a command's argument may name a place, with no knowledge of any program's options.
// An argument is read whole, as the program gets it, and as a POSIX shell reads a command text where
// that is plain: quotes are removed, so a quoted text is one word (read again as a command text of
// its own where it holds blanks, quotes or a command's joining and redirecting characters); the words
// part at blanks and at ";", "|", "&", "<", ">", "(", ")". In each word:
// - "~", "~/…", "$HOME/…" and "${HOME}/…" at its start are the user's home (the word as written
//   is read too, for a program that takes it as it stands);
// - a leading "@" is read off (compilers and curl read the file named after it);
// - the value after "=" is read whole, and every part between "=", ":" and "," too;
// - after a short option ("-xvfF"), each letter may end the options and begin a name;
// - a web address ("scheme://…", other than "file:") is no place;
// - "cd" with no folder is the home ("cd -", "pushd" and "popd" go back to a folder named before).
// Some words cannot be read plainly; each comes once, as doubtful, never split further:
// - one that holds anything by which a shell or a program may make a name (another variable's "$",
//   "`", "*", "?", "[", "{", a "\" left after the quotes, "~name");
// - "cd" with no folder where no home is given: the folder a command text goes on in is not named;
// - one that sets or names a variable or shell option by which names or folders are found
//   (NameFinders): an assignment anywhere ("HOME=…", "HOME+=…", "HOME[0]=…", also after "env" or
//   "export"), or the name alone ("unset PATH", "-uPATH", "shopt -s cdable_vars", "-Oautocd");
// - one that holds a NUL character, where the system cuts it short: the whole argument then.
// Whether a plain word does name a place is for the file system to say (isName).
namespace CommandWords {

enum class Doubt {
    None,
    Pattern,      // a shell or the program may read it as a pattern or a variable
    FolderChange, // the folder it changes to is not named (no home is known)
    Variable,     // it changes or names a variable or shell option by which names are found
    Nul,          // it holds a NUL character
};

struct Word
{
    QString text;
    Doubt doubt = Doubt::None;
    QString variable; // for Doubt::Variable, the variable or option it names
    bool doubtful() const { return doubt != Doubt::None; }
};

// Hands each word of one argument to `take`, the whole argument first, until `take` says false. A
// name comes once for each word of the text that gives it (a command text may go somewhere twice by
// the same word: "cd ..; cd .."), a doubtful word once. home: the user's home folder, for the home
// forms above (empty: none is read). True where the text may run its words more than once
// (Repeats), so that a word given once may still take the command somewhere any number of times.
bool read(const QString& argument, const QString& home, const std::function<bool(const Word&)>& take);

// Every word of one argument, for tests and tools.
QList<Word> of(const QString& argument, const QString& home);

// The word names a place: it holds a "/" (and is shorter than the longest path the system takes), or
// names an entry of the folder the command starts in (folder, a handle; -1 for none, where only a
// word with a "/" does). A name that folder cannot hold (longer than its names may be) names nothing
// there; where the folder cannot be asked, the word may name anything, so it counts.
bool isName(const QString& word, int folder);

// A web address, "scheme://…", of any scheme but "file".
bool isWebAddress(QStringView word);

} // namespace CommandWords
