/*
 * Checks how object records turn into the child elements of a map page and back again. The helpers
 * form one path: markup or a fixture becomes an XmlDocument, read() has the store parse the root's
 * children into records, and write() has the store generate elements under an empty MapPage root
 * and returns their markup. Most tests send records round that path and compare markup, fields or
 * whole records. A few instead write the objects held in the store's own slots, where the stacking
 * order and the GUIDs come into play.
 */
#include "RecordingObjectsHost.h"

#include "base/ZlError.h"
#include "support/CustomXmlSamples.h"
#include "support/QtPrinters.h"
#include "support/StrictXml.h"
#include "xml/GeneralXMLElements.h"

#include <gtest/gtest.h>

namespace {

// A function that returns a value cannot use the ASSERT macros of gtest, so a failed load is
// recorded with the parser's message and the test carries on with the document it has.
XmlDocument load(const QString& fixture)
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    // ZL_FIXTURES has to expand to a string literal, because it is joined to the slash at compile
    // time.
    EXPECT_TRUE(doc.loadFile(QStringLiteral(ZL_FIXTURES "/") + fixture)) << doc.parseError().toStdString();
    return doc;
}

XmlDocument parse(const QString& markup)
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    EXPECT_TRUE(doc.loadXml(markup)) << doc.parseError().toStdString();
    return doc;
}

// The state is overwritten after parsing, so two reads of the same object cannot differ in it and
// records can be compared whole.
std::vector<ObjectRecord> read(const Objects& store, XmlDocument& doc)
{
    std::vector<ObjectRecord> records;
    store.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
    for (ObjectRecord& r : records)
        r.State = SlotState::Live; // as the store holds them once pasted
    return records;
}

// The object elements of a page, one markup text each.
QStringList write(const Objects& store, const std::vector<ObjectRecord>& records)
{
    // The MapPage root only receives the elements. It is not part of the result, so the list has
    // one entry for each child written.
    XmlDocument doc = parse(QStringLiteral("<MapPage/>"));
    store.GenerateXMLObjectsFromStructure(doc, doc.documentElement(), records);
    QStringList out;
    for (const XmlNode& e : doc.documentElement().children())
        out << e.xml();
    return out;
}

// Skips children that are not elements, such as text between them, so that a document's list lines
// up entry by entry with the one from write().
QStringList elementsOf(XmlDocument& doc)
{
    QStringList out;
    for (const XmlNode& e : doc.documentElement().children())
        if (e.isElement())
            out << e.xml();
    return out;
}

// The host is declared before the store because the store is given its address. Members are
// destroyed in reverse order, so the host outlives the store. Each test gets a new pair.
class ObjectElements : public ::testing::Test
{
protected:
    RecordingObjectsHost host;
    Objects store{&host};
    void SetUp() override { store.Init(30000, 18000); }
};

} // namespace

