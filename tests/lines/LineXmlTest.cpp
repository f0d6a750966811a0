/*
 * Checks how flow lines travel between the records of a Flow and the Line elements of a map page.
 * XML comes from literal text or a fixture file, is read by ParseXMLLinesToStructure into FlowLine
 * records, and the fields are compared; in the other direction records or drawn lines are written
 * and the elements compared as strings. Reading fills a plain vector and does not touch the lines
 * the flow holds; PasteData puts the records there. Records fresh from reading have the status
 * Spare, which the writer skips, so they must be pasted or given a status before they can be
 * saved.
 */
#include "FlowTestSupport.h"

#include "base/ZlError.h"
#include "lines/LineXml.h"
#include "support/CustomXmlSamples.h"
#include "xml/XmlDocument.h"

#include <QFile>

namespace {

// The helper returns a document, so it cannot use ASSERT, which needs a void function. Text that
// does not load is reported with its content and the test goes on with whatever the document then
// holds.
XmlDocument parse(const QString& text)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.loadXml(text)) << text.toStdString();
    return doc;
}

// ZL_FIXTURES has to be a string literal, since it is joined to the slash at compile time. A file
// that does not load fails the expectation but still returns a document.
XmlDocument fixture(const char* name)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.loadFile(QStringLiteral(ZL_FIXTURES "/") + QLatin1String(name)));
    return doc;
}

// Takes direct children of the root whose name is exactly Line, in document order, and keeps their
// serialised text. Siblings such as General drop out, so the comparisons see nothing but the
// lines. Because text is compared, the order of children within a Line and the form of its
// attributes count too.
QStringList lineElements(const XmlDocument& doc)
{
    QStringList out;
    for (const XmlNode& c : doc.documentElement().children())
        if (c.isElement() && c.name() == QLatin1String("Line"))
            out << c.xml();
    return out;
}

} // namespace

class LineElements : public FlowTest
{
protected:
    // An exception from the parser passes straight through and the lines read so far are lost with
    // the local vector. A test that wants to see them calls ParseXMLLinesToStructure with a vector
    // of its own.
    std::vector<FlowLine> read(XmlDocument& doc)
    {
        std::vector<FlowLine> lines;
        flow.ParseXMLLinesToStructure(doc, doc.documentElement(), lines);
        return lines;
    }
    // Writes the given records directly, without putting them into the flow first. The status in
    // each record therefore has to be set by the caller, or nothing is written for it.
    QStringList write(const std::vector<FlowLine>& lines)
    {
        XmlDocument out = parse(QStringLiteral("<MapPage/>"));
        flow.GenerateXMLLinesFromStructure(out, out.documentElement(), lines);
        return lineElements(out);
    }
    // Saves the lines held by the flow, in contrast to write(). The General element is handed over
    // as the place for the defaults, but the false keeps them from being written here. Each call
    // starts from a new page, so the results of two calls can be compared directly.
    QStringList savePage(bool generateGuids = false)
    {
        XmlDocument out = parse(QStringLiteral("<MapPage><General/></MapPage>"));
        flow.GenerateXMLLineDefaultsAndLines(out, out.documentElement().firstChildElement(), false,
                                             generateGuids);
        return lineElements(out);
    }
    FlowLine shown(FlowLine l)
    {
        l.Status = LineStatus::Shown;
        return l;
    }
};

