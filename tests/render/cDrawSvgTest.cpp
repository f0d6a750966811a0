/*
 * Tests the SVG markup that cDraw writes, above all its links, and adds checks of file icons and
 * of texts on a picture file. A test calls BeginDraw, draws, calls EndDraw and compares the
 * returned text, so a changed attribute order or number format can fail it as well. Shapes and
 * texts drawn with the linked flag are held back until CreateLink takes them, which makes the
 * order of those calls matter. The shared box L, T, R, B, at 15 twips to the pixel, gives the 100,
 * 200, 195 and 242 of the expected strings.
 */
#include "render/FileIcons.h"
#include "render/cDraw.h"

#include "RenderTestUtil.h"
#include "support/QtPrinters.h"
#include "support/StrictXml.h"

#include <QLocale>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kRoot = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                     "xmlns:xlink=\"http://www.w3.org/1999/xlink\" id=\"svg-root\" ");

// The box of the worked example: 1425 x 630 twips at 1500, 3000 (95 x 42 pixels at 100, 200).
constexpr int L = 1500, T = 3000, R = 2925, B = 3630;

// Returns the markup between the root's opening tag and the last closing tag. A root without
// elements closes itself, so "</svg>" is not found and the length turns negative; mid then takes
// all that follows the root's bracket, which is nothing. The cases that expect an empty string
// rest on this.
QString body(const QString& xml)
{
    // The search for the bracket starts at "<svg" because the XML declaration in front of it ends
    // in a bracket too.
    const qsizetype start = xml.indexOf(QLatin1Char('>'), xml.indexOf(QLatin1String("<svg"))) + 1;
    return xml.mid(start, xml.lastIndexOf(QLatin1String("</svg>")) - start);
}

// Opens a 300 x 260 SVG drawing with a known pen, fill and font, so that the expected strings can
// spell out the attributes. The settings follow BeginDraw because BeginDraw applies defaults. A
// failed ASSERT_TRUE leaves this helper but not the calling test, which then goes on drawing.
void beginSvg(cDraw& d, int subTarget = 1)
{
    ASSERT_TRUE(d.BeginDraw(DrawTargetSvg, subTarget, nullptr, {}, 300, 260, nullptr, 1.0));
    // The three colour bytes are all 0x64 = 100, so the result is rgb(100,100,100) in whichever
    // order they are read.
    d.SetDrawProperties(0, 0x646464, 1);
    d.setFillColor(0xFFFFFF);
    d.SetFontProperties(true, false, QStringLiteral("Arial"), 10, false, false);
}

} // namespace

