/*
 * Drives an XML tree from three sides: markup or bytes are parsed into it, nodes change it, and it
 * is written back as markup or as bytes in the declared encoding. Many tests close the loop by
 * loading what was saved into a second document and comparing the two, so that reader and writer
 * check each other. Where both could share the same mistake, an outside measure is used instead:
 * fixed bytes, Qt's own conversion or the StrictXml helper. The tests share no documents, but
 * within one test a document is often loaded again, and each load replaces what it held.
 */
#include "xml/XmlDocument.h"
#include "base/ZlError.h"
#include "support/StrictXml.h"
#include "xml/XmlEncoding.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(XmlDocument, KeepsWhitespaceBetweenElementsAndTheDeclaration)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<?xml version=\"1.0\"?>\n<a>\n  <b>x</b>\n</a>")));
    const XmlNode first = doc.node().firstChild();
    EXPECT_EQ(first.kind(), XmlNode::Kind::Declaration);
    EXPECT_EQ(first.nextSibling().name(), QStringLiteral("a")); // no text node at document level
    const auto kids = doc.documentElement().children();
    // Stops here on a wrong count, because the lines below index into the list. The three are the
    // text before b, b itself and the line break after it.
    ASSERT_EQ(kids.size(), 3u);
    EXPECT_EQ(kids[0].kind(), XmlNode::Kind::Text);
    EXPECT_EQ(kids[0].value(), QStringLiteral("\n  "));
    EXPECT_EQ(doc.documentElement().xml(), QStringLiteral("<a>\n  <b>x</b>\n</a>"));
}

TEST(XmlDocument, RejectsBrokenMarkupAndInvalidNames)
{
    XmlDocument doc;
    EXPECT_FALSE(doc.loadXml(QStringLiteral("<a><b></a>")));
    // A failed load leaves an empty document with a reason, not the part of the tree parsed before
    // the error.
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(doc.parseError().isEmpty());
    // Several of these look harmless to a simple scan. In the case with b="<!--" and d="-->" the
    // comment marks are only attribute values, so the undefined &nbsp; between them still counts.
    // A comment may not contain two hyphens in a row nor end in three, and a declaration may only
    // come first, whatever the case of its letters.
    for (const char* bad :
         {"<a>x & y</a>", "<a>&nbsp;</a>", "<a b='&'/>", "<a><?xml version='1.0'?></a>", "<a/><b/>", "<a/>x",
          "<r><a b=\"<!--\"/>&nbsp;<c d=\"-->\"/></r>", "<a/><?xml version='1.0'?>", "<a/><!DOCTYPE a>",
          "<a>&#0;</a>", "<a>&#xD800;</a>", "<a><!-- x -- y --></a>", "<a><!-- <!-- --></a>",
          "<a><!--x---></a>", "<?xMl version='1.0'?><a/>", "<?xml version='1.0?'?><a/>",
          "<?xml version='1.0' encoding='a\x01'?><a/>", "<a/>\n<"})
        EXPECT_FALSE(doc.loadXml(QString::fromLatin1(bad))) << bad;
    // Near misses of the list above that must stay accepted: an ampersand is plain text inside
    // CDATA and comments, two hyphens and --> may stand in ordinary text, and a comment may begin
    // with a hyphen, so <!---x--> holds "-x".
    for (const char* good : {"<a>&#65;&#x42;&amp;&lt;</a>", "<a><![CDATA[x & y]]><!-- & --></a>",
                             " <a/>\n<!-- after -->\n", "<a b='--&gt;'>x -- y --></a>", "<a><!---x--></a>"})
        EXPECT_TRUE(doc.loadXml(QString::fromLatin1(good))) << good;
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<a/>")));
    // Names given to the node calls are checked too, as they never pass through the parser: one
    // begins with a digit, the other holds a space and would read as a name and an attribute.
    EXPECT_ANY_THROW(doc.documentElement().appendElement(QStringLiteral("1bad")));
    EXPECT_ANY_THROW(doc.documentElement().appendElement(QStringLiteral("a b")));
}