// The first half checks each field against the fixture, the second half that a page loaded and
// saved again yields identical elements. Both are needed: a field lost in reading as well as in
// writing would go unnoticed if the values were not checked one by one.
TEST_F(LineElements, EveryChildAndAllDefaultsRoundTripThroughTheStore)
{
    XmlDocument doc = fixture("lines-every-child.wvm");
    const std::vector<FlowLine> records = read(doc);
    ASSERT_EQ(records.size(), 2u);
    const FlowLine& l = records[0];
    EXPECT_EQ(l.srcObj.Bs.ID, 0);
    EXPECT_EQ(l.dstObj.Bs.Index, 1);
    EXPECT_EQ(l.Text, QStringLiteral("label"));
    EXPECT_EQ(l.LineTextFillStyle, 0);
    EXPECT_EQ(l.lineTextStyle, 7);
    EXPECT_EQ(l.lineTextPosition, 3);
    // Red is in the low byte of a colour number: the red border case further down writes 255 as
    // R=255, G=0, B=0.
    EXPECT_EQ(l.lineTextForeColor, 0xFF0000u);
    EXPECT_EQ(l.lineTextBackColor, Colors::rgb(200, 100, 50));
    EXPECT_EQ(l.LineBorderStyle, 3);
    EXPECT_EQ(l.LineBorderWidth, 4);
    EXPECT_EQ(l.LineBorderColor, 0x0000FFu);
    EXPECT_EQ(l.LineArrowSource, 1);
    EXPECT_EQ(l.LineArrowDest, 2);
    EXPECT_EQ(l.GUID, QStringLiteral("{0A1B2C3D-0000-1111-2222-333344445555}"));
    EXPECT_EQ(l.Handler, QStringLiteral("h"));
    EXPECT_EQ(l.HandlerType, 5);
    EXPECT_EQ(l.HandlerAction, 6);
    EXPECT_EQ(l.HandlerAttributes, -1);
    // Custom keeps the markup inside the element as text, with its entities still escaped: the
    // ampersand stays &amp; and is not turned into a bare character.
    EXPECT_EQ(l.Custom, QStringLiteral("<meta k=\"v\">x &amp; y</meta>"));
    // The status is not part of the XML. A record read from a page stays Spare until it is pasted,
    // and would be left out if it were written as it is.
    EXPECT_EQ(l.Status, LineStatus::Spare);

    // Loaded as a page (objects keep their identities) and saved again: the same elements.
    flow.PasteData(records, {readObject(0, 900, 900), readObject(1, 4500, 3000)},
                   {obj(0, 900, 900), obj(1, 4500, 3000)});
    // No GUIDs are generated in this save, so the one from the file must have come through the
    // flow unchanged.
    EXPECT_EQ(savePage(), lineElements(doc));
    // Loading a page must not mark it as changed.
    EXPECT_FALSE(flow.modified);
}

// A value equal to the built-in default is left out of the element. The line drawn here takes the
// flow's initial style, which matches those defaults, so the two ends remain.
TEST_F(LineElements, DefaultStyleWritesOnlyTheEnds)
{
    const int i = draw(obj(3, 1000, 1000), obj(8, 4000, 1000));
    EXPECT_EQ(savePage(), QStringList{"<Line><srcID>3</srcID><dstID>8</dstID></Line>"});
    // The blanks around the text are cut off. Adding text brings no TextPosition with it, because
    // the position is still the default one.
    flow.SetLineText(i, QStringLiteral("  word  "));
    EXPECT_EQ(savePage(), QStringList{"<Line><srcID>3</srcID><dstID>8</dstID><Text>word</Text></Line>"});
}

TEST_F(LineElements, WriteConditions)
{
    FlowLine base;
    // With these defaults an element holds srcID and dstID alone, so whatever else appears in a
    // result comes from the change made by the case.
    LineXml::setBuiltInDefaults(base);
    base.Status = LineStatus::Shown;
    base.srcObj.Bs.ID = 1;
    base.dstObj.Bs.ID = 2;
    struct Case
    {
        const char* what;
        std::function<void(FlowLine&)> change;
        const char* children; // after srcID and dstID
    };
    // At position 0 the text is dropped, while the position itself is written because it differs
    // from the default of 2. Black on white is the default pair and adds nothing. A hidden line
    // gives the same element as a shown one, so the difference is not stored. Custom text that is
    // not well-formed cannot be embedded as markup and is escaped instead: a < b becomes a &lt; b.
    const Case cases[] = {
        {"defaults", [](FlowLine&) {}, ""},
        {"text at position 0", [](FlowLine& l) { l.Text = "x", l.lineTextPosition = 0; },
         "<TextPosition>0</TextPosition>"},
        {"red border", [](FlowLine& l) { l.LineBorderColor = 255; },
         "<BorderColor R=\"255\" G=\"0\" B=\"0\"/>"},
        {"black text on white", [](FlowLine& l) { l.lineTextForeColor = 0, l.lineTextBackColor = 0xFFFFFF; },
         ""},
        {"negative width", [](FlowLine& l) { l.LineBorderWidth = -2; }, "<BorderWidth>-2</BorderWidth>"},
        {"hidden line", [](FlowLine& l) { l.Status = LineStatus::Hidden; }, ""},
        {"not well-formed custom", [](FlowLine& l) { l.Custom = "a < b"; }, "<Custom>a &lt; b</Custom>"},
    };
    for (const Case& c : cases) {
        FlowLine l = base;
        c.change(l);
        // The whole element is compared, so a child too many fails as surely as a missing one.
        EXPECT_EQ(write({l}), QStringList{QStringLiteral("<Line><srcID>1</srcID><dstID>2</dstID>") +
                                          QString::fromLatin1(c.children) + QStringLiteral("</Line>")})
            << c.what;
    }
    // These four states mark entries that are not lines of the page, and they must produce no
    // element at all, not even an empty one.
    for (const int status :
         {LineStatus::Spare, LineStatus::Free, LineStatus::Changing, LineStatus::Deleted}) {
        FlowLine l = base;
        l.Status = status;
        EXPECT_TRUE(write({l}).isEmpty()) << status;
    }
}