TEST_F(ObjectElements, EveryChildIsReadAndWrittenBack)
{
    XmlDocument doc = load(QStringLiteral("objects-every-child.wvm"));
    const std::vector<ObjectRecord> records = read(store, doc);
    // Stops the test on a wrong count, because the lines below index into the vector.
    ASSERT_EQ(records.size(), 2u);

    const ObjectRecord& o = records[0];
    EXPECT_EQ(o.Obj.Bs, (ObjectBase{4, ObjectKind::RoundRectangle, 4, 1}));
    // Positions in a record are twips, fifteen to a page pixel, so 1425 by 630 stands for 95 by 42
    // in the markup.
    EXPECT_EQ(o.Obj.Pos, (ObjectPos{150, 300, 1425, 630}));
    EXPECT_EQ(o.LinkInfo, (LinkData{"notes\\plan.txt", 1, 3, "-v file", "frame1", 3, false, false}));
    EXPECT_EQ(o.Text, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(o.BorderStyle, 3);
    EXPECT_EQ(o.BorderWidth, 4);
    EXPECT_EQ(o.BorderColor, Colors::rgb(1, 2, 3));
    EXPECT_EQ(o.BackColor, Colors::rgb(200, 100, 50));
    EXPECT_EQ(o.TextAlignment, 1);
    EXPECT_EQ(o.ForeColor, Colors::rgb(0, 0, 255));
    EXPECT_EQ(o.TextStyle, 7);
    EXPECT_EQ(o.FontName, QStringLiteral("Courier New"));
    EXPECT_EQ(o.FontSize, 12);
    // A font flag reads as -1 when set and 0 when not, so the sum reaches -4 when all four are
    // set.
    EXPECT_EQ(o.FontBold + o.FontItalic + o.FontStrikethru + o.FontUnderline, -4.0f);
    EXPECT_EQ(o.GUID, QStringLiteral("{0A1B2C3D-0000-1111-2222-333344445555}"));
    EXPECT_EQ(o.Handler, QStringLiteral("h"));
    EXPECT_EQ(o.HandlerType + o.HandlerAction + o.HandlerAttributes, 10);
    // Custom content with an element in it is kept as markup, its ampersand still escaped. Content
    // that is only text, as in the second record, is kept decoded.
    EXPECT_EQ(o.Custom, QStringLiteral("<meta k=\"v\">x &amp; y</meta>"));

    const ObjectRecord& l = records[1];
    EXPECT_EQ(l.Obj.Bs, (ObjectBase{9, ObjectKind::Link, 9, 17})); // link type 6 draws no icon
    EXPECT_EQ(l.LinkInfo.Target, QStringLiteral("http://example.com/a b"));
    EXPECT_EQ(l.ForeColor, Colors::rgb(0, 128, 0));
    EXPECT_EQ(l.FontSize, 11);
    EXPECT_EQ(l.Custom, QStringLiteral("a & b"));

    // Written back, the elements are the fixture's own, child for child.
    QStringList expected = elementsOf(doc);
    // The parsed document has a bare LF inside the text while the record holds CR LF, so the
    // expected markup is given the record's line end before the two are compared.
    expected[0].replace(QStringLiteral("one\ntwo"), QStringLiteral("one\r\ntwo"));
    QStringList written = write(store, records);
    // The writer puts the CR out as a character reference, since an XML parser would turn a raw CR
    // LF into LF. It is changed back here so that both sides spell it alike.
    for (QString& w : written)
        w.replace(QStringLiteral("&#13;"), QStringLiteral("\r"));
    EXPECT_EQ(written, expected);
}

// A value equal to its default is left out on writing and filled in on reading. The defaults
// depend on the element: the first record gets font size 10 and the window text colour, the third
// size 9 and black.
TEST_F(ObjectElements, DefaultsWriteOnlyWhatTheyMust)
{
    XmlDocument doc = load(QStringLiteral("objects-defaults.wvm"));
    const std::vector<ObjectRecord> records = read(store, doc);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].ForeColor, Colors::WindowText);
    EXPECT_EQ(records[0].FontSize, 10);
    EXPECT_EQ(records[2].ForeColor, Colors::Black);
    EXPECT_EQ(records[2].FontSize, 9);
    EXPECT_EQ(records[2].Obj.Bs.Attributes, 25);
    EXPECT_EQ(write(store, records), elementsOf(doc));

    // Objects made by the store with its default styles write the same way.
    store.CreateObject(ObjectKind::Rectangle, 1, {0, 0, 1425, 630}, false);
    store.CreateObject(ObjectKind::Link, 1, {0, 0, 1425, 630}, false);
    XmlDocument page = parse(QStringLiteral("<MapPage/>"));
    // An empty node as the parent puts the elements under the document element, as the comparison
    // below relies on.
    store.GenerateXMLObjectsDefaultsAndObjects(page, {}, false, false);
    // The sizes are 1425 / 15 = 95 and 630 / 15 = 42. A rectangle states its Type even though it
    // is 0, while a Link element needs none but writes its Address even when empty.
    EXPECT_EQ(
        page.documentElement().innerXml(),
        QStringLiteral("<Object><ID>0</ID><Type>0</Type><X>0</X><Y>0</Y><Width>95</Width><Height>42</Height>"
                       "</Object><Link><ID>1</ID><X>0</X><Y>0</Y><Width>95</Width><Height>42</Height>"
                       "<Address/></Link>"));
    EXPECT_FALSE(store.modified);
}