TEST(XmlDocument, SavesInTheDeclaredEncoding)
{
    XmlDocument doc;
    XmlNode root = doc.node().appendElement(QStringLiteral("r"));
    root.setText(QStringLiteral("ä"));
    // An instruction named xml placed before the root serves as the declaration. Its data is
    // written exactly as given, so the mixed quote marks survive into the saved bytes.
    root.insertProcessingInstructionBefore(QStringLiteral("xml"),
                                           QStringLiteral("version='1.0' encoding=\"UTF-8\""));
    EXPECT_EQ(doc.toBytes(), QByteArray("<?xml version='1.0' encoding=\"UTF-8\"?><r>\xC3\xA4</r>"));

    XmlDocument wide;
    ASSERT_TRUE(wide.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r/>")));
    const QByteArray bytes = wide.toBytes();
    ASSERT_GE(bytes.size(), 4);
    // The expected bytes are the little-endian mark and then "<" as a two-byte unit. The length 4
    // is needed because the literal holds a zero, at which a plain C string would end.
    EXPECT_EQ(bytes.left(4), QByteArray("\xFF\xFE<\0", 4));
    XmlDocument back;
    ASSERT_TRUE(back.loadBytes(bytes));
    EXPECT_EQ(back.documentElement().name(), QStringLiteral("r"));
}

TEST(XmlDocument, DoesNotExpandEntitiesFromADoctype)
{
    XmlDocument doc;
    // Whether such a document loads is left open. If it does, the reference must not have pulled
    // in the named file, which on Unix systems lists the user root.
    const bool ok =
        doc.loadXml(QStringLiteral("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"));
    if (ok) {
        EXPECT_FALSE(doc.documentElement().text().contains(QStringLiteral("root")));
    }
}

TEST(XmlDocument, AppendsWellFormedFragmentsOnly)
{
    struct Case
    {
        const char* fragment;
        const char* result; // nullptr: refused, nothing added
    };
    // A fragment has to be well formed by itself. "</r><r>" shows why: pasted into the parent's
    // markup it would balance, giving <r><k/></r><r></r>, yet it must be refused. Accepted
    // fragments follow the normal reading rules, so &#65; becomes A and CR LF becomes a single
    // line feed, while blanks around elements are kept.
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
        // A new document for each case, so that content added by one fragment cannot hide a wrong
        // result of the next.
        XmlDocument doc;
        ASSERT_TRUE(doc.loadXml(QStringLiteral("<r><k/></r>")));
        EXPECT_EQ(doc.documentElement().appendFragment(QString::fromUtf8(c.fragment)), c.result != nullptr)
            << c.fragment;
        // Checked after a refusal as well: for "x<a/><b>" the good beginning must not stay behind
        // when the end fails.
        EXPECT_EQ(doc.xml(), QString::fromUtf8(c.result ? c.result : "<r><k/></r>")) << c.fragment;
    }
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<r/>")));
    // Built by hand because a fragment in the table is a C string and would end at the zero.
    EXPECT_FALSE(doc.documentElement().appendFragment(QStringLiteral("a") + QChar(0) + QStringLiteral("b")));
    EXPECT_FALSE(doc.node().appendFragment(QStringLiteral("<b/>"))); // element content only
    EXPECT_EQ(doc.xml(), QStringLiteral("<r/>"));
}