// A line without a text position loses its text on saving, even though the flow accepted the text.
// The position must be set before drawing, because the new line takes its style from the flow at
// that moment.
TEST_F(LineElements, TextAtPositionZeroIsNotKept)
{
    flow.setLineTextPosition(0);
    const int i = draw(obj(0, 1000, 1000), obj(1, 4000, 1000));
    flow.SetLineText(i, QStringLiteral("word"));
    // savePage() returns bare Line elements, so they need a root again before they can be parsed.
    XmlDocument doc =
        parse(QStringLiteral("<MapPage>") + savePage().join(QString()) + QStringLiteral("</MapPage>"));
    EXPECT_TRUE(read(doc).front().Text.isEmpty());
}

TEST_F(LineElements, OnlyShownAndHiddenLinesAreSaved)
{
    draw(obj(0, 1000, 1000), obj(1, 4000, 1000)); // slot 0, shown
    // Both ends are the same object, which makes the line hidden. It is still saved, with 2 as
    // source and destination.
    draw(obj(2, 1000, 1000), obj(2, 1000, 1000)); // slot 1, hidden
    draw(obj(3, 1000, 1000), obj(4, 4000, 1000)); // slot 2, deleted
    draw(obj(5, 1000, 1000), obj(6, 4000, 1000)); // slot 3, freed
    flow.DeleteLine(2);
    flow.ObjectDeleted({obj(5, 0, 0)}, 1);
    // No line ends at object 9, so this call must leave the other lines as they are.
    flow.ObjectDeleted({obj(9, 0, 0)}, 1);
    EXPECT_EQ(savePage(), QStringList({"<Line><srcID>0</srcID><dstID>1</dstID></Line>",
                                       "<Line><srcID>2</srcID><dstID>2</dstID></Line>"}));
}

// A missing GUID is made during the save and stored in the flow's own line, not just in the XML.
// Later saves therefore repeat it, including those that are not asked to generate any.
TEST_F(LineElements, MissingGuidsAreMadeOnceAndKept)
{
    draw(obj(0, 1000, 1000), obj(1, 4000, 1000));
    EXPECT_EQ(savePage(false), QStringList{"<Line><srcID>0</srcID><dstID>1</dstID></Line>"});
    const QStringList first = savePage(true);
    const QString guid = flow.Line(0).GUID;
    // Thirty-two hexadecimal digits, four hyphens and two braces: 32 + 4 + 2 = 38.
    EXPECT_EQ(guid.size(), 38);
    EXPECT_TRUE(first.front().contains(guid));
    EXPECT_EQ(savePage(true), first);
    // The flag governs the making of GUIDs and not their writing: a line that has one is written
    // with it.
    EXPECT_EQ(savePage(false), first);
}

// One round could hide a change that grows with each save, such as an ampersand escaped again
// every time. Three rounds, each fed with the result of the one before, bring it out.
TEST_F(LineElements, CustomXmlSurvivesRepeatedSaving)
{
    for (const char* custom : kCustomXmlSamples) {
        const QString original = QString::fromUtf8(custom);
        FlowLine l;
        l.Status = LineStatus::Shown;
        l.Custom = original;
        std::vector<FlowLine> records{l};
        for (int cycle = 0; cycle < 3; ++cycle) {
            XmlDocument doc = parse(QStringLiteral("<MapPage>") + write(records).join(QString()) +
                                    QStringLiteral("</MapPage>"));
            records = read(doc);
            // The loop body uses records[0] below, so an empty result has to end the test here.
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].Custom, original) << custom << " after cycle " << cycle + 1;
            // Reading left the status Spare. Without this line the next round would write no
            // element and read back nothing.
            records[0].Status = LineStatus::Shown;
        }
    }
}