// Names match in any letter case, and older names such as oid, left and LinkTarget fill the same
// fields as the current ones. The Line element and the loose text yield no records, which leaves
// two.
TEST_F(ObjectElements, OldNamesAndAnyLetterCaseAreRead)
{
    XmlDocument doc = parse(QStringLiteral(
        "<MapPage><object><oid>5</oid><Index>8</Index><left>2</left><top>3</top><address>a</address>"
        "<FONTBOLD>TRUE</FONTBOLD><fontitalic>yes</fontitalic><fontname>ARIAL</fontname>"
        "<BorderColor R='9' G='0' B='0'/><BackColor R='0' G='9' B='0'/><ForeColor R='0' G='0' B='9'/>"
        "<TextAlignment>0</TextAlignment></object>"
        "<LINK><LinkTarget>b</LinkTarget><ID>2</ID><ID>3</ID></LINK><Line/>some text</MapPage>"));
    const std::vector<ObjectRecord> records = read(store, doc);
    ASSERT_EQ(records.size(), 2u);
    const ObjectRecord& o = records[0];
    // An Object without a Type reads as an ellipse. Index is taken from its own child here, so it
    // may differ from the ID.
    EXPECT_EQ(o.Obj.Bs, (ObjectBase{5, ObjectKind::Ellipse, 8, 1}));
    // The given coordinates are scaled, 2 * 15 = 30 and 3 * 15 = 45.
    EXPECT_EQ(o.Obj.Pos, (ObjectPos{30, 45, 1425, 630})); // absent sizes are twips already
    EXPECT_EQ(o.LinkInfo.Target, QStringLiteral("a"));
    EXPECT_EQ(o.FontBold, -1.0f);
    // The word "yes" does not count as true, whereas TRUE above does despite its capitals.
    EXPECT_EQ(o.FontItalic, 0.0f);
    EXPECT_EQ(o.FontName, QStringLiteral("Arial")); // the default font, as a save and a read give it
    // Red is the lowest byte of a colour, green the next and blue the third, so the same 9 lands
    // in a different byte in each of these three values.
    EXPECT_EQ(o.BorderColor, 9u);
    EXPECT_EQ(o.BackColor, 9u << 8);
    EXPECT_EQ(o.ForeColor, 9u << 16);
    EXPECT_EQ(o.TextAlignment, 0);
    EXPECT_EQ(records[1].Obj.Bs.ID, 3); // the later child wins
    EXPECT_EQ(records[1].LinkInfo.Target, QStringLiteral("b"));

    // "ARIAL" is the default font, so it is not written.
    EXPECT_FALSE(write(store, {o}).front().contains(QStringLiteral("FontName")));
}

// Writing divides by 15 and loses what is left over: 1430 gives 95.33 and becomes 95, and 22 gives
// 1.47 and becomes 1. Reading multiplies again, so those two come back as 1425 and 15, while 1440
// is a whole 96 pixels and survives.
TEST_F(ObjectElements, PositionsAreStoredInDocumentPixels)
{
    ObjectRecord r;
    r.State = SlotState::Live;
    r.Obj.Pos = {1430, 1432, 1440, 22};
    r.FontName = QStringLiteral("Arial");
    r.FontSize = 10;
    r.BorderStyle = r.BorderWidth = 1;
    r.TextAlignment = 2;
    r.BorderColor = 0x646464;
    r.BackColor = 0xFFFFFF;
    r.ForeColor = Colors::WindowText;
    r.LinkInfo.Type = 2;
    const QString xml = write(store, {r}).front();
    EXPECT_TRUE(xml.contains(QStringLiteral("<X>95</X><Y>95</Y><Width>96</Width><Height>1</Height>")))
        << xml.toStdString();
    XmlDocument doc = parse(QStringLiteral("<MapPage>") + xml + QStringLiteral("</MapPage>"));
    EXPECT_EQ(read(store, doc).front().Obj.Pos, (ObjectPos{1425, 1425, 1440, 15}));
}