// Compares a whole page, declaration and root included, which pins the order of the elements and
// their nesting inside the anchor as well as their attributes.
TEST(cDrawSvg, SmallPage)
{
    cDraw d;
    beginSvg(d);
    d.Rectangle(L, T, R, B);
    d.Ellipse(L, T, R, B);
    d.RoundRect(L, T, R, B);
    d.LineFromTo(0, 0, 1500, 750);
    d.TextOut(L, T, QStringLiteral("Notes & <more>"));
    // A link object: its shape and text wait for the link, which takes them after its icon.
    d.Rectangle(L, T, R, B, true);
    d.TextOut(L, T, QStringLiteral("my page"), true);
    // Action 2 gives the target "_blank". The address is rewritten for the web: the ending .wvm
    // becomes .svg and the blank becomes %20.
    d.CreateLink(L, T, R, B, QStringLiteral("my page.wvm"), QStringLiteral("my page"), true, true, {}, 2);
    const QString xml = d.EndDraw();

    const QString shapeStyle =
        QStringLiteral("fill=\"rgb(255,255,255)\" stroke=\"rgb(100,100,100)\" stroke-width=\"1\"/>");
    // The text's y is the box top plus the written font size less one: size 10 is written as 13.5,
    // and 200 + 13.5 - 1 = 212.5. Size 9 in the next test follows the same sum, with 12.15 and
    // 211.15.
    const QString textStyle = QStringLiteral(
        "x=\"100\" y=\"212.5\" fill=\"rgb(100,100,100)\" font-size=\"13.5\" font-family=\"Arial\" "
        "font-weight=\"bold\" xml:space=\"preserve\">");
    // The ellipse is where fractions come in: its centre is 100 + 95 / 2 = 147.5 and 200 + 42 / 2
    // = 221, and its radii are the halves 47.5 and 21.
    const QString expected =
        QStringLiteral("<?xml version='1.0' encoding=\"UTF-16\"?>") + kRoot +
        QStringLiteral("width=\"300\" height=\"260\">") +
        QStringLiteral("<rect x=\"100\" y=\"200\" width=\"95\" height=\"42\" ") + shapeStyle +
        QStringLiteral("<ellipse cx=\"147.5\" cy=\"221\" rx=\"47.5\" ry=\"21\" ") + shapeStyle +
        QStringLiteral("<rect x=\"100\" y=\"200\" width=\"95\" height=\"42\" rx=\"11\" ry=\"11\" ") +
        shapeStyle +
        QStringLiteral("<line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"50\" stroke=\"rgb(100,100,100)\" "
                       "stroke-width=\"1\"/>") +
        QStringLiteral("<text ") + textStyle + QStringLiteral("Notes &amp; &lt;more&gt;</text>") +
        QStringLiteral("<a xlink:href=\"my%20page.svg\" target=\"_blank\">") +
        QStringLiteral("<ellipse cx=\"148\" cy=\"218\" rx=\"10\" ry=\"8\" fill=\"rgb(240,240,0)\" "
                       "stroke=\"rgb(0,0,0)\" stroke-width=\"1\"/>") +
        QStringLiteral("<rect x=\"100\" y=\"200\" width=\"95\" height=\"42\" ") + shapeStyle +
        QStringLiteral("<text ") + textStyle + QStringLiteral("my page</text></a></svg>");
    EXPECT_EQ(xml, expected);
    // EndDraw returns the text but does not clear docSVG, so a caller can still read or save the
    // document afterwards.
    EXPECT_EQ(d.docSVG.xml(), xml); // the document stays for the caller
}

TEST(cDrawSvg, ElementFormats)
{
    // The draw function runs after beginSvg, so a case sets what differs from that pen, fill and
    // font and inherits the rest.
    struct Case
    {
        const char* what;
        std::function<void(cDraw&)> draw;
        QString expected; // the document's elements
    };
    const Case cases[] = {
        {"dashed border of width 1",
         [](cDraw& d) {
             // Style 1 asks for dashes, which appear as stroke-dasharray "15 10" at width 1.
             d.SetDrawProperties(1, 0x646464, 1);
             d.Rectangle(L, T, R, B);
         },
         "<rect x=\"100\" y=\"200\" width=\"95\" height=\"42\" fill=\"rgb(255,255,255)\" "
         "stroke=\"rgb(100,100,100)\" "
         "stroke-width=\"1\" stroke-dasharray=\"15 10\"/>"},
        {"dashed border of width 2",
         [](cDraw& d) {
             // The same style at width 2 is written as a solid stroke, without stroke-dasharray.
             d.SetDrawProperties(1, 0x646464, 2);
             d.Rectangle(L, T, R, B);
         },
         "<rect x=\"100\" y=\"200\" width=\"95\" height=\"42\" fill=\"rgb(255,255,255)\" "
         "stroke=\"rgb(100,100,100)\" "
         "stroke-width=\"2\"/>"},
        {"dotted line in the window-text colour",
         [](cDraw& d) {
             // Style 2 asks for dots, written as "5 3". The line ends at 2925 / 15 = 195 and 3630
             // / 15 = 242, with no extra pixel added.
             d.SetDrawProperties(2, Colors::WindowText, 1);
             d.LineFromTo(L, T, R, B);
         },
         "<line x1=\"100\" y1=\"200\" x2=\"195\" y2=\"242\" stroke=\"rgb(8,0,0)\" stroke-width=\"1\" "
         "stroke-dasharray=\"5 3\"/>"},
        {"size 9 italic underlined",
         [](cDraw& d) {
             // The fifth argument strikes the text through and the sixth underlines it; with both
             // set they share one text-decoration attribute. The struck-through case below passes
             // true and false to tell the two apart.
             d.SetFontProperties(false, true, QStringLiteral("Verdana"), 9, true, true);
             // The blanks at both ends and the double blank must come through unchanged, and
             // xml:space="preserve" keeps a viewer from collapsing them.
             d.TextOut(L, T, QStringLiteral(" two  blanks "));
         },
         "<text x=\"100\" y=\"211.15\" fill=\"rgb(100,100,100)\" font-size=\"12.15\" font-family=\"Verdana\" "
         "font-style=\"italic\" text-decoration=\"underline line-through\" xml:space=\"preserve\"> two  "
         "blanks </text>"},
        {"struck through only",
         [](cDraw& d) {
             d.SetFontProperties(false, false, QStringLiteral("Arial"), 10, true, false);
             d.TextOut(L, T, QStringLiteral("old"));
         },
         "<text x=\"100\" y=\"212.5\" fill=\"rgb(100,100,100)\" font-size=\"13.5\" font-family=\"Arial\" "
         "text-decoration=\"line-through\" xml:space=\"preserve\">old</text>"},
        {"three blanks", [](cDraw& d) { d.TextOut(L, T, QStringLiteral("   ")); }, ""},
        {"linked elements without their link",
         [](cDraw& d) {
             // Elements with the linked flag wait for a CreateLink. None follows here, so EndDraw
             // leaves them out of the document.
             d.Ellipse(L, T, R, B, true);
             d.TextOut(L, T, QStringLiteral("lost"), true);
         },
         ""},
    };
    for (const Case& c : cases) {
        cDraw d;
        beginSvg(d);
        c.draw(d);
        EXPECT_EQ(body(d.EndDraw()), c.expected) << c.what;
    }
}