TEST_F(LineElements, ReadingRules)
{
    // The page mixes cases that must be passed over with three that count. The Object between the
    // lines is ignored, the inner Line with srcID 9 belongs to its parent and is not read as a
    // line, and the lower-case line with srcID 7 does not match. That leaves the IDs 1, 4 and 6.
    XmlDocument doc = parse(QStringLiteral(
        "<MapPage><Line><srcID>1</srcID><dstID>2</dstID><Custom/></Line><Object><ID>3</ID></Object>"
        "<Line><srcID>4</srcID><dstID>5</dstID><Custom></Custom><Line><srcID>9</srcID></Line></Line>"
        "<line><srcID>7</srcID></line><Line><dstID>6</dstID></Line></MapPage>"));
    const std::vector<FlowLine> lines = read(doc);
    ASSERT_EQ(lines.size(), 3u); // Line elements of the root only, in document order, names exact
    EXPECT_EQ(lines[0].srcObj.Bs.ID, 1);
    EXPECT_EQ(lines[1].srcObj.Bs.ID, 4);
    EXPECT_EQ(lines[2].dstObj.Bs.ID, 6);
    // The short form of an empty Custom and the form with a closing tag read the same.
    EXPECT_TRUE(lines[0].Custom.isEmpty());
    EXPECT_TRUE(lines[1].Custom.isEmpty());

    // A page without lines is valid and gives an empty list, not an error.
    XmlDocument none = parse(QStringLiteral("<MapPage><Object/></MapPage>"));
    EXPECT_TRUE(read(none).empty());
}

// Checks reading alone: the older child names in the fixture must still fill the fields of today's
// record.
TEST_F(LineElements, OldChildrenAreStillRead)
{
    XmlDocument doc = fixture("lines-legacy.wvm");
    const std::vector<FlowLine> lines = read(doc);
    ASSERT_EQ(lines.size(), 1u);
    const FlowLine& l = lines[0];
    EXPECT_EQ(l.srcObj.Bs.ID, 4);
    EXPECT_EQ(l.srcObj.Bs.Index, 0); // srcOID names the identity only
    EXPECT_EQ(l.dstObj.Bs.ID, 5);
    EXPECT_EQ(l.dstObj.Bs.Index, 6);
    EXPECT_EQ(l.points, (PointPair{1500, 300, 105, 120}));
    EXPECT_EQ(l.srcObj.Bs.ObjectType, 2);
    EXPECT_EQ(l.srcObj.Bs.Attributes, 25);
    EXPECT_EQ(l.srcObj.Pos, (ObjectPos{1000, 1100, 1200, 1300}));
    EXPECT_EQ(l.dstObj.Pos, (ObjectPos{5000, 5100, 500, 400}));
    EXPECT_EQ(l.UserLineID, 77);
    EXPECT_EQ(l.LineBorderColor, 0x646464u); // lower-case and unknown names are skipped
    EXPECT_EQ(l.LineBorderWidth, 5);         // the later value wins
}

