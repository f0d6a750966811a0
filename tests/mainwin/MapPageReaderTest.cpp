/*
 * Feeds page texts to the page reader and checks what arrives in the page data, the objects and
 * the lines, which message boxes come up and which error is thrown. Most of it is a table: each
 * case holds a text, the answers to give and the expected outcome, and one loop runs them all. A
 * read that fails must leave the open page as it was and must not call the host. The tests after
 * the table look at how lines find their objects, at lines with a loose end, at the file date, and
 * at finding and resetting the general data.
 */
#include "DocumentsTestSupport.h"

#include "mainwin/MapPageReader.h"

#include <functional>

namespace {

using Answer = MsgBox::Answer;

// What one message box is expected to show. Its buttons are not kept here, because the loop over
// the cases works them out from the title.
struct Box
{
    QString title;
    QString text;
    MsgBox::Icon icon;
};

// Compared character by character with the box, so the line ends and the wording have to match the
// program's text exactly.
const QString kConvertText =
    QStringLiteral("You have selected a file created in the previous version of zenLattice.\r\n"
                   "Would you like to convert the file to zenLattice 2.0?\r\n\r\n"
                   "The original file is not modified until you save the changes.\r\n\r\n"
                   "NOTE: the file must be converted. Otherwise it can not be opened.\r\n"
                   "The new file format does not work in zenLattice 1.0 and 1.1. The conversion\r\n"
                   "will not change the old file extension .one to the new file extension .wvm\r\n"
                   "You should change the extension manually.");
// Has to stand after kConvertText: globals in one source file are initialised from top to bottom,
// and this one copies that text.
const Box kConvert{QStringLiteral("Convert"), kConvertText, MsgBox::Icon::Exclamation};
// The version is put at the end just as the page gave it, so an empty version leaves the text
// ending after "is ".
Box incompatible(const QString& version)
{
    return {QStringLiteral("zenLattice"),
            QStringLiteral("The file version is incompatible.\r\nThe version is ") + version,
            MsgBox::Icon::Exclamation};
}

// The declaration names UTF-16, which suits a text handed over in memory; a test that writes the
// page to a file as UTF-8 has to replace the name of the encoding.
QString decl()
{
    return QStringLiteral("<?xml version='1.0' encoding=\"UTF-16\"?>");
}
// The body goes next to General and not into it, so objects and lines become direct children of
// the root, the only place where the reader looks for them.
QString page(const QString& general, const QString& body = {})
{
    return decl() + QStringLiteral("<MapPage><General>") + general + QStringLiteral("</General>") + body +
           QStringLiteral("</MapPage>");
}
// A page that differs from case to case in its version alone. The description New and the single
// object show whether the page was taken in.
QString version(const QString& v)
{
    return page(
        QStringLiteral("<Version>%1</Version><Description>New</Description>").arg(v),
        QStringLiteral("<Object><ID>4</ID><X>10</X><Y>10</Y><Width>95</Width><Height>42</Height></Object>"));
}

// One row of the table. A row expects either an error with its description or a page that was
// read; boxes can come with both.
struct ReadCase
{
    const char* name;
    QString xml;
    // Given to the message boxes in this order; empty when no question is expected.
    std::vector<Answer> answers;
    long error; // 0: the page is read
    // The description of the error thrown, not that of the page; empty when the page is read.
    QString description;
    std::vector<Box> boxes;
    // Called only after a successful read, and may be left empty.
    std::function<void(const MapPageDocuments&, const Objects&, const Flow&)> check;
};

// With a 64-bit long these literals stay positive, so the number carried by the error has to be
// the positive one as well, not its negative 32-bit form.
const long kNotValid = 0x80040096L;
const long kInvalid = 0x8004022BL;
const long kCanceled = 0x8004022CL;

std::vector<ReadCase> cases()
{
    const QString notValid = QStringLiteral("The document is not valid.");
    const auto description = [](const char* expected) {
        // Captures just the pointer, which stays valid because the callers pass string literals.
        return [expected](const MapPageDocuments& d, const Objects&, const Flow&) {
            EXPECT_EQ(d.PageGeneralData.Description, QString::fromUtf8(expected));
        };
    };
    // The values follow the order of the fields in ReadCase. The version rows mark the borders: 2
    // and 2.5 are read without a question, 3.0 and an empty version are refused, and 1.1 asks to
    // convert. 10.0 asks as well, so it is treated like 1.1 and not like 3.0, though it is the
    // greatest number. A page with no Version element at all is read without a question, unlike
    // one whose Version is empty.
    return {
        {"no declaration",
         QStringLiteral("<MapPage><General><Version>2.0</Version></General></MapPage>"),
         {},
         kNotValid,
         notValid,
         {},
         {}},
        {"root mappage",
         decl() + QStringLiteral("<mappage><General><Version>2.0</Version></General></mappage>"),
         {},
         kNotValid,
         notValid,
         {},
         {}},
        {"not well-formed", decl() + QStringLiteral("<MapPage><General>"), {}, kNotValid, notValid, {}, {}},
        {"version 2", version(QStringLiteral("2")), {}, 0, {}, {}, description("New")},
        {"version 2.5",
         version(QStringLiteral("2.5")),
         {},
         0,
         {},
         {},
         [](const MapPageDocuments& d, const Objects& o, const Flow&) {
             // The version stays as the file gave it and is not turned into 2.0.
             EXPECT_EQ(d.PageGeneralData.Version, QStringLiteral("2.5"));
             EXPECT_EQ(o.GetNumberOfObjects(), 1);
         }},
        {"version 3.0",
         version(QStringLiteral("3.0")),
         {},
         kInvalid,
         QStringLiteral("Invalid data format"),
         {incompatible(QStringLiteral("3.0"))},
         {}},
        {"empty version",
         version(QString()),
         {},
         kInvalid,
         QStringLiteral("Invalid data format"),
         {incompatible(QString())},
         {}},
        {"version 1.1, Yes",
         version(QStringLiteral("1.1")),
         {Answer::Yes},
         0,
         {},
         {kConvert},
         description("New")},
        {"version 1.1, No",
         version(QStringLiteral("1.1")),
         {Answer::No},
         kCanceled,
         QStringLiteral("Conversion canceled."),
         {kConvert},
         {}},
        {"version 1.1, Cancel",
         version(QStringLiteral("1.1")),
         {Answer::Cancel},
         kCanceled,
         QStringLiteral("Conversion canceled."),
         {kConvert},
         {}},
        {"version 10.0 asks to convert",
         version(QStringLiteral("10.0")),
         {Answer::Yes},
         0,
         {},
         {kConvert},
         description("New")},
        {"no version",
         page(QStringLiteral("<Description>Bare</Description>")),
         {},
         0,
         {},
         {},
         description("Bare")},
        {"GeneralData",
         decl() + QStringLiteral("<MapPage><GeneralData><Version>1.0</Version><Description>Old"
                                 "</Description></GeneralData></MapPage>"),
         {Answer::Yes},
         0,
         {},
         {kConvert},
         description("Old")},
        {"two General sections",
         decl() + QStringLiteral("<MapPage><General><Version>3.0</Version><Description>First</Description>"
                                 "</General><General><Version>2.0</Version><Description>Second</Description>"
                                 "</General></MapPage>"),
         {},
         0,
         {},
         {},
         description("Second")},
        {"no General section",
         decl() + QStringLiteral("<MapPage><Description>x</Description></MapPage>"),
         {},
         91,
         QStringLiteral("Object variable or With block variable not set"),
         {},
         {}},
        {"PageBackColor",
         page(QStringLiteral("<Version>2.0</Version><PageBackColor R=\"1\" G=\"2\" B=\"3\"/>")),
         {},
         0,
         {},
         {},
         [](const MapPageDocuments& d, const Objects&, const Flow&) {
             EXPECT_FALSE(d.PageGeneralData.UseDefaultBackground);
             // Red sits in the lowest byte: R 1, G 2 and B 3 make 1 + 2 * 256 + 3 * 65536, which
             // is 0x030201.
             EXPECT_EQ(d.PageGeneralData.PageBackColor, 0x030201u);
         }},
        {"no PageBackColor",
         page(QStringLiteral("<Version>2.0</Version>")),
         {},
         0,
         {},
         {},
         [](const MapPageDocuments& d, const Objects&, const Flow&) {
             EXPECT_TRUE(d.PageGeneralData.UseDefaultBackground);
             // Without the element the colour is 0 and not the 0xFFFFFF that ResetPageGeneralData
             // sets; UseDefaultBackground is what tells that no colour was given.
             EXPECT_EQ(d.PageGeneralData.PageBackColor, 0u);
             EXPECT_EQ(d.PageGeneralData.GUID, QString());
             EXPECT_EQ(d.PageGeneralData.SchemaLocation, MapPageSchema::kLocation);
         }},
        {"every general child",
         page(QStringLiteral(
             "<Version>2.0</Version><DefaultFrameTarget>main</DefaultFrameTarget><BackPic>b.png"
             "</BackPic><PicDisplay>3</PicDisplay><GUID>{G}</GUID><Handler>h</Handler>"
             "<HandlerType>-4</HandlerType><HandlerAction>5</HandlerAction><HandlerAttributes>6"
             "</HandlerAttributes><Unknown>u</Unknown>")),
         {},
         0,
         {},
         {},
         [](const MapPageDocuments& d, const Objects&, const Flow&) {
             // The text also holds an element named Unknown, which is passed over without an
             // error.
             const MapPageGeneralData& g = d.PageGeneralData;
             EXPECT_EQ(g.DefaultFrameTarget, QStringLiteral("main"));
             EXPECT_EQ(g.BackPic, QStringLiteral("b.png"));
             EXPECT_EQ(g.PicDisplay, 3);
             EXPECT_EQ(g.GUID, QStringLiteral("{G}"));
             EXPECT_EQ(g.Handler, QStringLiteral("h"));
             EXPECT_EQ(g.HandlerType, -4);
             EXPECT_EQ(g.HandlerAction, 5);
             EXPECT_EQ(g.HandlerAttributes, 6);
         }},
        {"Custom with children",
         page(QStringLiteral("<Version>2.0</Version><Custom><a x=\"1\">t</a><b/></Custom>")),
         {},
         0,
         {},
         {},
         [](const MapPageDocuments& d, const Objects&, const Flow&) {
             // The section is kept as XML text together with its own outer tag, attributes and
             // empty elements included.
             EXPECT_EQ(d.PageGeneralData.Custom, QStringLiteral("<Custom><a x=\"1\">t</a><b/></Custom>"));
         }},
        {"lines without objects",
         page(QStringLiteral("<Version>2.0</Version><Description>Lines</Description>"),
              QStringLiteral("<Line><srcID>0</srcID><dstID>1</dstID></Line>")),
         {},
         0,
         {},
         {},
         [](const MapPageDocuments& d, const Objects& o, const Flow& f) {
             EXPECT_EQ(o.GetNumberOfObjects(), 0);
             // The line names objects 0 and 1, but the page has none, so no line is made and the
             // read still succeeds.
             EXPECT_EQ(f.GetNumberOfLines(), 0);
             EXPECT_EQ(d.PageGeneralData.Description, QStringLiteral("Lines"));
             // Leaving out a line does not count as a change, so the user is not asked to save a
             // page that was only opened.
             EXPECT_FALSE(o.modified);
             EXPECT_FALSE(f.modified);
         }},
        {"Object nested in a wrapper",
         page(QStringLiteral("<Version>2.0</Version>"),
              QStringLiteral(
                  "<Group><Object><ID>0</ID><X>1</X><Y>1</Y><Width>9</Width><Height>9</Height></Object>"
                  "</Group>")),
         {},
         0,
         {},
         {},
         [](const MapPageDocuments&, const Objects& o, const Flow&) {
             // The object lies inside Group and not directly under the root, so it is not read,
             // and this is no error.
             EXPECT_EQ(o.GetNumberOfObjects(), 0);
         }},
        {"two stylesheet instructions",
         decl() + QStringLiteral("<?xml-stylesheet href=\"a.xsl\"?><?xml-stylesheet href=\"b.xsl\"?><MapPage>"
                                 "<General><Version>2.0</Version></General></MapPage>"),
         {},
         0,
         {},
         {},
         [](const MapPageDocuments& d, const Objects&, const Flow&) {
             // Of several stylesheet instructions the last one wins, and only what follows the
             // instruction's name is kept.
             EXPECT_EQ(d.StagingGeneralData.StyleSheet, QStringLiteral("href=\"b.xsl\""));
         }},
        {"non-numeric PicDisplay after Version",
         page(QStringLiteral(
             "<Version>2.0</Version><Description>New</Description><PicDisplay>abc</PicDisplay>")),
         {},
         ZlErrorNumber::TypeMismatch,
         QStringLiteral("Type mismatch"),
         {},
         {}},
        {"bad line after good objects",
         page(QStringLiteral("<Version>2.0</Version>"),
              QStringLiteral("<Object><ID>0</ID><X>1</X><Y>1</Y><Width>9</Width><Height>9</Height></Object>"
                             "<Line><srcID>zero</srcID></Line>")),
         {},
         ZlErrorNumber::TypeMismatch,
         QStringLiteral("Type mismatch"),
         {},
         {}},
    };
}

TEST_F(DocumentsTest, ReaderTableOfDocuments)
{
    for (const ReadCase& c : cases()) {
        SCOPED_TRACE(c.name);
        // Puts an open page in place before each case, so that a failed read has something it
        // could damage.
        openPage();
        const PageSnapshot before = snapshot();
        for (Answer a : c.answers)
            testDoubles().msgBox.script.push_back(a);

        // Stays 0 when nothing is thrown, which is how the table marks a page that is read.
        long error = 0;
        QString text;
        try {
            // With an empty file name the page comes from the text in the second argument.
            EXPECT_TRUE(docs.ReadMapPageXml(QString(), c.xml, false));
        } catch (const ZlError& e) {
            error = e.number;
            text = e.description;
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, c.description);
        const auto& shown = testDoubles().msgBox.shown;
        // An assert and not an expect: the loop below uses one index for both lists and would run
        // past the end if their lengths differed. It ends the whole test, not just this case.
        ASSERT_EQ(shown.size(), c.boxes.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].title, c.boxes[i].title);
            EXPECT_EQ(shown[i].text, c.boxes[i].text);
            EXPECT_EQ(shown[i].icon, c.boxes[i].icon);
            // A question offers Yes, No and Cancel, a plain message only Ok; the title tells the
            // two apart.
            const bool convert = c.boxes[i].title == QStringLiteral("Convert");
            EXPECT_EQ(shown[i].buttons, convert ? MsgBox::Buttons::YesNoCancel : MsgBox::Buttons::Ok);
            EXPECT_EQ(shown[i].defaultButton, 0);
        }
        // The reader may not touch the open page until the whole text has proved good. The row
        // with a bad line after good objects tests this hardest, as its error comes at the very
        // end of the text.
        if (c.error != 0) {
            EXPECT_TRUE(snapshot() == before) << "a failed read changed the open page";
            EXPECT_TRUE(host.calls.isEmpty()) << host.calls.join(QLatin1Char('|')).toStdString();
            continue;
        }
        EXPECT_FALSE(objects.modified);
        EXPECT_FALSE(flow.modified);
        EXPECT_TRUE(docs.sDocumentFileDate.isEmpty()); // read from a text
        // After a good read the staged data and the page's data have to be equal, so a row may
        // check either of them.
        EXPECT_EQ(docs.StagingGeneralData, docs.PageGeneralData);
        // An empty std::function throws when it is called, so rows without a check are skipped.
        if (c.check)
            c.check(docs, objects, flow);
    }
}