// German writes 147.5 as 147,5, which is not a number in an SVG attribute, so the numbers must not
// be formatted by the default locale.
TEST(cDrawSvg, NumbersKeepTheirPointWhateverTheLocale)
{
    // A default-constructed QLocale holds the default in force now, which is put back below.
    const QLocale kept;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    cDraw d;
    beginSvg(d);
    d.Ellipse(L, T, R, B);
    const QString xml = d.EndDraw();
    // Restored before the check, so that a failed expectation cannot leave the German locale to
    // the tests that run later.
    QLocale::setDefault(kept);
    EXPECT_TRUE(xml.contains(QStringLiteral("cx=\"147.5\" cy=\"221\" rx=\"47.5\" ry=\"21\"")))
        << qPrintable(xml);
}

TEST(cDrawSvg, DeclarationFollowsTheEncodingOption)
{
    cDraw d;
    // XmlEncoding holds the whole pseudo-attribute, name and quotes included, and is set before
    // BeginDraw. The returned string carries the declaration, while declaredEncoding gives the
    // bare name.
    d.XmlEncoding = QStringLiteral("encoding=\"UTF-8\"");
    beginSvg(d);
    const QString xml = d.EndDraw();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version='1.0' encoding=\"UTF-8\"?><svg ")))
        << qPrintable(xml);
    EXPECT_EQ(d.docSVG.declaredEncoding(), QStringLiteral("UTF-8"));
}

