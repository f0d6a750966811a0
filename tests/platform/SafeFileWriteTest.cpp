#include "files/SafeFileWrite.h"
#include "base/ZlError.h"
#include "platform/SafeFileWriteNotices.h"
#include "support/FileModes.h"
#include "support/FileSizeLimit.h"
#include "support/TestDoubles.h"
#include "xml/CSimpleXML.h"
#include "xml/XmlDocument.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fcntl.h>

namespace {

struct Writer
{
    const char* name;
    std::function<bool(const QString&)> write; // true when it says the file was written
};

const QString kLongText = QString(3000, u'x');

std::vector<Writer> writers()
{
    return {
        {"small bytes",
         [](const QString& p) { return SafeFileWrite::replaceFile(p, QByteArray(1000, 'a')); }},
        {"large bytes",
         [](const QString& p) { return SafeFileWrite::replaceFile(p, QByteArray(200000, 'b')); }},
        {"XML document",
         [](const QString& p) {
             XmlDocument doc;
             return doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>") + kLongText +
                                QStringLiteral("</a>")) &&
                    doc.save(p);
         }},
        {"settings document",
         [](const QString& p) {
             CSimpleXML x;
             x.CreateDocAndHeaderElement(QStringLiteral("MostRecentlyUsed"), QStringLiteral("MRU"));
             x.CreateHeaderSubElement(QStringLiteral("Address"), kLongText);
             try {
                 x.Save(p);
                 return true;
             } catch (const ZlError& e) {
                 return e.number != 75; // the failure is the file access error
             }
         }},
    };
}

const QByteArray kOld = "<old page of some bytes/>";

} // namespace

TEST(SafeFileWrite, AShortWriteLeavesTheOldFileWholeAndSaysSo)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.wvm"));
        ASSERT_TRUE(putFileBytes(file, kOld));
        // The child answers 0 when the writer reported the failure, 1 when it claimed success.
        const int code = runWithFileSizeLimit(100, [&] { return w.write(file) ? 1 : 0; });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(fileBytes(file), kOld);
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("page.wvm")})
            << "nothing left behind";
    }
}

TEST(SafeFileWrite, AShortWriteOfANewFileLeavesNoFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.xml"));
    QString error;
    const int code = runWithFileSizeLimit(100, [&] {
        return SafeFileWrite::replaceFile(file, QByteArray(5000, 'c'), &error) || error.isEmpty() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the failure comes with the system's reason";
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
}

TEST(SafeFileWrite, AWriteThatGoesThroughReplacesTheFile)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.wvm"));
        ASSERT_TRUE(putFileBytes(file, kOld));
        EXPECT_TRUE(w.write(file));
        EXPECT_GT(fileBytes(file).size(), 900);
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("page.wvm")});
    }
}

TEST(SafeFileWrite, AFolderThatIsMissingIsAFailure)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(SafeFileWrite::replaceFile(dir.filePath(QStringLiteral("none/file.xml")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

const QByteArray kNew = "<new bytes/>";
const QByteArray kVictim = "the user's own file";

// Every entry of a folder, whatever it is, to see that nothing was added, removed or left behind.
QStringList everyEntry(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The kind of entry at path (S_IFMT bits), not followed through a link; 0 when there is none.
mode_t kindAt(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// A folder with the user's file beside the name written, and what the test plants at that name.
struct Planted
{
    QTemporaryDir dir;
    const QString at = dir.filePath(QStringLiteral("page.svg"));
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
};

} // namespace

// A name the program makes itself replaces only a regular file or nothing; whatever else stands
// there, and whatever a link there names, stays as it was, and the user is told what and why.
TEST(SafeFileWrite, AnOwnNameReplacesOnlyARegularFileOrNothing)
{
    struct Case
    {
        const char* name;
        std::function<bool(const Planted&)> plant;
        const char* told; // what the user is told stands there; null when the file is written
    };
    const Case cases[] = {
        {"nothing", [](const Planted&) { return true; }, nullptr},
        {"a regular file", [](const Planted& p) { return putFileBytes(p.at, kVictim); }, nullptr},
        {"a link to the user's file",
         [](const Planted& p) { return putFileBytes(p.victim, kVictim) && QFile::link(p.victim, p.at); },
         "A symbolic link"},
        {"a link to a file not there yet", [](const Planted& p) { return QFile::link(p.victim, p.at); },
         "A symbolic link"},
        {"a link to a regular file by a relative name",
         [](const Planted& p) {
             return putFileBytes(p.victim, kVictim) &&
                    ::symlink("victim.txt", QFile::encodeName(p.at).constData()) == 0;
         },
         "A symbolic link"},
        {"a folder", [](const Planted& p) { return QDir().mkdir(p.at); }, "A folder"},
        {"a named pipe",
         [](const Planted& p) { return ::mkfifo(QFile::encodeName(p.at).constData(), 0600) == 0; },
         "A named pipe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planted p;
        ASSERT_TRUE(c.plant(p));
        const QStringList before = everyEntry(p.dir.path());
        const mode_t kind = kindAt(p.at);
        const bool victimThere = QFile::exists(p.victim);
        testDoubles().msgBox.reset();
        QString error;
        const SafeFileWrite::Outcome outcome = SafeFileWrite::replaceOwnFile(p.at, kNew, nullptr, &error);
        if (!c.told) {
            EXPECT_EQ(outcome, SafeFileWrite::Outcome::Written);
            EXPECT_EQ(fileBytes(p.at), kNew);
            EXPECT_TRUE(testDoubles().msgBox.shown.empty());
            continue;
        }
        EXPECT_EQ(outcome, SafeFileWrite::Outcome::Refused);
        EXPECT_EQ(everyEntry(p.dir.path()), before) << "nothing added, nothing left behind";
        EXPECT_EQ(kindAt(p.at), kind) << "what stands there stays";
        EXPECT_EQ(QFile::exists(p.victim), victimThere);
        if (victimThere) {
            EXPECT_EQ(fileBytes(p.victim), kVictim);
        }
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        const MsgBox::Request& box = testDoubles().msgBox.shown[0];
        EXPECT_EQ(box.icon, MsgBox::Icon::Exclamation);
        EXPECT_EQ(box.buttons, MsgBox::Buttons::Ok);
        EXPECT_TRUE(box.text.contains(p.at)) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QLatin1String("not written"))) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(QLatin1String(c.told))) << box.text.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.told))) << error.toStdString();
    }
}