TEST_F(ObjectElements, FontFlagsAndLineEnds)
{
    // The lambda returns by value, so the record is copied before the temporary vector that
    // front() refers into is destroyed.
    ObjectRecord r = [&] {
        XmlDocument d = load(QStringLiteral("objects-defaults.wvm"));
        return read(store, d).front();
    }();
    r.FontUnderline = -1;
    r.FontItalic = 1; // non-zero but not -1 is written as false and so read back as not italic
    // A lone CR, as old files end lines, ends a line too.
    r.Text = QStringLiteral("one\ntwo\r\nthree\rfour");
    XmlDocument doc =
        parse(QStringLiteral("<MapPage>") + write(store, {r}).front() + QStringLiteral("</MapPage>"));
    const ObjectRecord back = read(store, doc).front();
    EXPECT_EQ(back.FontUnderline, -1.0f);
    EXPECT_EQ(back.FontStrikethru, 0.0f);
    EXPECT_EQ(back.FontItalic, 0.0f);
    // LF, CR LF and a lone CR each come back as one CR LF; the pair is not counted as two line
    // ends.
    EXPECT_EQ(back.Text, QStringLiteral("one\r\ntwo\r\nthree\r\nfour"));
}

// Feeds the result of each cycle into the next, so that a change which builds up, such as an
// ampersand escaped once more on each save, shows even if it starts small.
TEST_F(ObjectElements, CustomXmlSurvivesRepeatedSaving)
{
    for (const char* custom : kCustomXmlSamples) {
        const QString original = QString::fromUtf8(custom);
        store.Reset();
        const int i = store.CreateObject(ObjectKind::Rectangle, 1, {0, 0, 1425, 630}, false);
        // The sample is put into a copy of the slot's record. The object in the store keeps its
        // own Custom value and just supplies ordinary defaults for the other fields.
        std::vector<ObjectRecord> records{store.Slot(i)};
        records[0].Custom = original;
        for (int cycle = 0; cycle < 3; ++cycle) {
            const QStringList xml = write(store, records);
            XmlDocument doc =
                parse(QStringLiteral("<MapPage>") + xml.join(QString()) + QStringLiteral("</MapPage>"));
            records = read(store, doc);
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].Custom, original) << custom << " after cycle " << cycle + 1;
        }
    }
}

// QString() compares equal to any empty string, so both spellings of the empty element may give a
// null or an empty value.
TEST_F(ObjectElements, EmptyCustomElementReadsAsNoCustomXml)
{
    XmlDocument doc = parse(
        QStringLiteral("<MapPage><Object><Custom/></Object><Object><Custom></Custom></Object></MapPage>"));
    for (const ObjectRecord& r : read(store, doc))
        EXPECT_EQ(r.Custom, QString());
}