// Covers how an address becomes an href, how the action and the frames choose the target
// attribute, and whether an icon comes first in the anchor.
TEST(cDrawSvg, LinkAnchors)
{
    // The action picks the target: 0 takes defaultFrame, 1 writes none, 2 writes "_blank" and 3
    // takes frame. A frame that is empty or all blanks gives no target attribute, yet " main "
    // keeps its outer blanks. A subTarget of 2 turns a .wvm address into one ending in
    // FlashSVG.svg.
    struct Case
    {
        const char* what;
        QString address;
        bool icon;
        int action;
        QString frame, defaultFrame;
        int subTarget;
        QString expectedStart; // the anchor and its first child
    };
    // The first element of the document icon. Cases with an icon expect their icon's element right
    // after the anchor, and cases without one expect the linked rectangle there.
    const QString sheet =
        QStringLiteral("<rect x=\"137\" y=\"203\" width=\"24\" height=\"29\" fill=\"rgb(255,255,255)\" "
                       "stroke=\"rgb(0,0,0)\" stroke-width=\"1\"/>");
    const QString shape = QStringLiteral("<rect x=\"100\" y=\"200\" width=\"95\" height=\"42\" ");
    // Escaping leaves a valid escape alone and repairs a broken one: %20 and %41 stay as they are,
    // but in %zz the percent sign itself becomes %25. Letters beyond ASCII are escaped byte by
    // byte as UTF-8, so the two bytes of U+00E4 give %C3%A4. Backslashes become slashes, and the
    // ending .WVM is recognised in capitals too.
    const Case cases[] = {
        {"document with its icon",
         "C:\\docs\\a.txt",
         true,
         1,
         {},
         {},
         1,
         "<a xlink:href=\"C:/docs/a.txt\">" + sheet},
        {"linked rectangle",
         "C:\\docs\\a.txt",
         false,
         1,
         {},
         {},
         1,
         "<a xlink:href=\"C:/docs/a.txt\">" + shape},
        {"map page with an escaped blank",
         "C:\\maps\\my%20page.wvm",
         false,
         1,
         {},
         {},
         1,
         "<a xlink:href=\"C:/maps/my%20page.svg\">" + shape},
        {"blanks and characters a URI cannot hold",
         "C:\\my docs\\a \"b\" <c>%zz%41{x}|^`.txt",
         false,
         1,
         {},
         {},
         1,
         "<a xlink:href=\"C:/my%20docs/a%20%22b%22%20%3Cc%3E%25zz%41%7Bx%7D%7C%5E%60.txt\">" + shape},
        {"address beyond ASCII",
         "http://host/K\u00e4yt t\u00f6",
         false,
         1,
         {},
         {},
         1,
         "<a xlink:href=\"http://host/K%C3%A4yt%20t%C3%B6\">" + shape},
        {"map page of the other export",
         "Home.WVM",
         false,
         1,
         {},
         {},
         2,
         "<a xlink:href=\"HomeFlashSVG.svg\">" + shape},
        {"web page",
         "http://host/a.htm",
         true,
         1,
         {},
         {},
         1,
         "<a xlink:href=\"http://host/a.htm\"><ellipse cx=\"141.5\" cy=\"223\" rx=\"7.5\" ry=\"6\" "},
        {"web page drawn without icon",
         "http://host/a.htm",
         false,
         1,
         {},
         {},
         1,
         "<a xlink:href=\"http://host/a.htm\">" + shape},
        {"new window", "a.txt", false, 2, {}, {}, 1, "<a xlink:href=\"a.txt\" target=\"_blank\">" + shape},
        {"default frame when empty", "a.txt", false, 0, {}, {}, 1, "<a xlink:href=\"a.txt\">" + shape},
        {"default frame",
         "a.txt",
         false,
         0,
         {},
         " main ",
         1,
         "<a xlink:href=\"a.txt\" target=\" main \">" + shape},
        {"own frame", "a.txt", false, 3, "right", "main", 1,
         "<a xlink:href=\"a.txt\" target=\"right\">" + shape},
        {"own frame of blanks", "a.txt", false, 3, "  ", "main", 1, "<a xlink:href=\"a.txt\">" + shape},
        {"same frame", "a.txt", false, 1, "right", "main", 1, "<a xlink:href=\"a.txt\">" + shape},
    };
    for (const Case& c : cases) {
        cDraw d;
        beginSvg(d, c.subTarget);
        // Set for all cases, though it shows in the output when the action is 0.
        d.DefaultTargetFrame = c.defaultFrame;
        d.Rectangle(L, T, R, B, true);
        d.CreateLink(L, T, R, B, c.address, QStringLiteral("description"), true, c.icon, c.frame, c.action);
        const QString xml = body(d.EndDraw());
        // Comparing the start alone leaves the rest of the icon and the closing tags open, so a
        // case pins the anchor and its first child.
        EXPECT_TRUE(xml.startsWith(c.expectedStart)) << c.what << "\n" << qPrintable(xml);
        // The description passed to CreateLink must not turn up in the markup.
        EXPECT_FALSE(xml.contains(QStringLiteral("description"))) << c.what;
    }
}