// A name the user gave is written where its links lead, as it always was: the file they name is
// replaced, or made when it is not there yet, and the links stay.
TEST(SafeFileWrite, AGivenNameIsWrittenWhereItsLinksLead)
{
    struct Case
    {
        const char* name;
        std::function<bool(const Planted&)> plant;
    };
    const Case cases[] = {
        {"a link",
         [](const Planted& p) { return putFileBytes(p.victim, kVictim) && QFile::link(p.victim, p.at); }},
        {"a link by a relative name",
         [](const Planted& p) {
             return putFileBytes(p.victim, kVictim) &&
                    ::symlink("victim.txt", QFile::encodeName(p.at).constData()) == 0;
         }},
        {"a chain of two links",
         [](const Planted& p) {
             const QString middle = p.dir.filePath(QStringLiteral("middle"));
             return putFileBytes(p.victim, kVictim) && QFile::link(p.victim, middle) &&
                    QFile::link(middle, p.at);
         }},
        {"a link to a file not there yet", [](const Planted& p) { return QFile::link(p.victim, p.at); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Planted p;
        ASSERT_TRUE(c.plant(p));
        testDoubles().msgBox.reset();
        EXPECT_TRUE(SafeFileWrite::replaceFile(p.at, kNew));
        EXPECT_EQ(kindAt(p.at), mode_t(S_IFLNK));
        EXPECT_EQ(fileBytes(p.victim), kNew);
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    }
}

// A link planted at the name while the bytes are being written is never written through: a name
// the program made is then left alone (and the user told); for a name the user gave, the rename
// replaces the late link itself, never the file it names.
TEST(SafeFileWrite, ALinkPlantedWhileTheBytesAreWrittenIsNeverWrittenThrough)
{
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "a name the program made" : "a name the user gave");
        Planted p;
        ASSERT_TRUE(putFileBytes(p.at, "<old/>"));
        ASSERT_TRUE(putFileBytes(p.victim, kVictim));
        testDoubles().msgBox.reset();
        WhileTemporaryWritten planting([&](const QString&) {
            QFile::remove(p.at);
            QFile::link(p.victim, p.at);
        });
        if (own) {
            EXPECT_EQ(SafeFileWrite::replaceOwnFile(p.at, kNew, nullptr), SafeFileWrite::Outcome::Refused);
            EXPECT_EQ(kindAt(p.at), mode_t(S_IFLNK));
            EXPECT_EQ(testDoubles().msgBox.shown.size(), 1u);
        } else {
            EXPECT_TRUE(SafeFileWrite::replaceFile(p.at, kNew));
            EXPECT_EQ(fileBytes(p.at), kNew);
            EXPECT_EQ(kindAt(p.at), mode_t(S_IFREG));
        }
        EXPECT_EQ(planting.seen.size(), 1u);
        EXPECT_EQ(fileBytes(p.victim), kVictim);
        EXPECT_EQ(everyEntry(p.dir.path()),
                  QStringList({QStringLiteral("page.svg"), QStringLiteral("victim.txt")}));
    }
}

