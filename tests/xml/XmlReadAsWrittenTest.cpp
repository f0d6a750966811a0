// What a document reads is what it writes: a text keeps a leading U+FEFF, and characters XML 1.0
// forbids are treated on loading as a save treats them, so the tree in memory is the tree its file
// will hold.
#include "support/StrictXml.h"
#include "xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace {

QByteArray utf16le(const QString& s)
{
    QByteArray out("\xFF\xFE", 2);
    out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    return out;
}

// The document saved in UTF-8 and in UTF-16 reads back as the same tree.
void expectStableSave(XmlDocument& doc, const std::string& trace)
{
    for (const char* encoding : {"UTF-8", "UTF-16"}) {
        doc.setDeclaredEncoding(QString::fromLatin1(encoding));
        const QByteArray bytes = doc.toBytes();
        EXPECT_EQ(StrictXml::errorOfBytes(bytes), QString()) << trace << " " << encoding;
        XmlDocument back;
        ASSERT_TRUE(back.loadBytes(bytes)) << trace << " " << encoding;
        EXPECT_EQ(back.xml(), doc.xml()) << trace << " " << encoding;
    }
}

TEST(XmlReadAsWritten, ATextBeginningWithFeffKeepsIt)
{
    const QString value = QStringLiteral("\uFEFF\uFEFFa");
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<r><t/><c/></r>")));
    XmlNode root = doc.documentElement();
    root.firstChildElement(QStringLiteral("t")).setText(value);
    root.firstChildElement(QStringLiteral("c")).appendCData(value);
    root.setAttribute(QStringLiteral("k"), value);
    EXPECT_EQ(root.firstChildElement(QStringLiteral("t")).text(), value);
    EXPECT_EQ(root.firstChildElement(QStringLiteral("t")).innerXml(), value);
    EXPECT_EQ(root.firstChildElement(QStringLiteral("t")).firstChild().value(), value);
    EXPECT_EQ(root.attribute(QStringLiteral("k")), value);
    EXPECT_EQ(xmlUtf8ToString(root.firstChildElement(QStringLiteral("t")).simpleText()), value);
    for (const char* encoding : {"UTF-8", "UTF-16"}) {
        doc.setDeclaredEncoding(QString::fromLatin1(encoding));
        XmlDocument back;
        ASSERT_TRUE(back.loadBytes(doc.toBytes())) << encoding << " " << back.parseError().toStdString();
        const XmlNode r = back.documentElement();
        EXPECT_EQ(r.firstChildElement(QStringLiteral("t")).text(), value) << encoding;
        EXPECT_EQ(r.firstChildElement(QStringLiteral("c")).text(), value) << encoding;
        EXPECT_EQ(r.attribute(QStringLiteral("k")), value) << encoding;
        EXPECT_EQ(r.text(), value + value) << encoding;
    }
    EXPECT_EQ(xmlUtf8ToString("\xEF\xBB\xBF"), QStringLiteral("\uFEFF"));
    EXPECT_EQ(xmlUtf8ToString("x\xEF\xBB\xBF", 1), QStringLiteral("x"));
}

// Raw characters and references alike, in every kind of node, in UTF-8 and UTF-16 documents.
TEST(XmlReadAsWritten, LoadingTreatsForbiddenCharactersAsSavingDoes)
{
    struct Case
    {
        const char* name;
        QString xml;
        QString read; // the markup of the loaded document
    };
    const Case cases[] = {
        {"a control character as the only text", QStringLiteral("<r>\u0002</r>"), QStringLiteral("<r/>")},
        {"references to control characters", QStringLiteral("<r>a&#2;b&#x1F;c</r>"),
         QStringLiteral("<r>abc</r>")},
        {"a vertical tab and a form feed in text", QStringLiteral("<r>a\u000Bb&#12;c</r>"),
         QStringLiteral("<r>a&#13;\nb&#13;\nc</r>")},
        {"an attribute value", QStringLiteral("<r k=\"a\u000Bb\u0001c&#xFFFF;\"/>"),
         QStringLiteral("<r k=\"a&#13;&#10;bc\"/>")},
        {"non-characters", QStringLiteral("<r>a\uFFFEb&#xFFFE;c\uFFFFd</r>"), QStringLiteral("<r>abcd</r>")},
        {"CDATA", QStringLiteral("<r><![CDATA[a\u000Cb\u0003]]></r>"),
         QStringLiteral("<r><![CDATA[a\nb]]></r>")},
        {"a comment left with two dashes", QStringLiteral("<r><!--a-\u0007-b-\u0007--></r>"),
         QStringLiteral("<r><!--a- -b- --></r>")},
        {"a processing instruction left with its end", QStringLiteral("<?pi \u000C?\u0007>x?><r/>"),
         QStringLiteral("<?pi ? >x?><r/>")},
        {"a processing instruction left blank", QStringLiteral("<?pi \u000C?><r/>"),
         QStringLiteral("<?pi?><r/>")},
        {"text between elements", QStringLiteral("<r><a/>\u0005<b/>\u0005x</r>"),
         QStringLiteral("<r><a/><b/>x</r>")},
    };
    for (const Case& c : cases) {
        for (const QByteArray& bytes : {c.xml.toUtf8(), utf16le(c.xml)}) {
            const std::string trace = std::string(c.name) + (bytes.startsWith("\xFF\xFE") ? " (UTF-16)" : "");
            XmlDocument doc;
            ASSERT_TRUE(doc.loadBytes(bytes)) << trace << ": " << doc.parseError().toStdString();
            EXPECT_EQ(doc.xml(), c.read) << trace;
            expectStableSave(doc, trace);
        }
        XmlDocument fromText;
        ASSERT_TRUE(fromText.loadXml(c.xml)) << c.name;
        EXPECT_EQ(fromText.xml(), c.read) << c.name;
    }
    // Text outside the root is refused as before, whatever it holds.
    XmlDocument doc;
    EXPECT_FALSE(doc.loadXml(QStringLiteral("<r/>\u0002")));

    // Stray bytes of text that is not UTF-8 join into U+FFFF once the control character between
    // them goes; nothing of it may stay to be left out by the next save.
    ASSERT_TRUE(doc.loadBytes(QByteArray("<r a=\"\xEF\xBF\x05\xBF\">x\xEF\xEF\xBF\x01\xBF\xBFy</r>")));
    EXPECT_EQ(doc.documentElement().attribute(QStringLiteral("a")), QString());
    doc.setDeclaredEncoding(QStringLiteral("UTF-16"));
    const QByteArray bytes = doc.toBytes();
    EXPECT_EQ(StrictXml::errorOfBytes(bytes), QString());
    XmlDocument back;
    ASSERT_TRUE(back.loadBytes(bytes));
    EXPECT_EQ(back.xml(), doc.xml());
}

TEST(XmlReadAsWritten, AppendedFragmentsHoldWhatASaveWrites)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<r><c/></r>")));
    XmlNode c = doc.documentElement().firstChildElement();
    ASSERT_TRUE(c.appendFragment(QStringLiteral("\u0002<a k=\"x\u000By\">&#1;</a>z\u000C")));
    EXPECT_EQ(c.innerXml(), QStringLiteral("<a k=\"x&#13;&#10;y\"/>z&#13;\n"));
    EXPECT_EQ(c.firstChildElement().attribute(QStringLiteral("k")), QStringLiteral("x\r\ny"));
    expectStableSave(doc, "fragment");
}

} // namespace