TEST_F(DocumentsTest, ObjectsAndLinesArriveJoinedInDocumentOrder)
{
    openPage();
    // The IDs 7 and 3 are neither in rising order nor equal to the slots 0 and 1, so a reader that
    // took IDs for slots would fail here.
    const QString xml = page(QStringLiteral("<Version>2.0</Version>"),
                             object(7, 10, QStringLiteral("a")) + object(3, 300, QStringLiteral("b")) +
                                 QStringLiteral("<Line><srcID>3</srcID><dstID>7</dstID></Line>"));
    // Text and path are both given: the content comes from the text, while the path gives the
    // document folder and is passed on to the host.
    ASSERT_TRUE(docs.ReadMapPageXml(QStringLiteral("/maps/p.wvm"), xml, false));
    ASSERT_EQ(objects.GetNumberOfObjects(), 2);
    EXPECT_EQ(objects.GetText(0, 0), QStringLiteral("a"));
    EXPECT_EQ(objects.GetText(0, 1), QStringLiteral("b"));
    // The object was 7 in the file; once read it carries the number of its slot.
    EXPECT_EQ(objects.Slot(0).Obj.Bs.ID, 0);
    // The keys count down from -1 in the order of the document.
    EXPECT_EQ(objects.Slot(0).CreationKey, -1);
    EXPECT_EQ(objects.Slot(1).CreationKey, -2);
    ASSERT_EQ(flow.GetNumberOfLines(), 1);
    // The line runs from 3 to 7. The object with ID 3 is b in slot 1 and the one with ID 7 is a in
    // slot 0, so the ends are 1 and 0.
    EXPECT_EQ(flow.Line(0).srcObj.Bs.Index, 1);
    EXPECT_EQ(flow.Line(0).dstObj.Bs.Index, 0);
    EXPECT_EQ(objects.DocumentFolder(), QStringLiteral("/maps/"));
    // The host hears first that the old page is cleared and then that the new one is read; the
    // order matters to this check.
    EXPECT_EQ(host.calls,
              QStringList({QStringLiteral("ClearDocument 0"), QStringLiteral("PageRead /maps/p.wvm 2")}));
}