// A bad value makes the parser throw instead of skipping the child. Error 13 stands for text that
// is no finite number, including empty text, nan and inf; error 6 for a number too large for its
// field.
TEST_F(ObjectElements, BadNumbersEndTheReading)
{
    struct Case
    {
        const char* markup;
        long error;
    };
    // The limits at work: 200000000 * 15 is 3000000000, above 2147483647, and -143165577 * 15 is
    // -2147483655, below -2147483648. 2147483647.5 rounds up past the largest ID. FontSize and
    // Index are 16 bits wide, so 40000 and 32768 do not fit.
    const Case cases[] = {
        {"<MapPage><Object><X>abc</X></Object></MapPage>", 13},
        {"<MapPage><Object><FontSize>40000</FontSize></Object></MapPage>", 6},
        {"<MapPage><Object><ObjBackColor R='x' G='0' B='0'/></Object></MapPage>", 13},
        {"<MapPage><Object><ID>nan</ID></Object></MapPage>", 13},
        {"<MapPage><Object><Width>inf</Width></Object></MapPage>", 13},
        {"<MapPage><Link><FontSize>-inf</FontSize></Link></MapPage>", 13},
        {"<MapPage><Object><Type></Type></Object></MapPage>", 13},
        {"<MapPage><Object><X>200000000</X></Object></MapPage>", 6}, // fits, but not as twips
        {"<MapPage><Object><Height>-143165577</Height></Object></MapPage>", 6},
        {"<MapPage><Object><ID>1e10</ID></Object></MapPage>", 6},
        {"<MapPage><Object><ID>1e308</ID></Object></MapPage>", 6},
        {"<MapPage><Object><ID>2147483647.5</ID></Object></MapPage>", 6},
        {"<MapPage><Object><Index>32768</Index></Object></MapPage>", 6},
        {"<MapPage><Object><HandlerType>99999999999999999999</HandlerType></Object></MapPage>", 6},
    };
    for (const Case& c : cases) {
        XmlDocument doc = parse(QString::fromLatin1(c.markup));
        std::vector<ObjectRecord> records;
        // The exception is caught by hand because its number is compared as well. The failure
        // inside the block is reached only when nothing was thrown.
        try {
            store.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
            ADD_FAILURE() << c.markup;
        } catch (const ZlError& e) {
            EXPECT_EQ(e.number, c.error) << c.markup;
        }
    }
}

// A page from outside may nest elements inside a child far deeper than any recursion could follow.
TEST_F(ObjectElements, DeeplyNestedTextIsReadWithoutRecursion)
{
    XmlDocument doc = parse(QStringLiteral("<MapPage><Object><ID>1</ID></Object></MapPage>"));
    // The nesting is built node by node, so no markup of that depth has to pass through the XML
    // parser first.
    XmlNode n = doc.documentElement().firstChild().appendElement(QStringLiteral("Text"));
    n.appendText(QStringLiteral("top "));
    for (int depth = 0; depth < 200000; ++depth)
        n = n.appendElement(QStringLiteral("b"));
    n.appendText(QStringLiteral("deep"));
    // This text follows the innermost element inside its parent. Reading it in the right place
    // means stepping back up after the deepest point, not merely following first children down.
    n.parent().appendText(QStringLiteral(" back"));
    const std::vector<ObjectRecord> records = read(store, doc);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Text, QStringLiteral("top deep back"));
    EXPECT_EQ(records[0].Obj.Bs.ID, 1);
}

// These are the outermost values that still fit. 143165576 * 15 is 2147483640, and an ID of
// -2147483648.5 rounds to the smallest 32-bit number. Halves go to the even neighbour: 2.5 becomes
// 2, or 30 twips, and 3.5 becomes 4, or 60. Surrounding spaces, a plus sign, an exponent and
// leading zeros are accepted.
TEST_F(ObjectElements, NumbersAtTheEdgesOfTheirWidth)
{
    XmlDocument doc = parse(QStringLiteral(
        "<MapPage><Object><ID> -2147483648.5 </ID><Index>-32768</Index><X>143165576</X><Y>-143165576</Y>"
        "<Width>2.5</Width><Height>+3.5</Height><TextAlign>1e0</TextAlign><TextStyle>007</TextStyle></Object>"
        "</MapPage>"));
    const ObjectRecord r = read(store, doc).front();
    // Spelled as a subtraction because 2147483648 does not fit an int, so negating it would not
    // give an int constant.
    EXPECT_EQ(r.Obj.Bs.ID, -2147483647 - 1);
    EXPECT_EQ(r.Obj.Bs.Index, -32768);
    EXPECT_EQ(r.Obj.Pos, (ObjectPos{2147483640, -2147483640, 30, 60}));
    EXPECT_EQ(r.TextAlignment, 1);
    EXPECT_EQ(r.TextStyle, 7);
}

