/*
 * Checks the text that goes into SVG output: numbers, colours and dash patterns from SvgFormat,
 * and link types, addresses and icons from SvgLink. Most tests are tables of inputs with the exact
 * expected result. An address passes through two stages: rewrittenAddress adapts it to the
 * exported page, and decidedAddress builds on a link decision and gives an empty string where
 * there must be no anchor.
 */
#include "render/SvgLink.h"
#include "render/SvgFormat.h"

#include "support/QtPrinters.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

TEST(SvgFormat, NumbersColoursAndDashes)
{
    struct Case
    {
        QString got;
        QString expected;
    };
    // Numbers are written with at most 15 significant digits and no exponent: 1/3 stops after 15
    // threes, and 123456789012.345678 becomes 123456789012.346. Negative zero and NaN both give a
    // plain 0, so no "-0" or "nan" gets into the SVG. A dash pattern needs a first argument of 1
    // here; with 2, style 1 gives an empty string.
    const Case cases[] = {
        {SvgFormat::number(13.5), "13.5"},
        {SvgFormat::number(9 * 1.35), "12.15"},
        {SvgFormat::number(147.5), "147.5"},
        {SvgFormat::number(112), "112"},
        {SvgFormat::number(200 + 13.5 - 1), "212.5"},
        {SvgFormat::number(-0.25), "-0.25"},
        {SvgFormat::number(0), "0"},
        {SvgFormat::number(1.0 / 3), "0.333333333333333"},
        {SvgFormat::number(123456789012.345678), "123456789012.346"},
        {SvgFormat::number(1e20), "100000000000000000000"},
        // Whole numbers and halves take a short way that must write the same text.
        {SvgFormat::number(-0.5), "-0.5"},
        {SvgFormat::number(-3), "-3"},
        {SvgFormat::number(-0.0), "0"},
        {SvgFormat::number(999999999999.5), "999999999999.5"},
        {SvgFormat::number(1e12 + 0.5), "1000000000000.5"},
        {SvgFormat::number(std::nan("")), "0"},
        {SvgFormat::color(0), "rgb(0,0,0)"},
        {SvgFormat::color(Colors::rgb(255, 255, 255)), "rgb(255,255,255)"},
        {SvgFormat::color(0x646464), "rgb(100,100,100)"},
        {SvgFormat::color(Colors::WindowText), "rgb(8,0,0)"},
        {SvgFormat::dashArray(1, 0), ""},
        {SvgFormat::dashArray(1, 1), "15 10"},
        {SvgFormat::dashArray(1, 2), "5 3"},
        {SvgFormat::dashArray(1, 3), "10 5 3 5"},
        {SvgFormat::dashArray(1, 4), "10 5 5"},
        {SvgFormat::dashArray(1, 5), ""},
        {SvgFormat::dashArray(2, 1), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(SvgFormat, NumbersIgnoreTheSystemsDecimalSeparator)
{
    // A default-constructed QLocale is the current default, kept to be put back at the end. German
    // writes 1234.5 with a comma, which would be a different value in SVG. The checks are EXPECT
    // and not ASSERT, so a failure still reaches the line that restores the locale for later
    // tests.
    const QLocale kept;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SvgFormat::number(12.15), QStringLiteral("12.15"));
    EXPECT_EQ(SvgFormat::number(1234.5), QStringLiteral("1234.5"));
    QLocale::setDefault(kept);
}

TEST(SvgLink, TargetTypes)
{
    struct Case
    {
        QString address;
        bool drawIcon;
        int type;
    };
    // Without an icon the type is 99, whatever the address. The mail address ending in .com must
    // stay type 3 and not count as a program, which is type 5, and arguments after a script do not
    // hide that it is one.
    const Case cases[] = {
        {"C:\\docs\\a.txt", true, 4},
        {"C:\\docs\\a.txt", false, 99},
        {"http://host/a.htm", true, 0},
        {"http://host/a.htm", false, 99},
        {"C:", true, 6},
        {"C:\\docs", true, 2},
        {"C:\\setup.exe", true, 5},
        {"mailto:someone", true, 3},
        {"mailto:someone@example.com", true, 3},
        {"notes.doc", true, 4},
        {"plan.dwg", true, 7},
        {"C:\\pics\\a.b.ps", true, 7},
        {"C:\\pics\\slides.ps", true, 2},
        {"C:\\app.manifest", true, 4},
        {"C:\\maps\\Home.WVM", true, 1},
        {"/home/u/docs/page.html", true, 0},
        {"/home/u/pictures/a.png", true, 7},
        {"/home/u/docs", true, 2},
        {"/home/u/run.sh -x", true, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgLink::targetType(c.address, c.drawIcon), c.type) << qPrintable(c.address);
}

TEST(SvgLink, AddressesRewrittenForTheWeb)
{
    struct Case
    {
        QString address;
        bool changeExtension;
        int target, subTarget;
        QString expected;
    };
    // A bare name has its blank encoded as %20, while a path with a drive has %20 turned back into
    // a blank. Accented letters become plain ones. The ending follows the target: 6 with 1 gives
    // .svg, 6 with 2 gives FlashSVG.svg and 5 gives .html. An address of another type only loses
    // its outer blanks, and a bare .wvm, having no name before the ending, stays as it is.
    const Case cases[] = {
        {"my page.wvm", true, 6, 1, "my%20page.svg"},
        {"C:\\maps\\my%20page.wvm", true, 6, 1, "C:\\maps\\my page.svg"},
        {QStringLiteral("C:\\maps\\K\u00e4ytt\u00f6.wvm"), true, 6, 1, "C:\\maps\\Kaytto.svg"},
        {QStringLiteral("K\u00e4ytt\u00f6.wvm"), true, 6, 1, "Kaytto.svg"},
        {"Home.WVM", true, 6, 2, "HomeFlashSVG.svg"},
        {"Home.WVM", true, 5, 0, "Home.html"},
        {"Home.WVM", false, 6, 1, "Home.WVM"},
        {"  http://host/a.htm ", true, 6, 1, "http://host/a.htm"},
        {".wvm", true, 6, 1, ".wvm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SvgLink::rewrittenAddress(c.address, c.changeExtension, c.target, c.subTarget), c.expected)
            << qPrintable(c.address);
}

// A decided link's anchor: the absolute address its decision judged, fully encoded, and only
// where following it opens without a question or an error.
TEST(SvgLink, ADecidedAnchorLeadsWhereItsDecisionJudged)
{
    using Action = UntrustedLinks::Decision::Action;
    struct Case
    {
        Action action;
        QString target;
        bool ask;
        long error;
        QString expected; // empty: no anchor
    };
    // The ä in a path becomes its UTF-8 bytes, %C3%A4, while the query and fragment keep their
    // marks. Dot segments are not resolved, so the anchor shows the very address that was judged.
    // A blank in the host address gives no anchor, and neither does a decision that asks or
    // carries an error. Only the LoadPage address is rewritten, to its .svg name.
    const Case cases[] = {
        {Action::OpenWeb, "http://host/maps/../../etc/passwd", false, 0, "http://host/maps/../../etc/passwd"},
        {Action::OpenWeb, QStringLiteral("http://host/a bä"), false, 0, {}},
        {Action::OpenWeb, QStringLiteral("http://host/ä?q=1#f"), false, 0, "http://host/%C3%A4?q=1#f"},
        {Action::LoadPage, QStringLiteral("http://host/maps/Käyttö.wvm"), false, 0,
         "http://host/maps/Kaytto.svg"},
        // A file of this computer is no anchor, however it is written: a map page's would lead to
        // the SVG beside it, which nothing judged.
        {Action::LoadPage, "/home/me/my maps/a%41#?.wvm", false, 0, {}},
        {Action::LoadPage, "C:\\maps\\a.wvm", false, 0, {}},
        {Action::LoadPage, "~/maps/a.wvm", false, 0, {}},
        {Action::OpenWeb, "file:///home/me/a.htm", false, 0, {}},
        {Action::OpenWeb, "FILE:///home/me/a.htm", false, 0, {}},
        {Action::SendMail, "mailto:a@example.com?subject=x", false, 0, "mailto:a@example.com?subject=x"},
        {Action::OpenWeb, "http://host/a.htm", true, 0, {}},
        {Action::Open, "/home/me/evil.desktop", true, 0, {}},
        {Action::Run, "javascript:alert(document.domain)", false, 53, {}},
        {Action::Nothing, "", false, 0, {}},
    };
    for (const Case& c : cases) {
        // A fresh decision for each row, so no field carries over from the row before.
        UntrustedLinks::Decision d;
        d.action = c.action;
        d.target = c.target;
        d.ask = c.ask;
        d.command.error = c.error;
        EXPECT_EQ(SvgLink::decidedAddress(d, true, 6, 1), c.expected) << qPrintable(c.target);
    }
}

TEST(SvgLink, EveryKindHasItsIcon)
{
    // 0 to 7 are the types that have an icon. 99 is what targetType gives when no icon is wanted,
    // and -1 and 8 lie just outside the range, so they must give an empty list.
    for (int type = 0; type <= 7; ++type)
        EXPECT_FALSE(SvgLink::iconParts(type).empty()) << type;
    EXPECT_TRUE(SvgLink::iconParts(99).empty());
    EXPECT_TRUE(SvgLink::iconParts(-1).empty());
    EXPECT_TRUE(SvgLink::iconParts(8).empty());
}