TEST_F(DocumentsTest, ALineToAnObjectThePageLacksIsDroppedAndStaysDroppedAcrossASave)
{
    // Lines from a to b, from b to nothing and from nothing to a; the object c comes after them
    // and would take the slot a dangling end names once the page is saved and read again.
    openPage();
    // The IDs 5, 6 and 7 land in slots 0, 1 and 2. The second line ends at 2, which is no ID on
    // this page but is the slot of c, so a line kept with that number would join b to c after a
    // save.
    const QString xml = page(QStringLiteral("<Version>2.0</Version>"),
                             object(5, 10, QStringLiteral("a")) + object(6, 300, QStringLiteral("b")) +
                                 QStringLiteral("<Line><srcID>5</srcID><dstID>6</dstID></Line>"
                                                "<Line><srcID>6</srcID><dstID>2</dstID></Line>"
                                                "<Line><srcID>9</srcID><dstID>5</dstID></Line>") +
                                 object(7, 600, QStringLiteral("c")));
    // Lists the lines by the texts at their ends, such as a-b, so the result does not depend on
    // slots or IDs. Slots with another status are skipped, as they hold no line of the page.
    const auto endTexts = [&] {
        QStringList ends;
        for (int i = 0; i < flow.SlotCount(); ++i) {
            const FlowLine& l = flow.Line(i);
            if (l.Status == LineStatus::Shown || l.Status == LineStatus::Hidden)
                ends << objects.GetText(0, l.srcObj.Bs.Index) + u'-' + objects.GetText(0, l.dstObj.Bs.Index);
        }
        return ends;
    };
    ASSERT_TRUE(docs.ReadMapPageXml(QString(), xml, false));
    EXPECT_EQ(objects.GetNumberOfObjects(), 3) << "the rest of the page is read";
    EXPECT_EQ(endTexts(), QStringList{QStringLiteral("a-b")});
    EXPECT_FALSE(flow.modified);

    QString saved;
    ASSERT_EQ(docs.WriteMapPageXml(QString(), false, true, &saved), 0);
    // The second read goes through the page's own output, where a loose end left in the text could
    // have found an object.
    ASSERT_TRUE(docs.ReadMapPageXml(QString(), saved, false));
    EXPECT_EQ(objects.GetNumberOfObjects(), 3);
    EXPECT_EQ(endTexts(), QStringList{QStringLiteral("a-b")});
}