// The reader throws at the first bad number, but the records already in the caller's vector stay.
// The second line is added before its children are finished, so it too is there, holding what came
// before the bad child.
TEST_F(LineElements, BadNumbersStopTheReadingAfterTheGoodLines)
{
    struct Case
    {
        const char* child;
        long error;
    };
    // BorderWidth is a 16-bit value, so 40000 exceeds its limit of 32767. X1 overflows at
    // 999999999, which would fit 32 bits, so coordinates have a narrower range than that. A colour
    // with R alone counts as a wrong type, because G and B are not filled in with zero.
    const Case cases[] = {
        {"<BorderWidth>wide</BorderWidth>", ZlErrorNumber::TypeMismatch},
        {"<BorderWidth>40000</BorderWidth>", ZlErrorNumber::Overflow},
        {"<srcID>99999999999</srcID>", ZlErrorNumber::Overflow},
        {"<X1>999999999</X1>", ZlErrorNumber::Overflow},
        {"<BorderColor R=\"1\"/>", ZlErrorNumber::TypeMismatch},
    };
    for (const Case& c : cases) {
        XmlDocument doc =
            parse(QStringLiteral("<MapPage><Line><srcID>1</srcID></Line><Line><dstID>3</dstID>") +
                  QString::fromLatin1(c.child) + QStringLiteral("</Line></MapPage>"));
        std::vector<FlowLine> lines;
        try {
            flow.ParseXMLLinesToStructure(doc, doc.documentElement(), lines);
            // Reached when no exception came, which is a failure in each of these cases.
            ADD_FAILURE() << c.child;
        } catch (const ZlError& e) {
            EXPECT_EQ(e.number, c.error) << c.child;
        }
        ASSERT_EQ(lines.size(), 2u) << c.child;
        EXPECT_EQ(lines[0].srcObj.Bs.ID, 1);
        EXPECT_EQ(lines[1].dstObj.Bs.ID, 3); // read as far as it went
    }
}

TEST_F(LineElements, NumbersInEveryFormReadAsTheGeneralRuleReadsThem)
{
    struct Case
    {
        const char* text; // of a 16-bit and a 32-bit child
        int width;
        int handlerType;
    };
    // Each text is read once as a 16-bit and once as a 32-bit child, and both must agree. Blanks
    // and line ends around the number are skipped, leading zeros do not change the base, and 2.5
    // gives 2, not 3. The number is taken from the joined text of the element, so a comment in the
    // middle does not split it: 1 and 2 read as 12.
    const Case cases[] = {
        {"7", 7, 7},
        {" \t12\r\n", 12, 12},
        {"-7", -7, -7},
        {"-0", 0, 0},
        {"007", 7, 7},
        {"+5", 5, 5},
        {"2.5", 2, 2},
        {"1e3", 1000, 1000},
        {"32767", 32767, 32767},
        {"-32768", -32768, -32768},
        {"<![CDATA[ 9 ]]>", 9, 9},
        {"1<!-- c -->2", 12, 12},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        XmlDocument doc = parse(QStringLiteral("<MapPage><Line><BorderWidth>") + text +
                                QStringLiteral("</BorderWidth><HandlerType>") + text +
                                QStringLiteral("</HandlerType></Line></MapPage>"));
        const std::vector<FlowLine> lines = read(doc);
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_EQ(lines[0].LineBorderWidth, c.width) << c.text;
        EXPECT_EQ(lines[0].HandlerType, c.handlerType) << c.text;
    }

    // The limits are tested from both sides: 2147483647 is the largest 32-bit value and passes,
    // one more overflows. An empty element, a lone minus sign and two numbers with a blank between
    // are type mismatches, as is a character outside ASCII.
    const struct
    {
        const char* child;
        long error;
    } errors[] = {
        {"<HandlerType>2147483647</HandlerType>", 0},
        {"<HandlerType>2147483648</HandlerType>", ZlErrorNumber::Overflow},
        {"<HandlerType>-2147483649</HandlerType>", ZlErrorNumber::Overflow},
        {"<BorderWidth>32768</BorderWidth>", ZlErrorNumber::Overflow},
        {"<BorderWidth>-32769</BorderWidth>", ZlErrorNumber::Overflow},
        {"<BorderWidth></BorderWidth>", ZlErrorNumber::TypeMismatch},
        {"<BorderWidth>-</BorderWidth>", ZlErrorNumber::TypeMismatch},
        {"<BorderWidth>1 2</BorderWidth>", ZlErrorNumber::TypeMismatch},
        {"<BorderWidth>\xd9\xa3</BorderWidth>", ZlErrorNumber::TypeMismatch},
    };
    for (const auto& c : errors) {
        // The text must be decoded as UTF-8: read as Latin-1, the two bytes of the last case would
        // become two characters.
        XmlDocument doc = parse(QStringLiteral("<MapPage><Line>") + QString::fromUtf8(c.child) +
                                QStringLiteral("</Line></MapPage>"));
        // Zero stands for no exception, which is what the first case expects.
        long error = 0;
        try {
            read(doc);
        } catch (const ZlError& e) {
            error = e.number;
        }
        EXPECT_EQ(error, c.error) << c.child;
    }
}

