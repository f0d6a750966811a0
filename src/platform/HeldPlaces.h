#pragma once

#include "CannotCheck.h"
#include "PathWalk.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

#include <sys/types.h>

// What a command names, each place walked once (PathWalk) and held from its judgement to its start,
// in the state the command will run in: the program, the interpreters a script's first line names as
// the system starts them, and every place a word of its arguments names (CommandWords): a file of
// any kind, a folder, or a name of nothing yet. A relative word is read from the folder the command
// starts in and from every folder another word names, since the command may go on in any of them.
// A word without "/" is also what the search path gives for it (ProgramSearch), as far as a program
// that starts it, a shell's "." or "bash FILE" would look, with the name of nothing yet it has in
// every folder before. What cannot be checked (CannotCheck) is kept as such, to be asked about.
class HeldPlaces
{
public:
    struct Place
    {
        enum class Kind {
            File, // anything but a folder
            Folder,
            Absent,    // a name of nothing yet: its walk reached a folder that has no such entry
            Unchecked, // any other end of its walk: what it names cannot be known (never held)
        };
        Kind kind = Kind::File;
        PathWalk walk;
        QByteArray name; // as the command names it
        int from = -1;   // the handle its name is read from; -1: the root
        // Others could make its name lead elsewhere at some step of its walk (Redirects): handed on
        // by its handle where it is the program, an interpreter or a whole argument.
        bool byHandle = false;
        int argument = -1; // the whole argument it is; -1: none
        // The program and each interpreter: the interpreter its first line names (its index), -1: none.
        int interpreter = -1;
        QByteArray interpreterArgument;
        bool hasInterpreterArgument = false;
        bool script = false; // its first line names an interpreter, or could not be read
    };

    // At most this many words of all arguments are read; a command with more asks, since the rest
    // could not be judged.
    static constexpr int kMostWords = 1024;
    // At most this many folders are read relative words from, the start folder among them, and this
    // many names walked for the words; a command that names more asks.
    static constexpr int kMostFolders = 32;
    static constexpr int kMostWalks = 4096;
    // As the system: at most this many interpreters between a script and the program that runs it.
    static constexpr int kMostInterpreters = 5;

    // Places read from the folder `from` holds, where the command starts.
    explicit HeldPlaces(int from);

    // The place a name leads to now, walked from the root or from `from`.
    static Place walk(const QByteArray& name, int from);

    // Holds the program as the first place: a regular file already walked.
    void holdProgram(const Place& program);
    // Holds the interpreters of the script at `script` and their own, as the system starts them
    // (started: this command starts them, so one others could redirect goes by its handle). True
    // where they end in a program that is no script.
    bool holdInterpreters(size_t script, bool started);
    // Holds the places the words of one argument name (index: the argument's; -1 for the argument a
    // script's first line gives its interpreter). False once no more words are read: more than
    // kMostWords, or no file handles left.
    bool holdWords(const QString& argument, int index);
    // Holds one argument as a whole file only (a page that is not trusted: the archive its question
    // names), where it names a regular file.
    void holdFile(const QString& argument, int index);

    const std::vector<Place>& places() const { return m_places; }
    // What cannot be checked, each once.
    const std::vector<CannotCheck>& unchecked() const { return m_unchecked; }
    bool tooManyWords() const { return m_words > kMostWords; }
    bool tooManyFolders() const { return m_tooManyFolders; }
    bool tooManyPlaces() const { return m_walks > kMostWalks; }

private:
    struct Folder
    {
        int handle;
        dev_t device;
        ino_t inode;
        QByteArray path;
    };
    void cannotCheck(const CannotCheck& what);
    // Holds a walked place; one that cannot be checked is kept as such. Its index; -1: none held.
    int hold(const Place& place, const QByteArray& shownAs);
    void holdWord(const QString& word, int index, const QString& argument);
    // Whether one more name may be walked for the words.
    bool mayWalk();
    // The word read from one of the folders; a folder it names is read from in turn.
    void holdFrom(const QString& word, size_t folder, int index, const QString& argument);
    void holdSearched(const QString& word);

    QString m_home;
    QSet<QByteArray> m_searched; // the words looked for on the search path
    int m_words = 0;
    bool m_outOfHandles = false;
    bool m_tooManyFolders = false;
    int m_walks = 0;
    std::vector<Place> m_places;
    std::vector<CannotCheck> m_unchecked;
    std::vector<Folder> m_folders; // the start folder first
    QStringList m_relative;        // the relative words so far, each once
    QSet<QString> m_relativeSeen;
};