TEST_F(DocumentsTest, FileReadKeepsItsDateAndRewriteKeepsTheOldOne)
{
    const QString file = path(QStringLiteral("p.wvm"));
    // The bytes are written as UTF-8, so the declaration has to say the same or the file would
    // contradict itself.
    writeAll(file, page(QStringLiteral("<Version>2.0</Version>")).toUtf8().replace("UTF-16", "UTF-8"));
    ASSERT_TRUE(docs.ReadMapPageXml(file, QString(), false));
    EXPECT_FALSE(docs.sDocumentFileDate.isEmpty());
    EXPECT_EQ(docs.sDocumentFileDate, MapPageDocuments::GetFileDateLastModified(file));
    const QString date = docs.sDocumentFileDate;
    // The last argument is what keeps the date: the table above reads a text with false there and
    // finds the date empty afterwards.
    ASSERT_TRUE(docs.ReadMapPageXml(QString(), page(QStringLiteral("<Version>2.0</Version>")), true));
    EXPECT_EQ(docs.sDocumentFileDate, date);
    // A file that does not exist and a folder both give an empty date and no error.
    EXPECT_EQ(MapPageDocuments::GetFileDateLastModified(path(QStringLiteral("missing.wvm"))), QString());
    EXPECT_EQ(MapPageDocuments::GetFileDateLastModified(dir.path()), QString());
}

