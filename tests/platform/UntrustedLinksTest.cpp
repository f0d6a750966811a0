#include "platform/UntrustedLinks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(UntrustedLinks, OnlyWebAndMailAddressesAndMapPagesOpenWithoutAsking)
{
    struct Case
    {
        const char* address;
        bool free;
    };
    const Case cases[] = {
        {"http://example.com/a", true},
        {"HTTPS://example.com/b?q=1#top", true},
        {"mailto:someone@example.com", true},
        {"http://example.com/maps/Page.WVM", true},
        // A map page is a file that is there: one that is not asks (the loads are below).
        {"/home/me/maps/page.wvm", false},
        {"C:\\maps\\Page.WVM", false},
        {"file:///home/me/page.wvm", false},
        // Mentioning a web address anywhere but in the scheme changes nothing.
        {"file:///etc/passwd?http://x", false},
        {"file:///usr/bin/xterm#http://", false},
        {"smb://host/share/x.desktop?http://", false},
        {"javascript:alert(1)//http://x", false},
        {"/usr/bin/xterm#.wvm", false},
        {"file:///usr/bin/xterm#.wvm", false},
        {"/page.wvm?http://x", false},
        // Folders and every other file or scheme ask.
        {"/etc", false},
        {"/etc/", false},
        {"/home/me/notes.txt", false},
        {"C:\\Windows\\notepad.exe", false},
        {"ftp://example.com/a.wvm", false},
        {"data:text/html,<b>x</b>", false},
        {"http:", false},
        {"http:///etc/passwd", false},
        {"", false},
        {" http://example.com", false},
        {"http://example.com/\nx", false},
        {"http://exa\xE2\x80\xAEmple.com", false}, // a right-to-left override
    };
    for (const Case& c : cases)
        EXPECT_EQ(UntrustedLinks::opensWithoutAsking(QString::fromUtf8(c.address)), c.free) << c.address;
}

TEST(UntrustedLinks, ControlCharactersBecomeVisibleMarks)
{
    struct Case
    {
        QString text, shown;
    };
    const Case cases[] = {
        {QStringLiteral("/usr/bin/touch a b"), QStringLiteral("/usr/bin/touch a b")},
        {QStringLiteral("rm\r\n\t-rf"), QStringLiteral("rm<CR><LF><TAB>-rf")},
        {QStringLiteral("a") + QChar(0x1B) + QChar(0x7F) + QChar(0x85) + QStringLiteral("b"),
         QStringLiteral("a<U+001B><U+007F><U+0085>b")},
        {QStringLiteral("x") + QChar(0x2028) + QChar(0x202E) + QChar(0x200B) + QStringLiteral("y"),
         QStringLiteral("x<U+2028><U+202E><U+200B>y")},
        // Letters of every script stay as they are, those outside the basic plane too.
        {QStringLiteral("Zürich ") + QString::fromUtf8("\xF0\x9F\x97\xBA"),
         QStringLiteral("Zürich ") + QString::fromUtf8("\xF0\x9F\x97\xBA")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UntrustedLinks::visibleControls(c.text), c.shown) << c.text.toStdString();
}

// What a link of a page that is not trusted does, against real files: only a regular file named
// with the page extension (in any letter case), given whole, is loaded as a page, and the target
// is exactly that file; programs with arguments, folders and pipes ask, showing the text as given.
TEST(UntrustedLinks, OnlyARegularPageFileGivenWholeLoadsAndEverythingElseAsks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    for (const char* name : {"doc.WVM", "doc.wvm", "evil.jar", "gettext.sh", "My Notes.Wvm"}) {
        QFile f(d + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("dir.wvm")));
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("dir2.WVM")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + QStringLiteral("/pipe.wvm")).constData(), 0600), 0);
    QString backslashed = d;
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));

    using Action = UntrustedLinks::Decision::Action;
    struct Case
    {
        QString address;
        Action action;
        QString target; // empty: the address itself
    };
    const Case cases[] = {
        {d + QStringLiteral("/doc.WVM"), Action::LoadPage, {}},
        {d + QStringLiteral("/doc.wvm"), Action::LoadPage, {}},
        {d + QStringLiteral("/My Notes.Wvm"), Action::LoadPage, {}},
        {backslashed + QStringLiteral("\\doc.WVM"), Action::LoadPage, d + QStringLiteral("/doc.WVM")},
        {QUrl::fromLocalFile(d + QStringLiteral("/doc.WVM")).toString(), Action::LoadPage,
         d + QStringLiteral("/doc.WVM")},
        {QStringLiteral("https://example.com/a/doc.WvM"), Action::LoadPage, {}},
        {QStringLiteral("https://example.com/a/doc.wvm?x=1"), Action::OpenWeb, {}},
        {QStringLiteral("mailto:a@example.com"), Action::SendMail, {}},
        {d + QStringLiteral("/evil.jar x.WVM"), Action::Ask, {}},
        {d + QStringLiteral("/evil.jar x.wvm"), Action::Ask, {}},
        {d + QStringLiteral("/gettext.sh ") + d + QStringLiteral("/doc.WVM"), Action::Ask, {}},
        {backslashed + QStringLiteral("\\gettext.sh doc.Wvm"), Action::Ask, {}},
        {QStringLiteral("/usr/bin/gettext.sh x.WVM"), Action::Ask, {}},
        {d + QStringLiteral("/dir.wvm"), Action::Ask, {}},
        {d + QStringLiteral("/dir2.WVM"), Action::Ask, {}},
        {d + QStringLiteral("/pipe.wvm"), Action::Ask, {}},
        {d + QStringLiteral("/missing.WVM"), Action::Ask, {}},
        {d + QStringLiteral("/doc.WVM "), Action::Ask, {}},
        {QStringLiteral(" ") + d + QStringLiteral("/doc.WVM"), Action::Ask, {}},
        {d + QStringLiteral("/doc.WVM#x"), Action::Ask, {}},
        {QUrl::fromLocalFile(d + QStringLiteral("/doc.WVM")).toString() + QStringLiteral("?x"),
         Action::Ask,
         {}},
    };
    for (const Case& c : cases) {
        const UntrustedLinks::Decision decision = UntrustedLinks::decide(c.address);
        EXPECT_EQ(decision.action, c.action) << c.address.toStdString();
        EXPECT_EQ(decision.target, c.target.isEmpty() ? c.address : c.target) << c.address.toStdString();
        EXPECT_EQ(UntrustedLinks::opensWithoutAsking(c.address), c.action != Action::Ask)
            << c.address.toStdString();
    }
}

} // namespace