// The temporary file is its owner's alone while the bytes go in; the file then takes the mode of
// the one it replaces, or the default of a new file under the umask, or the mode the caller gives.
TEST(SafeFileWrite, TheFileIsPrivateWhileWrittenAndThenTakesItsMode)
{
    struct Case
    {
        const char* name;
        int existing; // the mode of the file replaced; -1 for none
        mode_t umask;
        std::optional<unsigned> given; // only the program's own names are given one
        int expected;
    };
    const Case cases[] = {
        {"a file of 0640 stays 0640", 0640, 022, {}, 0640},
        {"a file readable by all stays so under a strict umask", 0644, 077, {}, 0644},
        {"a file of 0600 stays 0600", 0600, 0, {}, 0600},
        {"a new file under umask 022", -1, 022, {}, 0644},
        {"a new file under umask 027", -1, 027, {}, 0640},
        {"a new file under no umask", -1, 0, {}, 0666},
        {"the mode given over the one replaced", 0644, 022, 0600, 0600},
        {"the mode given to a new file", -1, 077, 0640, 0640},
    };
    for (const bool own : {true, false}) {
        for (const Case& c : cases) {
            if (c.given && !own)
                continue;
            SCOPED_TRACE(std::string(c.name) + (own ? ", own name" : ", given name"));
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("page.wvm"));
            if (c.existing >= 0) {
                ASSERT_TRUE(putFileBytes(file, "<old/>"));
                ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.existing)), 0);
            }
            const ScopedUmask umask(c.umask);
            const WhileTemporaryWritten watch;
            if (own) {
                EXPECT_EQ(SafeFileWrite::replaceOwnFile(file, kNew, nullptr, nullptr, nullptr, c.given),
                          SafeFileWrite::Outcome::Written);
            } else {
                EXPECT_TRUE(SafeFileWrite::replaceFile(file, kNew));
            }
            EXPECT_EQ(modeAt(file), c.expected);
            ASSERT_EQ(watch.seen.size(), 1u);
            EXPECT_GE(watch.seen[0].mode, 0);
            EXPECT_EQ(watch.seen[0].mode & 077, 0) << "readable by its owner alone while written";
        }
    }
}

// A page rewritten in place (its owner kept) that fails part-way, on a full disk, gets back what
// it held: the same file, the same bytes.
TEST(SafeFileWrite, ARewriteInPlaceThatFailsPutsBackWhatWasThere)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.wvm"));
    const QByteArray old(60, 'o');
    ASSERT_TRUE(putFileBytes(file, old));
    struct stat before
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    // The child answers with a bit for each thing it got wrong.
    const int code = runWithFileSizeLimit(100, [&] {
        const int folder =
            ::open(QFile::encodeName(dir.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const SafeFileWrite::Result r =
            SafeFileWrite::rewriteAt(folder, "page.wvm", before, QByteArray(5000, 'n'), old);
        return r.outcome == SafeFileWrite::Outcome::Failed ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fileBytes(file), old);
    struct stat after
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("page.wvm")});
}

// A file written whose folder could not be synced afterwards is there: the writers say it was
// written (the one given a window tells the user it may not be on the disk yet).
TEST(SafeFileWrite, AFileWrittenWhoseFolderCouldNotBeSyncedCountsAsWritten)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("map.wvm"));
    const FolderSyncFails sync(EIO);
    int notSynced = 0;
    EXPECT_TRUE(SafeFileWrite::replaceFile(file, kNew, nullptr, nullptr, &notSynced));
    EXPECT_EQ(notSynced, EIO);
    EXPECT_EQ(fileBytes(file), kNew);

    testDoubles().msgBox.reset();
    EXPECT_EQ(SafeFileWrite::replaceOwnFile(file, kOld, nullptr), SafeFileWrite::Outcome::Written);
    EXPECT_EQ(fileBytes(file), kOld);
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(testDoubles().msgBox.shown[0].text,
              QStringLiteral("The file was written, but may not be on the disk yet: ") + file +
                  QStringLiteral("\r\nIts folder could not be synced: ") +
                  QString::fromLocal8Bit(std::strerror(EIO)));
}

// A write cut short while the bytes go in (its process killed) leaves the file as it was and no
// temporary file behind, where the file system makes files without a name.
TEST(SafeFileWrite, AWriteCutShortLeavesNoTemporaryFileBehind)
{
    QTemporaryDir dir;
    if (const int probe =
            ::open(QFile::encodeName(dir.path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        probe >= 0) {
        ::close(probe);
    } else {
        GTEST_SKIP() << "no files without a name on this file system: " << std::strerror(errno);
    }
    const QString file = dir.filePath(QStringLiteral("page.wvm"));
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "over a file" : "a new file");
        QFile::remove(file);
        if (existing) {
            ASSERT_TRUE(putFileBytes(file, kOld));
        }
        const int code =
            runInChild([] { return true; },
                       [&] {
                           SafeFileWrite::setTemporaryWrittenHook([](const QString&) { ::_exit(7); });
                           SafeFileWrite::replaceFile(file, kNew);
                           return 0;
                       });
        EXPECT_EQ(code, 7) << "cut short while written";
        EXPECT_EQ(folderEntries(dir.path()),
                  existing ? QStringList{QStringLiteral("page.wvm")} : QStringList());
        EXPECT_EQ(fileBytes(file), existing ? kOld : QByteArray());
    }
}
