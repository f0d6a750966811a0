#include "commands/CommandWords.h"
#include "base/FileHandle.h"
#include "commands/ScriptLine.h"
#include "files/PathWalk.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

// The words of an argument that may name a place, read as a shell reads a command text where that is
// plain: the whole argument; its words with the quotes removed (a quoted text read again); in each,
// the home forms, a leading "@", the value after "=" whole and its parts, and what may follow a
// short option's letters. A web address is no place; "cd" with no folder is the home. A name comes
// once for each word that gives it. A word that cannot be read plainly comes whole, as doubtful: one
// a shell or program may read as a pattern or a variable ("?" below), one that sets or names a
// variable or shell option by which names or folders are found ("="), and an argument that holds a
// NUL ("0").
TEST(CommandWords, AWordIsReadAsAShellReadsItOrIsDoubtful)
{
    struct Case
    {
        const char* argument;
        QStringList words;
    };
    const Case cases[] = {
        {"hello", {"hello"}},
        {"X=1", {"X=1", "X", "1"}},
        {"--file=/srv/mk/Makefile", {"--file=/srv/mk/Makefile", "--file", "/srv/mk/Makefile"}},
        {". /srv/x.sh", {". /srv/x.sh", ".", "/srv/x.sh"}},
        {"cat<in.txt|sort>out;rm x", {"cat<in.txt|sort>out;rm x", "cat", "in.txt", "sort", "out", "rm", "x"}},
        {"\"a b\"", {"\"a b\"", "a b", "a", "b"}},
        {"cat 'x y'", {"cat 'x y'", "cat", "x y", "x", "y"}},
        {"a\\ b", {"a\\ b", "a b", "a", "b"}},
        {"-fMakefile", {"-fMakefile", "Makefile", "akefile", "kefile", "efile", "file", "ile", "le", "e"}},
        {"-C/srv/build", {"-C/srv/build", "/srv/build"}},
        {"-xvf/srv/a.tar", {"-xvf/srv/a.tar", "vf/srv/a.tar", "f/srv/a.tar", "/srv/a.tar"}},
        {"-C", {"-C"}},
        {"--all", {"--all"}}, // a long option has no letter's value
        {"--opt=h:p", {"--opt=h:p", "--opt", "h:p", "h", "p"}},
        {"a,b:c", {"a,b:c", "a", "b", "c"}},
        {"@/srv/opts.rsp", {"@/srv/opts.rsp", "/srv/opts.rsp"}},
        {"--data=@F", {"--data=@F", "--data", "F"}},
        {"~", {"~", "/home/u"}},
        {"~/notes.txt", {"~/notes.txt", "/home/u/notes.txt"}},
        {"source ~/team/env.sh", {"source ~/team/env.sh", "source", "~/team/env.sh", "/home/u/team/env.sh"}},
        {". \"$HOME/team/env.sh\"",
         {". \"$HOME/team/env.sh\"", ".", "$HOME/team/env.sh", "/home/u/team/env.sh"}},
        {"${HOME}/x", {"${HOME}/x", "/home/u/x"}},
        {"X=~/bin:~/x",
         {"X=~/bin:~/x", "X", "~/bin:~/x", "/home/u/bin:~/x", "~/bin", "/home/u/bin", "~/x", "/home/u/x"}},
        {"for f in PROJ/*/hook.sh; do . \"$f\"; done",
         {"for f in PROJ/*/hook.sh; do . \"$f\"; done", "for", "f", "in", "?PROJ/*/hook.sh", "do", ".", "?$f",
          "done"}},
        {"{/srv/x.sh,}", {"{/srv/x.sh,}", "?{/srv/x.sh,}"}},
        {"${VAR:-/srv/x}", {"${VAR:-/srv/x}", "?${VAR:-/srv/x}"}},
        {"cat ~bob/x", {"cat ~bob/x", "cat", "?~bob/x"}},
        {"--dir=$HOME/x", {"--dir=$HOME/x", "--dir", "$HOME/x", "/home/u/x"}},
        {"--dir=$HOMER/x", {"--dir=$HOMER/x", "?--dir=$HOMER/x"}},
        {"printf 'a\\b'", {"printf 'a\\b'", "printf", "?a\\b"}},
        {"echo `cat /srv/x`", {"echo `cat /srv/x`", "echo", "?`cat", "?/srv/x`"}},
        {"https://tmp/x", {}},
        {"--url=https://x/?a=*", {"--url=https://x/?a=*", "--url"}},
        {"file:///srv/x", {"file:///srv/x", "file", "///srv/x"}},
        {"x x", {"x x", "x", "x"}}, // a word met twice may take a command on twice
        {"cd ..; cd ..", {"cd ..; cd ..", "cd", "..", "cd", ".."}},
        {"a=a", {"a=a", "a"}},
        {"", {}},
        {"cd", {"cd", "/home/u"}},
        {"cd -; make", {"cd -; make", "cd", "-", "make"}},
        {"cd -P\nmake", {"cd -P\nmake", "cd", "-P", "/home/u", "make"}},
        {"cd /srv && make", {"cd /srv && make", "cd", "/srv", "make"}},
        {"cd -- sub", {"cd -- sub", "cd", "--", "sub"}},
        {"pushd +1", {"pushd +1", "pushd", "+1"}},
        {"popd", {"popd"}},
        {"grep cd notes.txt", {"grep cd notes.txt", "grep", "cd", "notes.txt"}},
        {"cd >/dev/null", {"cd >/dev/null", "cd", "/dev/null", "/home/u"}},
        {"cd 2>&1 sub", {"cd 2>&1 sub", "cd", "2", "1", "sub"}},
        {"echo x; popd 2>/dev/null", {"echo x; popd 2>/dev/null", "echo", "x", "popd", "2", "/dev/null"}},
        {"HOME=/srv", {"HOME=/srv", "=HOME=/srv"}},
        {"export PATH=/srv/bin:$PATH", {"export PATH=/srv/bin:$PATH", "export", "=PATH=/srv/bin:$PATH"}},
        {"env -u PATH", {"env -u PATH", "env", "-u", "=PATH"}},
        {"-uPATH", {"-uPATH", "=-uPATH"}},
        {"--unset=CDPATH", {"--unset=CDPATH", "=--unset=CDPATH"}},
        {"PATHS=x", {"PATHS=x", "PATHS", "x"}},
        {"HOME+=/../../opt", {"HOME+=/../../opt", "=HOME+=/../../opt"}},
        {"export HOME+=/x", {"export HOME+=/x", "export", "=HOME+=/x"}},
        {"PATH[0]=/srv", {"PATH[0]=/srv", "=PATH[0]=/srv"}},
        {"CDPATH[1]+=:/srv", {"CDPATH[1]+=:/srv", "=CDPATH[1]+=:/srv"}},
        {"X+=1", {"X+=1", "X+", "1"}},
    };
    const auto marked = [](const CommandWords::Word& w) {
        using Doubt = CommandWords::Doubt;
        switch (w.doubt) {
        case Doubt::None:
            break;
        case Doubt::Pattern:
            return QLatin1Char('?') + w.text;
        case Doubt::FolderChange:
            return QLatin1Char('!') + w.text;
        case Doubt::Variable:
            return QLatin1Char('=') + w.text;
        case Doubt::Nul:
            return QLatin1Char('0') + w.text;
        }
        return w.text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        QStringList got;
        for (const CommandWords::Word& w :
             CommandWords::of(QString::fromUtf8(c.argument), QStringLiteral("/home/u")))
            got << marked(w);
        EXPECT_EQ(got, c.words);
    }
    // What the system would cut short at its NUL comes whole, as such, and nothing of it as a name.
    const QString nul = QStringLiteral("sub") + QChar(0) + QStringLiteral("/x y");
    QStringList got;
    for (const CommandWords::Word& w : CommandWords::of(nul, QStringLiteral("/home/u")))
        got << marked(w);
    EXPECT_EQ(got, QStringList(u'0' + nul));
    // Where no home is known, "cd" alone goes to a folder nothing names.
    got.clear();
    for (const CommandWords::Word& w : CommandWords::of(QStringLiteral("cd && make"), {}))
        got << marked(w);
    EXPECT_EQ(got, (QStringList{"cd && make", "cd", "!cd", "make"}));
}

