#pragma once

#include "CannotCheck.h"
#include "StartState.h"
#include "files/PathWalk.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <climits>
#include <deque>
#include <utility>
#include <vector>

#include <sys/types.h>

// What a command names, each place walked once (PathWalk) and held from its judgement to its start,
// in the state the command will run in (StartState): the program, the interpreters a script's first
// line names as the system starts them, and every place a word of its arguments names
// (CommandWords): a file of any kind, a folder, or a name of nothing yet.
// - A relative word is read from the folder the command starts in and from every folder other words
//   name, since the command may go on in any of them, but never again from a folder it named itself
//   (as often as it appears: "cd .. && ls" reaches the parent, "cd ..; cd .." the grandparent); in a
//   text that may run it any number of times (a loop, a function, an alias, "eval", "trap"), until
//   it reaches no new folder ("cd .." up to the root).
// - A word with ".." is read as the system reads it and as a shell's "cd" does (LogicalPath), from
//   the name the shell gives the folder it is read from; the two part where a link comes before "..".
// - A word without "/" is also what the search path gives for it (ProgramSearch): the files a
//   program that starts it, a shell's "." and "bash FILE" would find. No other user may add one to
//   its folders (StartState), so a name it lacks needs no judging there.
// What cannot be checked (CannotCheck) is kept as such, to be asked about.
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

    // Places read from the folder `from` holds, where the command starts; `fromPath` is its name as
    // the system gives it, which the command gets as its PWD.
    HeldPlaces(int from, const QByteArray& fromPath, const StartState& state);

    // The index of no argument of the command's: the argument a script's first line gives its
    // interpreter.
    static constexpr int kNoArgument = -1;

    // The place a name leads to now, walked from the root or from `from`.
    static Place walk(const QByteArray& name, int from);

    // Holds the program as the first place: a regular file already walked.
    void holdProgram(const Place& program);
    // Holds the interpreters of the script at `script` and their own, as the system starts them
    // (started: this command starts them, so one others could redirect goes by its handle). True
    // where they end in a program that is no script.
    bool holdInterpreters(size_t script, bool started);
    // Holds the places the words of one argument name (index: the argument's, or kNoArgument). False
    // once no more words are read: more than kMostWords, or no file handles left.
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
    // A folder the command may go on in: the folder, the name a shell's "cd" gives it there, and how
    // many times each relative word (its index in m_relative) took the command there.
    struct Folder
    {
        int handle;
        dev_t device;
        ino_t inode;
        QByteArray path;    // as the system names it
        QByteArray logical; // as a shell names it
        std::vector<int> uses;
        int used(size_t word) const { return word < uses.size() ? uses[word] : 0; }
    };
    struct Relative
    {
        QString text;
        int count = 0; // how many words of the command give it; kRepeated: any number of times
    };
    static constexpr int kRepeated = INT_MAX;
    void cannotCheck(const CannotCheck& what);
    // Holds a walked place; one that cannot be checked is kept as such. Its index; -1: none held.
    int hold(const Place& place, const QByteArray& shownAs);
    // One word; index: the argument it is whole, or kNoArgument. Its index in m_relative, or kFromRoot.
    int holdWord(const QString& word, int index);
    // Whether one more name may be walked for the words.
    bool mayWalk();
    // The index in m_relative of a word read from the root, which is no relative word.
    static constexpr int kFromRoot = -1;
    // A word read from one of the folders, both as the system and as a shell reads it (relative: its
    // index in m_relative, or kFromRoot). index: the argument it is whole (handed on by its handle
    // where it names a file), or kNoArgument.
    void readFrom(const QString& word, int relative, size_t folder, int index);
    // A folder a word took the command to, from the folder `from`, unless another way took it there
    // with no more of any word; every relative word is then read from it in turn.
    void enter(const Place& place, const QByteArray& logical, size_t from, int relative);
    // Reads the words still to be read from the folders they may be read from.
    void readPending();
    void holdSearched(const QString& word);

    StartState m_state;
    QSet<QByteArray> m_searched; // the words looked for on the search path
    int m_words = 0;
    bool m_outOfHandles = false;
    bool m_tooManyFolders = false;
    int m_walks = 0;
    std::vector<Place> m_places;
    std::vector<CannotCheck> m_unchecked;
    std::vector<Folder> m_folders; // the start folder first
    std::vector<Relative> m_relative;
    QHash<QString, int> m_relativeIndex;
    QSet<QString> m_fromRoot;                     // the words from the root read so far
    std::deque<std::pair<int, size_t>> m_pending; // relative words to read, and the folder each
    QSet<std::pair<int, size_t>> m_read;          // those read already
};