namespace {

// Puts the little-endian mark before the string's units as they lie in memory, two bytes each. The
// result is true little-endian UTF-16 only on a host with that byte order.
QByteArray utf16le(const QString& s)
{
    return QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

} // namespace

TEST(XmlDocument, WritesWhatItReads)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString text;   // the root's text after loading
        // Left empty where the first save is not compared with fixed bytes; the round trips below
        // still run for that case.
        QByteArray out; // the first save, when it is fixed
    };
    // Expected bytes show what a save may change. A hexadecimal reference returns in decimal, as
    // 0x4E2D is 20013, and blanks before the declaration are dropped. A carriage return in the
    // tree must go out as &#13;, since a bare CR LF would be read back as a line feed alone.
    // Without a declared encoding the output is UTF-8, even when the input was UTF-16.
    const Case cases[] = {
        {"characters outside Latin-1 become references",
         QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"&#x4E2D;\">\xE9&#8364;</a>"),
         QStringLiteral("é€"),
         QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b=\"&#20013;\">\xE9&#8364;</a>")},
        {"an attribute that only looks like the encoding",
         QByteArray("<?xml version=\"1.0\" xencoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>"), QStringLiteral("é"),
         QByteArray("<?xml version=\"1.0\" xencoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>")},
        {"a quoted > and UTF-8 in a DOCTYPE", QByteArray("<!DOCTYPE a \"x>y&\xC3\xA9;\"><a/>"), QString(),
         QByteArray("<!DOCTYPE a \"x>y&\xC3\xA9;\"><a/>")},
        {"CR LF in text and attributes", QByteArray("<a b=\"1&#13;&#10;2\">x&#13;\ny</a>"),
         QStringLiteral("x\r\ny"), QByteArray("<a b=\"1&#13;&#10;2\">x&#13;\ny</a>")},
        {"whitespace before the declaration",
         QByteArray(" \n<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>"), QStringLiteral("é"),
         QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>")},
        {"UTF-16 declared, read through its mark",
         utf16le(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><a>\u4E2D\r\n</a>")),
         QStringLiteral("\u4E2D\n"),
         {}},
        {"UTF-16 without a mark", utf16le(QStringLiteral("<a>\u00E9</a>")).mid(2), QStringLiteral("é"),
         QByteArray("<a>\xC3\xA9</a>")},
    };
    for (const Case& c : cases) {
        XmlDocument doc;
        ASSERT_TRUE(doc.loadBytes(c.bytes)) << c.name << ": " << doc.parseError().toStdString();
        EXPECT_EQ(doc.documentElement().text(), c.text) << c.name;
        const QByteArray saved = doc.toBytes();
        if (!c.out.isEmpty()) {
            EXPECT_EQ(saved, c.out) << c.name;
        }
        // Saved in the declared encoding, in UTF-8 and in UTF-16: each reads back identically.
        for (const char* encoding : {"", "UTF-8", "UTF-16", "ISO-8859-1"}) {
            // The empty entry keeps the encoding as loaded. The later ones change the same
            // document in turn, so each round starts from the declaration the previous one left.
            if (*encoding)
                doc.setDeclaredEncoding(QString::fromLatin1(encoding));
            XmlDocument back;
            ASSERT_TRUE(back.loadBytes(doc.toBytes())) << c.name << " " << encoding;
            EXPECT_EQ(back.xml(), doc.xml()) << c.name << " " << encoding;
            EXPECT_EQ(back.toBytes(), doc.toBytes()) << c.name << " " << encoding;
        }
    }
}