// The order of the elements in the page is the stacking order, with the topmost object last. The
// IDs equal the slot numbers here, so the joined digits show that order directly.
TEST_F(ObjectElements, PageWriterFollowsTheStackingOrder)
{
    for (int i = 0; i < 4; ++i)
        store.CreateObject(ObjectKind::Rectangle, 1, {i * 15, 0, 150, 150}, false);
    auto writtenIds = [&] {
        XmlDocument page = parse(QStringLiteral("<MapPage/>"));
        store.GenerateXMLObjectsDefaultsAndObjects(page, {}, false, true);
        QString ids;
        for (const XmlNode& e : page.documentElement().children()) {
            ids += e.firstChildElement(QStringLiteral("ID")).text();
            // The last argument of the writer asks for GUIDs. One has 32 hex digits, four hyphens
            // and two braces, which makes 38 characters.
            EXPECT_EQ(e.firstChildElement(QStringLiteral("GUID")).text().size(), 38);
        }
        return ids;
    };
    ObjectRef a, c;
    store.GetObjectData(0, a);
    store.GetObjectData(2, c);
    // To the front, the unselected 1 and 3 are written first and the selected 0 and 2 after them.
    // With false the two groups change places.
    store.BringToXBegin({a, c}, true);
    EXPECT_EQ(writtenIds(), QStringLiteral("1302"));
    store.BringToXBegin({a, c}, false);
    EXPECT_EQ(writtenIds(), QStringLiteral("0213"));
    // Ends the temporary order, after which the writer goes by slot number again. The objects
    // themselves never moved.
    store.BringToXEnd();
    EXPECT_EQ(writtenIds(), QStringLiteral("0123"));
    EXPECT_EQ(store.Slot(0).GUID.size(), 38); // kept in the record
}

// Whole records are compared, not markup, because the first read may accept old names and odd
// spellings that the writer replaces. What must hold is that the written form means the same.
TEST_F(ObjectElements, ReadWriteReadGivesTheSameRecordsForEveryElementKind)
{
    const char* elements[] = {
        "<Object><ID>1</ID><Type>0</Type></Object>",
        "<Object><ID>2</ID></Object>",
        "<Object><ID>3</ID><Type>4</Type><TextAlign>0</TextAlign><BorderStyle>0</BorderStyle></Object>",
        "<Object><ID>4</ID><Type>50</Type><Text>a\r\nb\rc\nd</Text></Object>",
        "<Object><ID>5</ID><Type>6</Type><X>10</X><Address>b.wvm</Address></Object>",
        "<Object><ID>6</ID><Type>6</Type><LinkType>6</LinkType><BorderStyle>3</BorderStyle>"
        "<ObjBackColor R=\"1\" G=\"2\" B=\"3\"/><TextAlign>0</TextAlign><FontSize>10</FontSize></Object>",
        "<Object><ID>7</ID><Type>77</Type><Address>  </Address><Args> </Args><Target>  </Target></Object>",
        "<Object><ID>8</ID><Type>2</Type><Address>x</Address><FontName>ARIAL</FontName></Object>",
        "<Link><ID>9</ID></Link>",
        "<Link><ID>10</ID><LinkType>6</LinkType><ObjForeColor R=\"0\" G=\"128\" B=\"0\"/></Link>",
        "<Link><ID>11</ID><Type>0</Type><Address>c.wvm</Address></Link>",
        "<Link><ID>12</ID><TextAlign>0</TextAlign><BorderWidth>4</BorderWidth><BorderColor R=\"9\" G=\"9\" "
        "B=\"9\"/><Address> </Address><FontName>arial</FontName></Link>",
        "<LINK><OID>13</OID><Index>3</Index><Left>5</Left><Top>6</Top><LinkTarget>d</LinkTarget>"
        "<ForeColor R=\"1\" G=\"1\" B=\"1\"/><FontBold>TRUE</FontBold><FontItalic>yes</FontItalic></LINK>",
        "<object><ID>14</ID><BackColor R=\"7\" G=\"7\" B=\"7\"/><TextAlignment>1</TextAlignment>"
        "<Custom><k a=\"1\">t</k></Custom></object>",
        "<Object><ID>15</ID><Type>6</Type><Custom>a &lt; b</Custom><FontName></FontName></Object>",
    };
    for (const char* element : elements) {
        SCOPED_TRACE(element);
        XmlDocument first =
            parse(QStringLiteral("<MapPage>") + QString::fromUtf8(element) + QStringLiteral("</MapPage>"));
        const std::vector<ObjectRecord> records = read(store, first);
        ASSERT_EQ(records.size(), 1u);
        XmlDocument second = parse(QStringLiteral("<MapPage>") + write(store, records).join(QString()) +
                                   QStringLiteral("</MapPage>"));
        const std::vector<ObjectRecord> again = read(store, second);
        ASSERT_EQ(again.size(), 1u);
        // The identity the lines are matched by is the element's ID, written from Bs.ID.
        ObjectRecord expected = records[0];
        // Element 13, for example, is read with Index 3, but only its ID is written. The second
        // read finds no Index child and takes 13 from the ID.
        expected.Obj.Bs.Index = expected.Obj.Bs.ID;
        EXPECT_EQ(again[0], expected);
    }

    // A link made from an Object element is the link a Link element gives.
    XmlDocument doc = parse(QStringLiteral("<MapPage><Object><Type>6</Type></Object><Link/></MapPage>"));
    const std::vector<ObjectRecord> links = read(store, doc);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], links[1]);
    EXPECT_EQ(links[0].Obj.Bs.Attributes, ObjectAttributeFlags::LinkWithIcon);
    EXPECT_EQ(links[0].ForeColor, Colors::Black);
}

