/*
 * Tests how XML text becomes a tree of nodes and how that tree is edited and written out again.
 * Input arrives through loadXml or loadBytes, or is built node by node, and is checked through the
 * nodes, xml() or toBytes(). Refusal shows in two ways: loading and appendFragment return false,
 * while appendElement throws on an invalid name.
 */
#include "platform/XmlDocument.h"

#include <gtest/gtest.h>

TEST(XmlDocument, KeepsWhitespaceBetweenElementsAndTheDeclaration)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<?xml version=\"1.0\"?>\n<a>\n  <b>x</b>\n</a>")));
    const XmlNode first = doc.node().firstChild();
    EXPECT_EQ(first.kind(), XmlNode::Kind::Declaration);
    EXPECT_EQ(first.nextSibling().name(), QStringLiteral("a")); // no text node at document level
    const auto kids = doc.documentElement().children();
    // The three children are the text "\n  ", the element b and the text "\n"; dropping whitespace
    // would leave one.
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].kind(), XmlNode::Kind::Text);
    EXPECT_EQ(kids[0].value(), QStringLiteral("\n  "));
    EXPECT_EQ(doc.documentElement().xml(), QStringLiteral("<a>\n  <b>x</b>\n</a>"));
}

TEST(XmlDocument, RejectsBrokenMarkupAndInvalidNames)
{
    XmlDocument doc;
    EXPECT_FALSE(doc.loadXml(QStringLiteral("<a><b></a>")));
    // A failed load must leave no partial tree behind, only the error text.
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(doc.parseError().isEmpty());
    // XML predefines just amp, lt, gt, apos and quot, so nbsp is undefined here. A declaration is
    // allowed only at the very start of a document.
    for (const char* bad : {"<a>x & y</a>", "<a>&nbsp;</a>", "<a b='&'/>", "<a><?xml version='1.0'?></a>"})
        EXPECT_FALSE(doc.loadXml(QString::fromLatin1(bad))) << bad;
    // Inside CDATA and comments an ampersand is plain text and needs no escaping.
    for (const char* good : {"<a>&#65;&#x42;&amp;&lt;</a>", "<a><![CDATA[x & y]]><!-- & --></a>"})
        EXPECT_TRUE(doc.loadXml(QString::fromLatin1(good))) << good;
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<a/>")));
    EXPECT_ANY_THROW(doc.documentElement().appendElement(QStringLiteral("1bad")));
    EXPECT_ANY_THROW(doc.documentElement().appendElement(QStringLiteral("a b")));
}

TEST(XmlDocument, SavesInTheDeclaredEncoding)
{
    XmlDocument doc;
    XmlNode root = doc.node().appendElement(QStringLiteral("r"));
    root.setText(QStringLiteral("ä"));
    // The declaration goes in as a processing instruction ahead of the existing root, and its
    // mixed quotes must survive as written.
    root.insertProcessingInstructionBefore(QStringLiteral("xml"),
                                           QStringLiteral("version='1.0' encoding=\"UTF-8\""));
    EXPECT_EQ(doc.toBytes(), QByteArray("<?xml version='1.0' encoding=\"UTF-8\"?><r>\xC3\xA4</r>"));

    XmlDocument wide;
    ASSERT_TRUE(wide.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>")));
    const QByteArray bytes = wide.toBytes();
    ASSERT_GE(bytes.size(), 4);
    // FF FE is the little-endian byte order mark, followed by "<" as 3C 00. The explicit length
    // keeps that final null byte in the comparison.
    EXPECT_EQ(bytes.left(4), QByteArray("\xFF\xFE<\0", 4));
    XmlDocument back;
    ASSERT_TRUE(back.loadBytes(bytes));
    EXPECT_EQ(back.documentElement().name(), QStringLiteral("r"));
}

TEST(XmlDocument, DoesNotExpandEntitiesFromADoctype)
{
    XmlDocument doc;
    const bool ok =
        doc.loadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"));
    // Refusing the document is as acceptable as loading it; once loaded, the entity must not have
    // pulled in the file's text.
    if (ok)
        EXPECT_FALSE(doc.documentElement().text().contains(QStringLiteral("root")));
}

TEST(XmlDocument, AppendsWellFormedFragmentsOnly)
{
    struct Case
    {
        const char* fragment;
        const char* result; // nullptr: refused, nothing added
    };
    // Accepted fragments land after k. Character references come out resolved, so &#65; becomes A,
    // and "\r\n" is normalised to "\n". "</r><r>" would balance if simply pasted between the
    // parent's tags, yet must be refused.
    const Case cases[] = {
        {"", "<r><k/></r>"},
        {"text", "<r><k/>text</r>"},
        {" <a x=\"1&amp;2\">&#65;</a> <b/>", "<r><k/> <a x=\"1&amp;2\">A</a> <b/></r>"},
        {"<![CDATA[<x>]]><!--c--><?p d?>", "<r><k/><![CDATA[<x>]]><!--c--><?p d?></r>"},
        {"a\r\nb", "<r><k/>a\nb</r>"},
        {"<a>", nullptr},
        {"x<a/><b>", nullptr},
        {"</r><r>", nullptr},
        {"&", nullptr},
        {"&nbsp;", nullptr},
        {"<a b='&'/>", nullptr},
        {"<?xml version='1.0'?><a/>", nullptr},
        {"<!DOCTYPE a><a/>", nullptr},
        {"<!-- a -- b -->", nullptr},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.loadXml(QStringLiteral("<r><k/></r>")));
        EXPECT_EQ(doc.documentElement().appendFragment(QString::fromUtf8(c.fragment)), c.result != nullptr)
            << c.fragment;
        // In "x<a/><b>" the valid beginning must not remain either, so a refusal is compared with
        // the untouched starting document.
        EXPECT_EQ(doc.xml(), QString::fromUtf8(c.result ? c.result : "<r><k/></r>")) << c.fragment;
    }
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<r/>")));
    // The null character is not allowed in XML, even as text.
    EXPECT_FALSE(doc.documentElement().appendFragment(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_FALSE(doc.node().appendFragment(QStringLiteral("<b/>"))); // element content only
    EXPECT_EQ(doc.xml(), QStringLiteral("<r/>"));
}
