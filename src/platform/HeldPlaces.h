#pragma once

#include "PathWalk.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// What a command names, each place walked once (PathWalk) and held from its judgement to its start:
// the program, the interpreters a script's first line names as the system starts them, and every
// place a word of its arguments names (CommandWords), read from the folder the command starts in:
// a file of any kind, a folder, a name of nothing yet, or a name that could not be walked. A word
// that names no entry there but names a program on the search path is that program, as a program
// that starts it finds it, with the name of nothing yet it has in every folder of the search path
// before its own. A word that cannot be read plainly is kept as it is, to be asked about.
class HeldPlaces
{
public:
    struct Place
    {
        enum class Kind {
            File, // anything but a folder
            Folder,
            Absent,    // a name of nothing yet: its walk reached a folder that has no such entry
            Unchecked, // any other end of its walk: what it names cannot be known
        };
        Kind kind = Kind::File;
        PathWalk walk;
        QByteArray name; // as the command names it
        int from = -1;   // the handle its name is read from; -1: the root
        // Others could make its name lead elsewhere at some step of its walk: handed on by its handle
        // where it is the program, an interpreter or a whole argument.
        bool byHandle = false;
        int argument = -1; // the whole argument it is; -1: none
        // The program and each interpreter: the interpreter its first line names (its index), -1: none.
        int interpreter = -1;
        QByteArray interpreterArgument;
        bool hasInterpreterArgument = false;
    };

    // At most this many words of all arguments are read; a command with more asks, since the rest
    // could not be judged.
    static constexpr int kMostWords = 1024;
    // As the system: at most this many interpreters between a script and the program that runs it.
    static constexpr int kMostInterpreters = 5;

    // Places read from the folder `from` holds.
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
    // script's first line gives its interpreter). False once more words than kMostWords are read.
    bool holdWords(const QString& argument, int index);
    // Holds one argument as a whole file only (a page that is not trusted: the archive its question
    // names), where it names a regular file.
    void holdFile(const QString& argument, int index);

    const std::vector<Place>& places() const { return m_places; }
    // The words that cannot be read plainly.
    const QStringList& doubtful() const { return m_doubtful; }
    bool tooManyWords() const { return m_words > kMostWords; }

private:
    void holdWord(const QString& word, int index, const QString& argument);
    void holdSearched(const QString& word);

    int m_from;
    QString m_home;
    QStringList m_searchPath;
    QSet<QByteArray> m_searched; // the words looked for on the search path
    int m_words = 0;
    std::vector<Place> m_places;
    QStringList m_doubtful;
};