TEST_F(DocumentsTest, MissingFileIsNotAValidDocumentAndChangesNothing)
{
    openPage();
    const PageSnapshot before = snapshot();
    try {
        docs.ReadMapPageXml(path(QStringLiteral("missing.wvm")), QString(), false);
        // Reached only if the read throws nothing, since FAIL would otherwise be jumped over by
        // the exception.
        FAIL() << "no error";
    } catch (const ZlError& e) {
        EXPECT_EQ(e.number, 0x80040096L);
    }
    EXPECT_TRUE(snapshot() == before);
}

TEST_F(DocumentsTest, FindMapPageSectionsTakesTheLastGeneralChildOfTheRoot)
{
    XmlDocument doc;
    // Four candidates: General with n 1 counts, the one inside x is no child of the root,
    // GeneralData with n 2 counts and comes last, and general in lower case does not count. So the
    // answer is 2.
    ASSERT_TRUE(
        doc.loadXml(QStringLiteral("<MapPage><General n=\"1\"/><x><General/></x><GeneralData n=\"2\"/>"
                                   "<general/></MapPage>")));
    EXPECT_EQ(MapPageReader::FindMapPageSections(doc).attribute(QStringLiteral("n")), QStringLiteral("2"));
    ASSERT_TRUE(doc.loadXml(QStringLiteral("<MapPage><general/></MapPage>")));
    // With only the lower-case name there is no match, and the caller gets a null element it has
    // to test for.
    EXPECT_TRUE(MapPageReader::FindMapPageSections(doc).isNull());
}

TEST_F(DocumentsTest, ResetPageGeneralDataResetsFourFieldsOnly)
{
    openPage();
    // These fields are first moved away from their reset values, so that the checks below cannot
    // pass without the reset.
    docs.PageGeneralData.UseDefaultBackground = false;
    docs.PageGeneralData.PageBackColor = 0x123456;
    docs.PageGeneralData.DefaultFrameTarget = QStringLiteral("f");
    docs.ResetPageGeneralData();
    EXPECT_EQ(docs.PageGeneralData.Description, QString());
    EXPECT_TRUE(docs.PageGeneralData.UseDefaultBackground);
    EXPECT_EQ(docs.PageGeneralData.PageBackColor, 0xFFFFFFu);
    EXPECT_EQ(docs.PageGeneralData.DefaultFrameTarget, QString());
    // The GUID comes from the page opened above and is not among the fields that are reset.
    EXPECT_EQ(docs.PageGeneralData.GUID, QStringLiteral("{OLD}"));
    // The reset tells the host to renew the caption and calls nothing else on it.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("UpdateCaption")});
}

} // namespace