// A null address and one of blanks count alike as no address, even with action 2, which would
// otherwise set a target.
TEST(cDrawSvg, ALinkWithoutAnAddressHasNoAnchor)
{
    // Its icon, shape and text stay on the page, as plain elements.
    for (const QString& address : {QString(), QStringLiteral("   ")}) {
        cDraw d;
        beginSvg(d);
        d.Rectangle(L, T, R, B, true);
        d.TextOut(L, T, QStringLiteral("empty"), true);
        d.CreateLink(L, T, R, B, address, QStringLiteral("empty"), true, true, {}, 2);
        const QString xml = body(d.EndDraw());
        EXPECT_FALSE(xml.contains(QStringLiteral("<a"))) << qPrintable(xml);
        EXPECT_FALSE(xml.contains(QStringLiteral("href"))) << qPrintable(xml);
        EXPECT_TRUE(xml.contains(QStringLiteral("<rect x=\"100\" y=\"200\" width=\"95\"")))
            << qPrintable(xml);
        EXPECT_TRUE(xml.contains(QStringLiteral(">empty</text>"))) << qPrintable(xml);
    }
}

// XML 1.0 allows none of these characters, not even as numeric references, so escaping cannot help
// and they have to be gone from the output.
TEST(cDrawSvg, TextsWithCharactersXmlForbidsMakeAValidDocument)
{
    // Copied word-processor text: line breaks as vertical tabs and form feeds, a bell, a non-character.
    const QString text = QStringLiteral("one\vtwo\fthree\afour\uFFFE");
    for (const char* encoding : {"encoding=\"UTF-16\"", "encoding=\"UTF-8\""}) {
        cDraw d;
        d.XmlEncoding = QString::fromLatin1(encoding);
        beginSvg(d);
        d.TextOut(L, T, text);
        // The same characters go in by three more ways: the text of a link, its address and its
        // description.
        d.Rectangle(L, T, R, B, true);
        d.TextOut(L, T, text, true);
        d.CreateLink(L, T, R, B, QStringLiteral("a\vb.txt"), text, true, true, {}, 2);
        const QString xml = d.EndDraw();
        // The string and the saved bytes are checked separately, because the bytes must also agree
        // with the encoding that the declaration names. QSvgRenderer then reads them as a second
        // parser.
        EXPECT_EQ(StrictXml::errorOf(xml), QString()) << encoding;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.svg"));
        ASSERT_TRUE(d.docSVG.save(file));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(StrictXml::errorOfBytes(bytes), QString()) << encoding;
        EXPECT_TRUE(QSvgRenderer(bytes).isValid()) << encoding;
    }
}

TEST(cDrawSvg, ALinkRefusedAsAnAnchorIsDrawnAllTheSameWithoutOne)
{
    using Decision = UntrustedLinks::Decision;
    // Draws the same linked rectangle with the given decision function. An empty function means
    // that nobody is asked and the anchor is written.
    const auto draw = [](const std::function<Decision(const QString&, bool, bool)>& decide) {
        cDraw d;
        beginSvg(d);
        d.LinkDecision = decide;
        d.Rectangle(L, T, R, B, true);
        // The last two arguments, false and true, reach the decision function as open:0 and run:1.
        d.CreateLink(L, T, R, B, QStringLiteral("my page.wvm"), {}, true, true, {}, 2, false, true);
        return body(d.EndDraw());
    };
    const QString anchored = draw({});
    // Asked with the link as its page holds it, before it is rewritten for the web.
    QStringList asked;
    const QString refused = draw([&](const QString& address, bool open, bool run) {
        asked << QStringLiteral("%1 open:%2 run:%3").arg(address).arg(int(open)).arg(int(run));
        Decision refusal;
        refusal.action = Decision::Action::Run;
        // The decision still says Run; it is the error in its command that makes it a refusal.
        refusal.command.error = 53;
        return refusal;
    });
    // A list of one entry also proves that the function is asked once for the link.
    EXPECT_EQ(asked, QStringList{QStringLiteral("my page.wvm open:0 run:1")});
    const QString anchor = QStringLiteral("<a xlink:href=\"my%20page.svg\" target=\"_blank\">");
    ASSERT_TRUE(anchored.startsWith(anchor)) << anchored.toStdString();
    ASSERT_TRUE(anchored.endsWith(QStringLiteral("</a>")));
    // The refused drawing must equal the anchored one with the opening tag cut off the front and
    // the four characters of "</a>" off the end, so icon and shape stay the same.
    EXPECT_EQ(refused, anchored.mid(anchor.size()).chopped(4));
}

