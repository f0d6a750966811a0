#include "render/cDraw.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <vector>

// The exported page read back as another SVG renderer reads it: texts with the characters and the
// direction the screen shows, link targets that name the same file.

namespace {

const QString kSvgNs = QStringLiteral("http://www.w3.org/2000/svg");
const QString kXlinkNs = QStringLiteral("http://www.w3.org/1999/xlink");

struct SvgText
{
    QXmlStreamAttributes attributes;
    QString content;
    QString attribute(const char* name) const { return attributes.value(QLatin1String(name)).toString(); }
};

struct ReadSvg
{
    QString error;
    std::vector<SvgText> texts;
    QStringList hrefs;
};

ReadSvg readSvg(const QString& xml)
{
    ReadSvg out;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.namespaceUri() != kSvgNs)
            continue;
        if (reader.name() == QLatin1String("a")) {
            out.hrefs << reader.attributes().value(kXlinkNs, QStringLiteral("href")).toString();
        } else if (reader.name() == QLatin1String("text")) {
            SvgText t{reader.attributes(), {}};
            t.content = reader.readElementText();
            out.texts.push_back(t);
        }
    }
    if (reader.hasError())
        out.error = reader.errorString();
    return out;
}

// A text in Arial 10 at 1500, 3000 twips (100, 200 pixels), or a link object there to the address.
QString svgOfText(const QString& text)
{
    cDraw d;
    EXPECT_TRUE(d.BeginDraw(DrawTargetSvg, 1, nullptr, {}, 300, 260, nullptr, 1.0));
    d.SetFontProperties(false, false, QStringLiteral("Arial"), 10, false, false);
    d.TextOut(1500, 3000, text);
    return d.EndDraw();
}

QString svgOfLink(const QString& address)
{
    cDraw d;
    EXPECT_TRUE(d.BeginDraw(DrawTargetSvg, 1, nullptr, {}, 300, 260, nullptr, 1.0));
    d.Rectangle(1500, 3000, 2925, 3630, true);
    d.CreateLink(1500, 3000, 2925, 3630, address, QStringLiteral("link"), true, true, {}, 1);
    return d.EndDraw();
}

} // namespace

TEST(cDrawSvgAsShown, LineBreakCharactersStayOnTheOneLineTheScreenShows)
{
    // A text drawn at a point is one line on the screen: copied word-processor breaks (vertical
    // tab, form feed) show as a gap, a lone CR or LF shows as nothing.
    struct Case
    {
        QString text;
        QString shown; // empty: no text element
    };
    const Case cases[] = {
        {QStringLiteral("one\vtwo"), QStringLiteral("one two")},
        {QStringLiteral("one\ftwo"), QStringLiteral("one two")},
        {QStringLiteral("one\rtwo"), QStringLiteral("onetwo")},
        {QStringLiteral("one\ntwo"), QStringLiteral("onetwo")},
        {QStringLiteral("a\r\v\fb\r"), QStringLiteral("a  b")},
        {QStringLiteral(" one  two "), QStringLiteral(" one  two ")},
        {QStringLiteral("\v\f\r"), QString()},
    };
    for (const Case& c : cases) {
        const QString xml = svgOfText(c.text);
        const ReadSvg svg = readSvg(xml);
        ASSERT_EQ(svg.error, QString()) << qPrintable(xml);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(svg.texts.empty()) << qPrintable(xml);
            continue;
        }
        ASSERT_EQ(svg.texts.size(), 1u) << qPrintable(xml);
        EXPECT_EQ(svg.texts[0].content, c.shown) << qPrintable(xml);
        EXPECT_EQ(svg.texts[0].attribute("xml:space"), QStringLiteral("preserve"));
    }
}