// UTF-16 in the host's order is converted before parsing; the parser converts the rest itself.
// Both roads must give the same tree and the same errors as the text read in UTF-8.
TEST(XmlDocument, ReadsUtf16AsItsUtf8Form)
{
    struct Case
    {
        const char* name;
        QString text;
        QString asRead; // the text as the tree holds it, when it differs
    };
    // The two halves of one character beyond the 16-bit range: together D83D and DE00 make
    // U+1F600, while either alone is not a character.
    const QString lead = QString(QChar(0xD83D)), trail = QString(QChar(0xDE00));
    const Case cases[] = {
        {"ASCII", QStringLiteral("<a b=\"1\">x&amp;y<!--c--></a>"), {}},
        {"Latin-1 and CJK", QStringLiteral("<\u00E9 b=\"\u4E2D\">\u00E9\u4E2D\r\n</\u00E9>"),
         QStringLiteral("<\u00E9 b=\"\u4E2D\">\u00E9\u4E2D\n</\u00E9>")},
        {"a pair of surrogates", QStringLiteral("<a>") + lead + trail + QStringLiteral("</a>"), {}},
        {"an unpaired lead is dropped", QStringLiteral("<a>x") + lead + QStringLiteral("y</a>"),
         QStringLiteral("<a>xy</a>")},
        {"an unpaired trail is dropped", QStringLiteral("<a>x") + trail + QStringLiteral("y</a>"),
         QStringLiteral("<a>xy</a>")},
        {"a second mark", QStringLiteral("\uFEFF<a/>"), QStringLiteral("<a/>")},
        {"broken after non-ASCII", QStringLiteral("<a>\u4E2D\u00E9</b>"), {}},
        {"two roots", QStringLiteral("<a>\u00E9</a><b/>"), {}},
    };
    for (const Case& c : cases) {
        // Tests for null, not for empty, so that {} means "same as text". The narrow document
        // reads this expected form because UTF-8 has no way to carry an unpaired surrogate.
        const QString expected = c.asRead.isNull() ? c.text : c.asRead;
        XmlDocument wide, narrow;
        const bool ok = wide.loadBytes(utf16le(c.text));
        EXPECT_EQ(ok, narrow.loadBytes(expected.toUtf8())) << c.name;
        // For the two broken cases this is the main check: both documents fail, and the reason
        // must not depend on the road the text took.
        EXPECT_EQ(wide.parseError(), narrow.parseError()) << c.name;
        EXPECT_EQ(wide.xml(), narrow.xml()) << c.name;
        if (ok) {
            EXPECT_EQ(wide.xml(), expected) << c.name;
        }
    }
}

// The converter works sixteen and thirty-two units at a time: every length around those blocks,
// with each kind of character at each place, must give what Qt gives.
TEST(XmlDocument, ConvertsUtf16BlocksAsQtDoes)
{
    // Values at the edges of the UTF-8 lengths: 0x7F is the last to take one byte, 0x80 and 0x7FF
    // are the first and last with two, and 0x800 and 0xFFFF the first and last with three.
    const char16_t kinds[] = {u'a', 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x4E2D, 0xFFFF};
    // Seventy goes past two blocks of thirty-two and leaves a remainder of six. The position moves
    // in steps of seven, which shares no factor with the block sizes, so it lands on differing
    // offsets in a block: 0, 7, 14, then 5 in the second sixteen. The max lets the empty string
    // run once.
    for (int length = 0; length <= 70; ++length)
        for (const char16_t kind : kinds)
            for (int at = 0; at < std::max(length, 1); at += 7) {
                QString text(length, QLatin1Char('x'));
                if (length)
                    text[at] = QChar(kind);
                // The size is asked for first and gives the exact room for the writer. For three
                // units with 0x4E2D at the front it is 3 + 1 + 1 = 5 bytes.
                const std::optional<size_t> size =
                    XmlDetail::utf8SizeOfUtf16(reinterpret_cast<const char*>(text.utf16()), text.size());
                const QByteArray expected = text.toUtf8();
                ASSERT_TRUE(size) << length;
                ASSERT_EQ(*size, static_cast<size_t>(expected.size()))
                    << length << " " << int(kind) << " " << at;
                std::string out(*size, '\0');
                // The writer is given no output size, so a count that is too small would let it
                // write past the buffer. That is why the size is asserted before this call.
                XmlDetail::writeUtf8OfUtf16(reinterpret_cast<const char*>(text.utf16()), text.size(),
                                            out.data());
                EXPECT_EQ(QByteArray::fromStdString(out), expected)
                    << length << " " << int(kind) << " " << at;
                // Any surrogate sends the text to the parser's own conversion.
                if (length) {
                    text[at] = QChar(0xDC00);
                    EXPECT_FALSE(
                        XmlDetail::utf8SizeOfUtf16(reinterpret_cast<const char*>(text.utf16()), text.size()));
                }
            }
}