TEST(cDrawSvg, LinksOnOtherTargets)
{
    // The parameter file gets one link line; the script and the screen get nothing.
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetParamFile, 0, nullptr, {}, 0, 0, nullptr, 1.0));
    // The bar separates the fields of a line, so the one inside the address is written as "!". The
    // .wvm ending becomes .html on this target.
    d.CreateLink(L, T, R, B, QStringLiteral("C:\\a|b.wvm"), {}, true, true, QStringLiteral("right"), 3);
    d.CreateLink(L, T, R, B, QString(), {}, true, false, {}, 1);
    QStringList links;
    for (const QString& line : d.EndDraw().split(QStringLiteral("\r\n")))
        if (line.contains(QStringLiteral("\"CL|")))
            links << line.mid(line.indexOf(QStringLiteral("value=")));
    // Right and bottom are one pixel past the box: 195 + 1 = 196 and 242 + 1 = 243. An empty
    // address is written as one blank, which keeps the field in place.
    EXPECT_EQ(links, QStringList({"value=\"CL|100|200|196|243|C:\\a!b.html|1|right\" />",
                                  "value=\"CL|100|200|196|243| |99|\" />"}));

    ASSERT_TRUE(d.BeginDraw(DrawTargetScript, 0, nullptr, {}, 0, 0, nullptr, 1.0));
    d.CreateLink(L, T, R, B, QStringLiteral("a.txt"), {}, true, true, {}, 1);
    EXPECT_EQ(d.EndDraw(), QString());
}

TEST(cDrawIcons, IconCentredOnTheBoxTop)
{
    // A box from 0 to 1425 twips: the icon's left at 472 twips, pixel 31 on the screen.
    QImage img = RenderTest::whiteImage(100, 60);
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 1.0));
    d.DrawFileIcon(QStringLiteral("http://host/"), 0, 150, 1425, 750, false, false, false);
    d.EndDraw();

    QImage expected = RenderTest::whiteImage(100, 60);
    QPainter(&expected).drawPixmap(31, 10,
                                   FileIcons::iconFor(QStringLiteral("http://host/"), false, false, false));
    EXPECT_EQ(img, expected);
}

TEST(cDrawIcons, IconOnAMetafileIsABlockOnTheWindowColour)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("icon.svg"));
    cDraw d;
    QImage screen(10, 10, QImage::Format_RGB32);
    ASSERT_TRUE(d.BeginDraw(DrawTargetMetafile, 0, nullptr, file, 1500, 1500, &screen, 1.0));
    d.DrawFileIcon(QStringLiteral("mailto:someone"), 0, 0, 1425, 750, false, false, false);
    // The picture file is complete after EndDraw, so it is read after this call.
    d.EndDraw();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"32\" height=\"32\""))) << qPrintable(svg.left(2000));
}

// The picture target writes its SVG by another way than docSVG, so the forbidden characters are
// tested here again on the finished file.
TEST(cDrawSvg, TextsOnTheClipboardPictureHoldNoCharacterXmlForbids)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copy.svg"));
    cDraw d;
    QImage screen(10, 10, QImage::Format_RGB32);
    ASSERT_TRUE(d.BeginDraw(DrawTargetMetafile, 0, nullptr, file, 3000, 1500, &screen, 1.0));
    d.TextOut(0, 0, QStringLiteral("one\vtwo\fthree\afour\uFFFE"));
    d.EndDraw();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    EXPECT_EQ(StrictXml::errorOfBytes(svg), QString()) << svg.constData();
    // The vertical tab and the form feed each become a blank, which keeps the words apart. What
    // replaces the bell is left open.
    EXPECT_TRUE(svg.contains("one two three")) << svg.constData();
}