TEST(cDrawSvgAsShown, RightToLeftTextsSayTheirDirectionAndKeepTheirLeftEdge)
{
    // The screen lays a text out right to left when its first strong character is, its left edge
    // at the point given: under "rtl" the text's end is that left edge.
    struct Case
    {
        QString text;
        bool rightToLeft;
    };
    const Case cases[] = {
        {QStringLiteral("hello world"), false},
        {QStringLiteral("hello \u05E9\u05DC\u05D5\u05DD"), false},
        {QStringLiteral("\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD hello"), true},
        {QStringLiteral("12. \u0645\u0631\u062D\u0628\u0627 hello"), true}, // digits are no strong characters
        {QStringLiteral("\u05E9\u05DC\u05D5\u05DD\vhello"), true},
    };
    for (const Case& c : cases) {
        const QString xml = svgOfText(c.text);
        const ReadSvg svg = readSvg(xml);
        ASSERT_EQ(svg.error, QString()) << qPrintable(xml);
        ASSERT_EQ(svg.texts.size(), 1u) << qPrintable(xml);
        const SvgText& t = svg.texts[0];
        EXPECT_EQ(t.attribute("x"), QStringLiteral("100")) << qPrintable(xml);
        if (c.rightToLeft) {
            EXPECT_EQ(t.attribute("direction"), QStringLiteral("rtl")) << qPrintable(xml);
            EXPECT_EQ(t.attribute("unicode-bidi"), QStringLiteral("embed")) << qPrintable(xml);
            EXPECT_EQ(t.attribute("text-anchor"), QStringLiteral("end")) << qPrintable(xml);
        } else {
            // Left to right is what every renderer assumes.
            for (const char* name : {"direction", "unicode-bidi", "text-anchor"})
                EXPECT_FALSE(t.attributes.hasAttribute(QLatin1String(name))) << name << qPrintable(xml);
        }
    }
}

TEST(cDrawSvgAsShown, FilePathsKeepTheirHashesAndQuestionMarksInTheName)
{
    // Read as a URI reference, the link of a file path names the file itself, with no fragment
    // or query; web and mail addresses keep theirs.
    struct Case
    {
        QString address;
        QString href;
        QString file; // the href decoded: the file a browser asks for; empty for a web address
        QString fragment;
        QString query;
    };
    const Case cases[] = {
        {QStringLiteral("C:\\docs\\C# notes.txt"),
         QStringLiteral("C:/docs/C%23%20notes.txt"),
         QStringLiteral("C:/docs/C# notes.txt"),
         {},
         {}},
        {QStringLiteral("notes#1.txt"),
         QStringLiteral("notes%231.txt"),
         QStringLiteral("notes#1.txt"),
         {},
         {}},
        {QStringLiteral("docs\\why?.txt"),
         QStringLiteral("docs/why%3F.txt"),
         QStringLiteral("docs/why?.txt"),
         {},
         {}},
        {QStringLiteral("\\\\server\\share\\a#b?.doc"),
         QStringLiteral("//server/share/a%23b%3F.doc"),
         QStringLiteral("//server/share/a#b?.doc"),
         {},
         {}},
        {QStringLiteral("/home/me/#1 ?.txt"),
         QStringLiteral("/home/me/%231%20%3F.txt"),
         QStringLiteral("/home/me/#1 ?.txt"),
         {},
         {}},
        {QStringLiteral("C:\\maps\\C# plan.wvm"),
         QStringLiteral("C:/maps/C%23%20plan.svg"),
         QStringLiteral("C:/maps/C# plan.svg"),
         {},
         {}},
        {QStringLiteral("http://host/page.htm?x=1#top"),
         QStringLiteral("http://host/page.htm?x=1#top"),
         {},
         QStringLiteral("top"),
         QStringLiteral("x=1")},
        {QStringLiteral("www.example.com/a.htm#part"),
         QStringLiteral("www.example.com/a.htm#part"),
         {},
         QStringLiteral("part"),
         {}},
        {QStringLiteral("mailto:someone@example.com?subject=Hi"),
         QStringLiteral("mailto:someone@example.com?subject=Hi"),
         {},
         {},
         QStringLiteral("subject=Hi")},
    };
    for (const Case& c : cases) {
        const QString xml = svgOfLink(c.address);
        const ReadSvg svg = readSvg(xml);
        ASSERT_EQ(svg.error, QString()) << qPrintable(xml);
        ASSERT_EQ(svg.hrefs.size(), 1) << qPrintable(xml);
        const QString& href = svg.hrefs[0];
        EXPECT_EQ(href, c.href) << qPrintable(c.address);
        const QUrl url(href);
        EXPECT_EQ(url.fragment(QUrl::FullyDecoded), c.fragment) << qPrintable(c.address);
        EXPECT_EQ(url.hasFragment(), !c.fragment.isEmpty()) << qPrintable(c.address);
        EXPECT_EQ(url.query(QUrl::FullyDecoded), c.query) << qPrintable(c.address);
        EXPECT_EQ(url.hasQuery(), !c.query.isEmpty()) << qPrintable(c.address);
        if (!c.file.isEmpty()) {
            EXPECT_EQ(QUrl::fromPercentEncoding(href.toUtf8()), c.file) << qPrintable(c.address);
        }
    }
}