// Every variable and shell option by which a shell or a program finds a name or a folder is one list:
// a word that sets or names one is doubtful, naming it; a word that only looks like one is not.
TEST(CommandWords, AWordThatChangesWhereNamesAreFoundNamesWhatItChanges)
{
    struct Case
    {
        const char* argument;
        const char* variable; // empty: the word is no such change
    };
    const Case cases[] = {
        {"EXECIGNORE=/usr/bin/make:/bin/make", "EXECIGNORE"},
        {"LD_LIBRARY_PATH=lib", "LD_LIBRARY_PATH"},
        {"--unset=LD_PRELOAD", "LD_PRELOAD"},
        {"PS4=$(x)", "PS4"},
        {"BASH_ENV+=x", "BASH_ENV"},
        {"cdable_vars", "cdable_vars"},
        {"-Oautocd", "autocd"},
        {"PYTHONPATH=.", "PYTHONPATH"},
        {"XDG_DATA_DIRS=/srv", "XDG_DATA_DIRS"},
        {"CDPATH[1]+=:/srv", "CDPATH"},
        {"cdable", ""},
        {"LD", ""},
        {"MYPATH=x", ""},
        {"ld_preload=x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        QString variable;
        for (const CommandWords::Word& w : CommandWords::of(QString::fromUtf8(c.argument), {}))
            if (w.doubt == CommandWords::Doubt::Variable)
                variable = w.variable;
        EXPECT_EQ(variable, QLatin1String(c.variable));
    }
}

// A text with a loop, a function, an alias, "eval" or "trap" may run a word of it more than once.
TEST(CommandWords, ATextThatMayRunAWordAgainSaysSo)
{
    struct Case
    {
        const char* argument;
        bool repeats;
    };
    const Case cases[] = {
        {"until test -d tool; do cd ..; done", true},
        {"for i in 1 2; do cd ..; done", true},
        {"while :; do cd ..; done", true},
        {"select x in a; do cd ..; done", true},
        {"up() if cd ..; then :; fi; up", true},
        {"up () { cd ..; }; up", true},
        {"function up { cd ..; }; up", true},
        {"alias up='cd ..'; eval up", true},
        {"sh -c 'eval \"cd ..\"'", true},
        {"trap 'cd ..' USR1", true},
        {"cd ..; cd ..; ls", false},
        {"cd .. && (cd sub; ls)", false},
        {"grep forward notes.txt", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(CommandWords::read(QString::fromUtf8(c.argument), {},
                                     [](const CommandWords::Word&) { return true; }),
                  c.repeats);
    }
}

// Reading stops at the word where it is asked to, however long the argument.
TEST(CommandWords, ReadingStopsWhereAsked)
{
    QStringList many;
    for (int i = 0; i < 20000; ++i)
        many << QStringLiteral("w%1").arg(i);
    QStringList got;
    CommandWords::read(many.join(u' '), QStringLiteral("/home/u"), [&](const CommandWords::Word& w) {
        got << w.text;
        return got.size() < 4;
    });
    EXPECT_EQ(got, QStringList({many.join(u' '), "w0", "w1", "w2"}));
}

// A word names a place when it holds a "/" or names an entry of the folder the command starts in,
// whatever the entry is: a dangling link counts as much as a file.
TEST(CommandWords, AWordIsANameWhereTheFileSystemSaysSo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(putFileBytes(dir.filePath(QStringLiteral("hello")), "x"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), dir.filePath(QStringLiteral("dangling"))));
    const FileHandle folder(::open(native(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    ASSERT_TRUE(folder.isOpen());
    struct Case
    {
        QString word;
        int folder;
        bool name;
    };
    const Case cases[] = {
        {QStringLiteral("hello"), folder.get(), true},
        {QStringLiteral("dangling"), folder.get(), true},
        {QStringLiteral("."), folder.get(), true},
        {QStringLiteral("X"), folder.get(), false},
        {QStringLiteral("sub/later.sh"), folder.get(), true},
        {QStringLiteral("/nowhere/at/all"), -1, true},
        {QStringLiteral("hello"), -1, false},
        {QString::fromUtf8("he\0llo", 6), folder.get(), false},
        {QString(PATH_MAX, QLatin1Char('a')), folder.get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word.left(40).toStdString());
        EXPECT_EQ(CommandWords::isName(c.word, c.folder), c.name);
    }
}

// A script's first line as the system reads it: the interpreter up to a blank, one argument of the
// rest with its inner blanks, trailing blanks dropped; no line where the system would start none.
// Each case is also started for real: the system reads a line (ENOEXEC otherwise) exactly where the
// reading finds one.
TEST(ScriptLine, ReadAsTheSystemReadsIt)
{
    struct Case
    {
        QByteArray start;
        const char* interpreter; // nullptr: no script
        const char* argument;    // nullptr: none
    };
    const QByteArray longName = "#!/" + QByteArray(300, 'a') + "\n";
    const QByteArray longArgument = "#!/bin/true " + QByteArray(300, 'b') + "\n";
    // The line break as the last byte the system reads; a file that ends one byte before it; one
    // whose name runs past what is read.
    const QByteArray breakLast = "#!/" + QByteArray(ScriptLine::kLength - 4, 'c') + "\n";
    const QByteArray shortFile = "#!/" + QByteArray(ScriptLine::kLength - 4, 'd');
    const QByteArray cutName = "#!/" + QByteArray(ScriptLine::kLength - 3, 'e');
    const QByteArray breakLastName = breakLast.mid(2, breakLast.size() - 3), shortFileName = shortFile.mid(2);
    const Case cases[] = {
        {"#!/bin/true\necho", "/bin/true", nullptr},
        {"#!/bin/true", "/bin/true", nullptr},
        {"#!  /bin/true python3 \n", "/bin/true", "python3"},
        {"#!/bin/true   a b\t c  \n", "/bin/true", "a b\t c"},
        {"#!/bin/true\tz\n", "/bin/true", "z"},
        {QByteArray("#!/bin/true a\0b\n", 16), "/bin/true", "a"},
        {QByteArray("#!/bin/true\0a\n", 14), "/bin/true", nullptr},
        {"#!TEAM/bin/interp\n", "TEAM/bin/interp", nullptr},
        {"#!\n", nullptr, nullptr},
        {"#!   \t\n", nullptr, nullptr},
        {"echo\n", nullptr, nullptr},
        {"", nullptr, nullptr},
        {longName, nullptr, nullptr},
        {longArgument, "/bin/true", nullptr},
        {breakLast, breakLastName.constData(), nullptr},
        {shortFile, shortFileName.constData(), nullptr},
        {cutName, nullptr, nullptr},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray script = native(dir.filePath(QStringLiteral("script")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.left(40).toStdString());
        const auto line = ScriptLine::parse(c.start);
        ASSERT_EQ(line.has_value(), c.interpreter != nullptr);
        ASSERT_TRUE(putFileBytes(QFile::decodeName(script), c.start));
        ASSERT_EQ(::chmod(script.constData(), 0755), 0);
        const int started = runInChild([] { return true; },
                                       [&] {
                                           char* argv[] = {const_cast<char*>(script.constData()), nullptr};
                                           char* envp[] = {nullptr};
                                           ::execve(script.constData(), argv, envp);
                                           return errno;
                                       });
        EXPECT_EQ(started != ENOEXEC, line.has_value()) << "the system's start ended with " << started;
        if (!line)
            continue;
        EXPECT_EQ(line->interpreter, QByteArray(c.interpreter));
        if (c.start == longArgument) {
            // Cut where the system stops reading.
            EXPECT_EQ(line->argument, QByteArray(ScriptLine::kLength - 1 - 12, 'b'));
            continue;
        }
        EXPECT_EQ(line->argument.has_value(), c.argument != nullptr);
        if (c.argument) {
            EXPECT_EQ(*line->argument, QByteArray(c.argument));
        }
    }
}

// A walk ends where the system's look-up ends: "f/." is no folder; a path the system cannot name
// is refused with its error, never ended on a name it cannot show; a name of nothing tells the
// nearest folder there is and the rest of the path.
TEST(PathWalk, EndsWhereTheSystemEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/d")));
    ASSERT_TRUE(putFileBytes(root + QStringLiteral("/d/f"), "x"));
    for (const char* path : {"d/f/.", "d/f/./", "d/f//."}) {
        SCOPED_TRACE(path);
        const QByteArray full = native(root) + '/' + path;
        struct stat st
        {
        };
        ASSERT_NE(::stat(full.constData(), &st), 0);
        const int systems = errno;
        EXPECT_EQ(systems, ENOTDIR);
        EXPECT_EQ(PathWalk::walk(full).error(), systems);
    }
    const PathWalk folder = PathWalk::walk(native(root) + "/d/.");
    ASSERT_TRUE(folder.ended());
    EXPECT_EQ(folder.end().path, native(root) + "/d");

    const PathWalk absent = PathWalk::walk(native(root) + "/d/sub/later.sh");
    EXPECT_EQ(absent.error(), ENOENT);
    ASSERT_TRUE(absent.reached());
    EXPECT_EQ(absent.reached()->path, native(root) + "/d");
    EXPECT_EQ(absent.rest(), QByteArray("sub/later.sh"));

    // Deeper than the system can name: each name is short, the whole is longer than a path may be.
    const QByteArray part(200, 'n');
    std::vector<FileHandle> levels;
    levels.emplace_back(::open(native(root).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int i = 0; i < 25 && levels.back().isOpen(); ++i) {
        EXPECT_EQ(::mkdirat(levels.back().get(), part.constData(), 0755), 0);
        levels.emplace_back(
            ::openat(levels.back().get(), part.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    ASSERT_TRUE(levels.back().isOpen());
    const PathWalk tooDeep = PathWalk::walk(".", levels.back().get());
    EXPECT_EQ(tooDeep.error(), ENAMETOOLONG);
    EXPECT_FALSE(tooDeep.ended());
    // Removed by handle, as no path reaches them.
    for (size_t i = levels.size() - 1; i > 0; --i)
        EXPECT_EQ(::unlinkat(levels[i - 1].get(), part.constData(), AT_REMOVEDIR), 0);
}

// "dir/." is looked up in dir: where the user may not search it, the walk ends with the system's
// EACCES, not on dir. Run as another user, since root may search any folder.
TEST(PathWalk, AFolderTheUserMayNotSearchEndsAWalkThroughIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's walk can only be made by root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_EQ(::chmod(native(root).constData(), 0755), 0);
    const QByteArray closed = native(root) + "/closed";
    ASSERT_EQ(::mkdir(closed.constData(), 0644), 0);
    ASSERT_EQ(::chown(closed.constData(), 65534, 65534), 0);
    const int code = runInChild(
        [] { return ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0; },
        [&] {
            if (::access((closed + "/.").constData(), F_OK) == 0 || errno != EACCES)
                return 2;
            const PathWalk w = PathWalk::walk(closed + "/.");
            const PathWalk bare = PathWalk::walk(closed + "/");
            return w.error() == EACCES && bare.ended() ? 0 : 1;
        });
    EXPECT_EQ(code, 0);
}
