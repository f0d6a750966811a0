#include "platform/UntrustedLinks.h"

#include <gtest/gtest.h>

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
        {"/home/me/maps/page.wvm", true},
        {"C:\\maps\\Page.WVM", true},
        {"file:///home/me/page.wvm", true},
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

} // namespace