TEST(XmlDocument, RefusesValuesXmlCannotHold)
{
    XmlDocument doc;
    XmlNode root = doc.node().appendElement(QStringLiteral("r"));
    const QString nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // A zero or a lone surrogate is refused by an exception before anything changes; the bare <r/>
    // below proves that no empty attribute or partial text is left.
    EXPECT_THROW(root.setText(nul), ZlError);
    EXPECT_THROW(root.setAttribute(QStringLiteral("k"), nul), ZlError);
    EXPECT_THROW(root.appendText(QString(QChar(0xD800))), ZlError);
    EXPECT_EQ(doc.xml(), QStringLiteral("<r/>"));
    // The lengths are given because the data holds zeros. They cover a zero after the root, one
    // inside text, a zero unit at the end of UTF-16, and eleven bytes of UTF-16, where the last
    // unit is only half there.
    for (const QByteArray& bytes :
         {QByteArray("<a/>\0xx", 7), QByteArray("<a>x\0y</a>", 10),
          QByteArray("\xFF\xFE<\0a\0/\0>\0\0\0", 12), QByteArray("\xFF\xFE<\0a\0/\0>\0x", 11)})
        EXPECT_FALSE(doc.loadBytes(bytes)) << bytes.toHex().toStdString();
    EXPECT_FALSE(doc.loadXml(nul));
    EXPECT_FALSE(doc.loadXml(QStringLiteral("<a>") + QChar(0xDC00) + QStringLiteral("</a>")));
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<a/>")));
    EXPECT_FALSE(doc.documentElement().appendFragment(QString(QChar(0xD800))));

    // A name that Latin-1 cannot hold cannot be saved in it; the save says so.
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><\u4E2D/>")));
    QString error;
    // Text and attribute values can fall back on numeric references, but XML allows none in a
    // name, so there is no way to write this one. Empty bytes together with a filled error mark
    // the failure.
    EXPECT_TRUE(doc.toBytes(&error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    QTemporaryDir dir;
    EXPECT_FALSE(doc.save(dir.filePath(QStringLiteral("x.xml")), &error));
}

// Copied word-processor text brings characters XML 1.0 forbids even as references; every save
// and every text of markup leaves them out, a vertical tab or form feed as a line break.
TEST(XmlDocument, WritesNoCharacterXmlForbids)
{
    const struct
    {
        char32_t c;
        const char* text; // the text read back, for "a", the character, "b"
    } cases[] = {
        {0x0B, "a\r\nb"}, {0x0C, "a\r\nb"}, {0x07, "ab"},   {0x01, "ab"},
        {0x1F, "ab"},     {0xFFFE, "ab"},   {0xFFFF, "ab"},
    };
    for (const auto& c : cases) {
        const QString value = QStringLiteral("a") + QString::fromUcs4(&c.c, 1) + QStringLiteral("b");
        const QString expected = QString::fromLatin1(c.text);
        XmlDocument doc;
        ASSERT_TRUE(doc.loadXml(QStringLiteral("<?xml version=\"1.0\"?><r><t/><c/></r>")));
        XmlNode root = doc.documentElement();
        // The setters accept these characters without throwing, unlike the zero and the lone
        // surrogates in the test above. The same value goes into text, an attribute, CDATA and an
        // instruction, as each is written under its own rules.
        root.firstChildElement(QStringLiteral("t")).setText(value);
        root.setAttribute(QStringLiteral("k"), value);
        root.firstChildElement(QStringLiteral("c")).appendCData(value);
        root.insertProcessingInstructionBefore(QStringLiteral("pi"), value);
        const QString trace = QString::number(uint(c.c), 16);

        // Reading back with the same library would not show that the markup is valid for others,
        // so a separate strict check judges it, here for the document and the single node and
        // below for the saved bytes.
        EXPECT_EQ(StrictXml::errorOf(doc.xml()), QString()) << qPrintable(trace);
        EXPECT_EQ(StrictXml::errorOf(root.xml()), QString()) << qPrintable(trace);
        for (const char* encoding : {"UTF-8", "UTF-16", "ISO-8859-1"}) {
            doc.setDeclaredEncoding(QString::fromLatin1(encoding));
            const QByteArray bytes = doc.toBytes();
            EXPECT_EQ(StrictXml::errorOfBytes(bytes), QString()) << qPrintable(trace) << " " << encoding;
            XmlDocument back;
            ASSERT_TRUE(back.loadBytes(bytes)) << qPrintable(trace) << " " << encoding;
            const XmlNode r = back.documentElement();
            EXPECT_EQ(r.firstChildElement(QStringLiteral("t")).text(), expected) << qPrintable(trace);
            EXPECT_EQ(r.attribute(QStringLiteral("k")), expected) << qPrintable(trace);
            // Markup outside text and values has no references: its line break is a plain one.
            EXPECT_EQ(r.firstChildElement(QStringLiteral("c")).text(), QString(expected).remove(u'\r'))
                << qPrintable(trace);
        }
    }
}

TEST(XmlDocument, LeavingOutACharacterNeverEndsMarkupEarly)
{
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<r><x/></r>")));
    XmlNode x = doc.documentElement().firstChildElement();
    // With the bell character simply dropped, "?" and ">" would meet and close the instruction
    // early; in the CDATA below, "]]" and ">" would do the same.
    x.insertProcessingInstructionBefore(QStringLiteral("pi"), QStringLiteral("a?\a>b"));
    doc.documentElement().appendCData(QStringLiteral("a]]\a>b"));
    EXPECT_EQ(StrictXml::errorOf(doc.xml()), QString()) << qPrintable(doc.xml());
    XmlDocument back;
    ASSERT_TRUE(back.loadXml(doc.xml()));
    // The CDATA text returns whole, although its end mark cannot stand inside one section.
    // Instruction data has no such way out, so a blank parts the two characters. The element's
    // text leaves the instruction out.
    EXPECT_EQ(back.documentElement().text(), QStringLiteral("a]]>b"));
    EXPECT_EQ(back.documentElement().firstChild().value(), QStringLiteral("a? >b"));
}

TEST(XmlDocument, DeepNestingIsWalkedWithoutRecursion)
{
    // Deep enough that a walk using one stack frame per level would be likely to exhaust the
    // stack. Each level adds seven bytes, <a> and </a>, so the input is 1,400,001 bytes with the
    // x.
    constexpr int kDepth = 200000;
    QByteArray bytes;
    bytes.reserve(kDepth * 7 + 8);
    for (int i = 0; i < kDepth; ++i)
        bytes += "<a>";
    bytes += "x";
    for (int i = 0; i < kDepth; ++i)
        bytes += "</a>";
    XmlDocument doc;
    ASSERT_TRUE(doc.loadBytes(bytes)) << doc.parseError().toStdString();
    XmlNode root = doc.documentElement();
    EXPECT_EQ(root.text(), QStringLiteral("x"));
    EXPECT_EQ(doc.toBytes(), bytes);
    EXPECT_EQ(doc.xml().size(), bytes.size());

    XmlDocument copy;
    XmlNode top = copy.node().appendElement(QStringLiteral("top"));
    // Each step from here makes another operation go through the full depth: copying into a
    // different document, removing the copy, and replacing the content of the original.
    top.appendCopy(root);
    EXPECT_EQ(top.text(), QStringLiteral("x"));
    EXPECT_TRUE(top.removeChild(top.firstChild()));
    EXPECT_EQ(copy.xml(), QStringLiteral("<top/>"));
    root.setText(QStringLiteral("y"));
    EXPECT_EQ(doc.xml(), QStringLiteral("<a>y</a>"));

    // The same depth inside a fragment, and a fragment that fails deep down.
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<r/>")));
    EXPECT_TRUE(doc.documentElement().appendFragment(QString::fromLatin1(bytes)));
    // The first 600,000 bytes are opening tags alone, so the failure shows only at the end. The
    // fragment added before must survive it, which the text "x" confirms.
    EXPECT_FALSE(doc.documentElement().appendFragment(QString::fromLatin1(bytes.left(kDepth * 3))));
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("x"));
}

TEST(XmlDocument, InPlaceReadersAgreeWithTheTextOnes)
{
    XmlDocument doc;
    ASSERT_TRUE(
        doc.loadXml(QStringLiteral("<r><Link a=\"1\" a2=\" 2 \" \u00E9=\"x\">t</Link><Lin\u212A/>"
                                   "<b>x<c/></b><d><!--c--></d><e><![CDATA[z]]></e><?pi data?></r>")));
    const XmlNode link = doc.documentElement().firstChild();
    struct NameCase
    {
        XmlNode node;
        const char* name;
        Qt::CaseSensitivity cs;
    };
    // Qt folds the Kelvin sign to "k", so without regard to case this name equals "link" though
    // its bytes differ and are more in number. A comparison byte by byte would miss that.
    const XmlNode kelvin = link.nextSibling(); // "Lin" and the Kelvin sign
    const XmlNode pi = doc.documentElement().lastChild();
    const NameCase names[] = {
        {link, "Link", Qt::CaseSensitive},    {link, "link", Qt::CaseSensitive},
        {link, "LINK", Qt::CaseInsensitive},  {link, "Lin", Qt::CaseInsensitive},
        {link, "Links", Qt::CaseInsensitive}, {kelvin, "link", Qt::CaseInsensitive},
        {kelvin, "LinK", Qt::CaseSensitive},  {link.firstChild(), "#text", Qt::CaseSensitive},
        {pi, "pi", Qt::CaseSensitive},        {doc.node(), "#document", Qt::CaseSensitive},
        {link, "", Qt::CaseSensitive}};
    for (const NameCase& c : names) {
        const QLatin1StringView name(c.name);
        // The table holds no expected results: the in-place comparison must give whatever
        // comparing the copied name gives, including for the prefix "Lin", the longer "Links" and
        // the empty name.
        EXPECT_EQ(c.node.nameIs(name, c.cs), c.node.name().compare(name, c.cs) == 0) << c.name;
    }
    // "a" and "a2" make sure that a shared beginning is not taken for a match, "b" is absent and
    // must leave the view empty, and the last is a Latin-1 byte that takes two bytes in UTF-8.
    for (const char* key : {"a", "a2", "b", "\xE9"}) {
        const QLatin1StringView name(key);
        QUtf8StringView value;
        EXPECT_EQ(link.attributeView(name, &value), link.hasAttribute(QString(name))) << key;
        EXPECT_EQ(value.toString(), link.attribute(QString(name))) << key;
    }
    EXPECT_STREQ(link.elementName(), "Link");
    EXPECT_EQ(link.firstChild().elementName(), nullptr);
    EXPECT_EQ(link.nameView(), QUtf8StringView("Link"));
    EXPECT_EQ(link.firstChild().valueView(), QUtf8StringView("t"));
    // Text in place only where the element holds nothing or one text or CDATA node.
    EXPECT_STREQ(link.simpleText(), "t");
    // An empty element gives an empty string, while a null pointer means that the text cannot be
    // had in place: b mixes text with an element, d holds a comment, and a text node is not an
    // element. Callers have to tell the two apart.
    EXPECT_STREQ(kelvin.simpleText(), "");
    const XmlNode b = kelvin.nextSibling();
    EXPECT_EQ(b.simpleText(), nullptr);
    EXPECT_EQ(b.nextSibling().simpleText(), nullptr);
    EXPECT_STREQ(b.nextSibling().nextSibling().simpleText(), "z");
    EXPECT_EQ(link.firstChild().simpleText(), nullptr);

    XmlDocument out;
    XmlNode root = out.node().appendKnownElement("r");
    // The lowest 32-bit value, whose positive counterpart does not fit in 32 bits, so negating it
    // in that width would overflow.
    root.appendKnownElement("n").setTextNumber(-2147483648LL);
    root.setKnownAttribute("R", 255);
    // Setting the same name again must replace the value, not add a second attribute, and the
    // shorter 7 must leave no digits of 255 behind.
    root.setKnownAttribute("R", 7);
    XmlNode replaced = root.appendKnownElement("m");
    replaced.setText(QStringLiteral("old"));
    // Replaces the old text instead of adding to it, and zero must still be written as a digit.
    replaced.setTextNumber(0);
    EXPECT_EQ(out.xml(), QStringLiteral("<r R=\"7\"><n>-2147483648</n><m>0</m></r>"));
}
