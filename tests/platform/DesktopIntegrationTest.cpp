/*
 * Checks how a program is registered with a Linux desktop and removed again: as a desktop entry
 * and a MIME package under the user's data folder, and as keys under the registry's ClassesRoot.
 * The fixture points XDG_DATA_HOME at a temporary folder before each of its tests, so whatever
 * CGeneral writes there can be read back from disk. Notifications to the desktop go to the shell
 * double, whose recorded calls are inspected. The tests without the fixture only compare the text
 * that DesktopIntegration's static functions build.
 */
#include "platform/DesktopIntegration.h"
#include "platform/CGeneral.h"
#include "support/TestDoubles.h"
#include "xml/XmlDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty text, so the checks on its content fail without
// stopping the test.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Gives back every match, so comparing with a list of one also proves that no second such line
// exists.
QStringList linesStartingWith(const QString& text, const QString& prefix)
{
    QStringList out;
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(prefix))
            out << line;
    return out;
}

// The user's data folder is a private one for each test, never the real one.
class DesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = qgetenv("XDG_DATA_HOME");
        // An unset variable and one set to nothing both read as empty; the flag tells them apart,
        // so that TearDown unsets the first and restores the second.
        m_hadPrevious = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
    }
    void TearDown() override
    {
        if (m_hadPrevious)
            qputenv("XDG_DATA_HOME", m_previous);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    QTemporaryDir home;

private:
    QByteArray m_previous;
    bool m_hadPrevious = false;
};

TEST_F(DesktopTest, AssociationWritesTheDesktopEntryAndMimeTypeAndRemovesThemAgain)
{
    // Stops the test before anything is written if the default data folder is not the temporary
    // one.
    ASSERT_EQ(DesktopIntegration::defaultDataHome(), home.path());
    CGeneral general;
    general.AssociateFileExtension("zenLattice", "zenLattice Map Page", "\"/opt/zen lattice/bin/zenlattice\"",
                                   ".wvm", "", "/opt/zen lattice/share/zenlattice.png");
    EXPECT_TRUE(general.desktopAssociationWritten());

    const QString entryPath = home.filePath("applications/zenlattice.desktop");
    const QString mimePath = home.filePath("mime/packages/zenlattice.xml");
    const QString entry = readText(entryPath);
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    // The command was handed over already in quotes, yet the entry holds one pair; %u stays
    // outside them as an argument of its own.
    EXPECT_EQ(linesStartingWith(entry, "Exec="), QStringList{R"(Exec="/opt/zen lattice/bin/zenlattice" %u)"});
    // The type is put together from the key in lower case and the extension without its dot:
    // "zenLattice" and ".wvm" give x-zenlattice-wvm.
    EXPECT_EQ(linesStartingWith(entry, "MimeType="),
              QStringList{"MimeType=application/x-zenlattice-wvm;x-scheme-handler/zenlattice;"});
    EXPECT_EQ(linesStartingWith(entry, "Icon="), QStringList{"Icon=/opt/zen lattice/share/zenlattice.png"});
    EXPECT_EQ(linesStartingWith(entry, "Type="), QStringList{"Type=Application"});

    XmlDocument mime;
    ASSERT_TRUE(mime.loadXml(readText(mimePath))) << mime.parseError().toStdString();
    const XmlNode type = mime.documentElement().firstChildElement("mime-type");
    EXPECT_EQ(type.attribute("type"), "application/x-zenlattice-wvm");
    EXPECT_EQ(type.firstChildElement("glob").attribute("pattern"), "*.wvm");
    EXPECT_EQ(type.firstChildElement("comment").text(), "zenLattice Map Page");

    // The keys the program keeps, with the file name as one argument.
    EXPECT_EQ(general.QueryValue(".wvm", ""), "zenLattice");
    EXPECT_EQ(general.QueryValue("zenLattice", ""), "zenLattice Map Page");
    EXPECT_EQ(general.QueryValue("zenLattice\\shell\\open\\command", ""),
              R"("/opt/zen lattice/bin/zenlattice" "%1")");
    EXPECT_TRUE(Registry().keyExists({Registry::RootKey::ClassesRoot, "zenLattice"}));
    // Only the value's presence counts here, not its text.
    EXPECT_TRUE(Registry().value({Registry::RootKey::ClassesRoot, "zenLattice"}, "URL Protocol").has_value());

    // The desktop is told, through the shell double.
    const auto& calls = testDoubles().shell.calls;
    // An assertion, since the lines below index the first two calls.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].target, "update-mime-database");
    EXPECT_EQ(calls[0].arguments, QStringList{home.filePath("mime")});
    EXPECT_EQ(calls[1].target, "update-desktop-database");

    general.RemoveFileAssociation("zenLattice", ".wvm");
    EXPECT_FALSE(QFile::exists(entryPath));
    EXPECT_FALSE(QFile::exists(mimePath));
    EXPECT_EQ(general.QueryValue(".wvm", ""), "");
    EXPECT_FALSE(Registry().keyExists({Registry::RootKey::ClassesRoot, "zenLattice"}));
    EXPECT_FALSE(Registry().keyExists({Registry::RootKey::ClassesRoot, ".wvm"}));
}