TEST_F(LineElements, LineDefaultsElement)
{
    XmlDocument out = parse(QStringLiteral("<MapPage><General/></MapPage>"));
    flow.GenerateXMLLineDefaultsAndLines(out, out.documentElement().firstChildElement(), true);
    // Unlike a Line element, LineDefaults spells out each value even when it equals the built-in
    // one. The element goes inside the General node that was passed in.
    EXPECT_EQ(
        out.documentElement().firstChildElement().xml(),
        QStringLiteral("<General><LineDefaults><BorderStyle>1</BorderStyle><BorderWidth>1</BorderWidth>"
                       "<BorderColor R=\"100\" G=\"100\" B=\"100\"/><TextFillStyle>1</TextFillStyle>"
                       "<TextStyle>0</TextStyle><TextPosition>2</TextPosition><ForeColor R=\"0\" G=\"0\" "
                       "B=\"0\"/><BackColor R=\"255\" G=\"255\" B=\"255\"/><ArrowSrc>0</ArrowSrc>"
                       "<ArrowDst>0</ArrowDst></LineDefaults></General>"));

    XmlDocument doc = fixture("lines-legacy.wvm");
    // Both values are set away from their resting state so that the reset done by reading the
    // defaults can be seen. This happens before the connection below, so the signal for this
    // DrawPlane change is not recorded.
    flow.setDrawPlane(5);
    flow.setKeyControlDown(true);
    QStringList changed;
    QObject::connect(&flow, &Flow::propertyChanged, [&](const QString& key) { changed << key; });
    flow.ParseXMLLineDefaults(doc, doc.documentElement().firstChildElement(QStringLiteral("LineDefaults")));
    EXPECT_EQ(flow.LineBorderStyle(), 3);
    EXPECT_EQ(flow.LineBorderWidth(), 2);
    EXPECT_EQ(flow.LineBorderColor(), 0x0000FFu);
    EXPECT_EQ(flow.LineTextFillStyle(), 0);
    EXPECT_EQ(flow.lineTextStyle(), 4);
    EXPECT_EQ(flow.lineTextPosition(), 1);
    EXPECT_EQ(flow.lineTextForeColor(), 0xFF0000u);
    EXPECT_EQ(flow.lineTextBackColor(), 0x00FF00u);
    EXPECT_EQ(flow.LineArrowSource(), 2);
    EXPECT_EQ(flow.LineArrowDest(), 1);
    EXPECT_EQ(flow.DrawPlane(), 0);
    EXPECT_FALSE(flow.KeyControlDown());
    // The order of the signals is part of the check. DrawPlane comes last, after the style values,
    // and the reset of KeyControlDown sends no signal.
    EXPECT_EQ(changed,
              QStringList({"LineBorderStyle", "LineBorderWidth", "LineBorderColor", "LineTextFillStyle",
                           "LineTextStyle", "LineTextPosition", "LineTextForeColor", "LineTextBackColor",
                           "LineArrowSource", "LineArrowDest", "DrawPlane"}));
}

TEST_F(LineElements, SavedAndLoadedLabelSitsOnTheComputedEnds)
{
    const ObjectRef a = obj(0, 1000, 1000), b = obj(1, 4000, 1000);
    flow.DrawLine(1, a, b);
    flow.SetLineText(0, QStringLiteral("abcde"));
    XmlDocument doc =
        parse(QStringLiteral("<MapPage>") + savePage().join(QString()) + QStringLiteral("</MapPage>"));
    // A second flow shares nothing with the first, so the label position can come only from the
    // saved XML and the objects. The measurer and the page size are set before the lines are
    // pasted, as the label is computed from them.
    Flow loaded;
    loaded.setTextMeasurer(&measurer);
    loaded.Init(30000, 18000);
    std::vector<FlowLine> lines;
    loaded.ParseXMLLinesToStructure(doc, doc.documentElement(), lines);
    loaded.PasteData(lines, {readObject(0, 1000, 1000), readObject(1, 4000, 1000)}, {a, b});
    EXPECT_EQ(loaded.Label(0).Left, 2905);
    // Pasting turned the Spare record from the reader into a shown line.
    EXPECT_EQ(loaded.Line(0).Status, LineStatus::Shown);
}