TEST_F(ObjectElements, TextsWithCharactersXmlForbidsMakeReadablePagesAndClipboardTexts)
{
    // A text pasted from a word processor: its manual line break is a vertical tab.
    const QString text = QStringLiteral("one\vtwo\fthree\afour\uFFFEfive");
    // Vertical tab and form feed each turn into a line end. The bell and U+FFFE are dropped, which
    // joins the words on either side of them.
    const QString readBack = QStringLiteral("one\r\ntwo\r\nthreefourfive");
    const int i =
        store.CreateObject(ObjectKind::Rectangle, ObjectAttributeFlags::Shape, {0, 0, 150, 150}, false);
    store.SetText(ObjectKind::Rectangle, i, text);
    const int link =
        store.CreateObject(ObjectKind::Link, ObjectAttributeFlags::LinkWithIcon, {0, 0, 150, 150}, false);
    store.SetText(ObjectKind::Link, link, text);

    // The page file in either encoding a page is saved in, and the text of the clipboard fragment.
    for (const char* encoding : {"UTF-16", "UTF-8", "clipboard"}) {
        XmlDocument page = parse(QStringLiteral("<?xml version=\"1.0\"?><MapPage/>"));
        store.GenerateXMLObjectsDefaultsAndObjects(page, {}, false, true);
        XmlDocument back = GeneralXMLElements::CreateXMLDocument();
        // The loop variable is a char pointer, so it is wrapped to compare the characters and not
        // the addresses.
        if (QByteArray(encoding) == "clipboard") {
            const QString xml = page.xml();
            // An empty string means that the strict check found no error. It is separate from the
            // loading below, and the page has to pass both.
            EXPECT_EQ(StrictXml::errorOf(xml), QString());
            ASSERT_TRUE(back.loadXml(xml));
        } else {
            // The declared encoding is set before toBytes(), so that this pass covers the bytes of
            // a saved page, where the clipboard pass stays with a string.
            page.setDeclaredEncoding(QString::fromLatin1(encoding));
            const QByteArray bytes = page.toBytes();
            EXPECT_EQ(StrictXml::errorOfBytes(bytes), QString()) << encoding;
            ASSERT_TRUE(back.loadBytes(bytes)) << encoding;
        }
        const std::vector<ObjectRecord> records = read(store, back);
        ASSERT_EQ(records.size(), 2u) << encoding;
        EXPECT_EQ(records[0].Text, readBack) << encoding;
        EXPECT_EQ(records[1].Text, readBack) << encoding;
    }
}