TEST_F(DesktopTest, NewDocumentAndIconKeysAreWrittenOnlyWhenGiven)
{
    CGeneral general;
    general.AssociateFileExtension("zenLattice", "Map", "/usr/bin/zenlattice", ".wvm", "NewPage.xml", "");
    EXPECT_EQ(general.QueryValue(".wvm\\ShellNew", "FileName"), "NewPage.xml");
    // An empty icon path leaves out the key altogether.
    EXPECT_FALSE(Registry().keyExists({Registry::RootKey::ClassesRoot, "zenLattice\\DefaultIcon"}));
    EXPECT_TRUE(
        linesStartingWith(readText(home.filePath("applications/zenlattice.desktop")), "Icon=").isEmpty());
    general.RemoveFileAssociation("zenLattice", ".wvm");
    EXPECT_FALSE(Registry().keyExists({Registry::RootKey::ClassesRoot, ".wvm"}));
}

// One unusable field is enough for install to refuse: a key of dots alone, an empty or slashed
// extension, or no program.
TEST_F(DesktopTest, UnusableNamesWriteNothing)
{
    const struct
    {
        QString appKey, exe, extension;
    } cases[] = {{"...", "/usr/bin/zl", ".wvm"},
                 {"zenLattice", "/usr/bin/zl", ""},
                 {"zenLattice", "/usr/bin/zl", ".w/vm"},
                 {"zenLattice", "", ".wvm"}};
    for (const auto& c : cases) {
        DesktopIntegration desktop(home.path());
        EXPECT_FALSE(desktop.install({c.appKey, "Map", c.exe, c.extension, ""}));
    }
    // Looked at after all the cases: a refusal leaves not even an empty subfolder behind.
    EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Spaces, quotes, apostrophes and parentheses bring on the quoting; inside it, the double quote,
// $, backtick and backslash each get a backslash. A percent sign is doubled without quotes, and an
// empty path becomes a quoted empty argument.
TEST(DesktopIntegration, ExecArgumentIsOneArgumentWhateverThePathHolds)
{
    const struct
    {
        QString path, exec;
    } cases[] = {
        {"/usr/bin/zenlattice", "/usr/bin/zenlattice"},
        {"/opt/zen lattice/zl", R"("/opt/zen lattice/zl")"},
        {R"(/opt/a"b$c`d\e/zl)", R"("/opt/a\"b\$c\`d\\e/zl")"},
        {"/opt/100%/zl", "/opt/100%%/zl"},
        {"/opt/it's (new)/zl", R"("/opt/it's (new)/zl")"},
        {"", R"("")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DesktopIntegration::execArgument(c.path), c.exec) << c.path.toStdString();

    // In the file, backslashes are doubled once more and nothing can start a line of its own.
    const QString entry =
        DesktopIntegration::desktopEntry({"zenLattice", "Map\nExec=/bin/evil", R"(/opt/a\b/zl)", ".wvm", ""});
    // Two rounds of escaping: a\b becomes a\\b as an argument, then a\\\\b as a value in the file.
    EXPECT_EQ(linesStartingWith(entry, "Exec="), QStringList{R"(Exec="/opt/a\\\\b/zl" %u)"});
    // The line break is written as a backslash and an n, so the second Exec= stays inside the
    // comment's value.
    EXPECT_EQ(linesStartingWith(entry, "Comment="), QStringList{R"(Comment=Map\nExec=/bin/evil)"});
}

TEST(DesktopIntegration, MimeCommentIsEscaped)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXml(
        DesktopIntegration::mimePackage({"zenLattice", "Maps <&> \"pages\"", "/zl", ".WVM", ""})));
    const XmlNode type = doc.documentElement().firstChildElement("mime-type");
    EXPECT_EQ(type.firstChildElement("comment").text(), "Maps <&> \"pages\"");
    EXPECT_EQ(type.firstChildElement("glob").attribute("pattern"), "*.wvm");
}

} // namespace
