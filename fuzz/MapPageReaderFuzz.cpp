// Map pages from bytes: read over an open page. Either the page is read whole (every object
// element of the root is on the page, every line on it joins two of them, the general data is the
// document's, nothing is left modified) or the read fails and the open page, its general data, its
// file date and its modified flags are exactly as they were. A page read whole is saved and opened
// again: the objects are as they were, texts, link addresses and custom markup included, and every
// line joins the same two objects as before, none is re-attached to another.
#include "PageFuzzSupport.h"

#include "base/ZlError.h"
#include "mainwin/GeneralOptions.h"
#include "mainwin/MapPageDocuments.h"
#include "platform/MsgBox.h"
#include "xml/GeneralXMLElements.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Questions are answered by the input; nothing is ever shown.
class ScriptedMsgBox : public MsgBox
{
public:
    Answer answer = Answer::Yes;
    Answer show(const Request&) override { return answer; }
};

struct State
{
    FixedMeasurer measurer;
    ScopedService<TextMeasurer> scopedMeasurer{measurer};
    Objects objects;
    Flow flow;
    GeneralOptions options;
    MapPageDocuments docs{objects, flow, options};
    ScriptedMsgBox box;
    ScopedService<MsgBox> scoped{box};
};

State* g_state = nullptr;

const QString kOpenPage = QStringLiteral(
    "<?xml version='1.0' encoding=\"UTF-16\"?><?xml-stylesheet href=\"a.xsl\"?><MapPage><General>"
    "<Version>2.0</Version><Description>Open page</Description><PageBackColor R=\"1\" G=\"2\" B=\"3\"/>"
    "<GUID>{OPEN}</GUID><Custom><c/></Custom></General>"
    "<Object><ID>4</ID><X>10</X><Y>10</Y><Width>95</Width><Height>42</Height><Text>a</Text></Object>"
    "<Link><ID>9</ID><X>300</X><Y>10</Y><Width>95</Width><Height>42</Height><Address>b.wvm</Address></Link>"
    "<Line><srcID>4</srcID><dstID>9</dstID></Line></MapPage>");

struct Snapshot
{
    std::vector<ObjectRecord> objects;
    std::vector<FlowLine> lines;
    MapPageGeneralData page, staging;
    bool objectsModified, linesModified;
    QString fileDate;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const State& s)
{
    return {objectSlots(s.objects), lineSlots(s.flow), s.docs.PageGeneralData,  s.docs.StagingGeneralData,
            s.objects.modified,     s.flow.modified,   s.docs.sDocumentFileDate};
}

// What a whole read must have put on the page.
void checkWhole(const State& s, const QString& xml)
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    if (!doc.loadXml(xml))
        fail("a document that does not parse was read");
    int objects = 0, lines = 0;
    for (XmlNode c = doc.documentElement().firstChild(); c; c = c.nextSibling()) {
        if (!c.isElement())
            continue;
        const QString name = c.name();
        if (name.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("Link"), Qt::CaseInsensitive) == 0)
            ++objects;
        else if (name == QLatin1String("Line"))
            ++lines;
    }
    if (s.objects.GetNumberOfObjects() != objects)
        fail("objects of the document are missing from the page");
    // Lines whose ends do not both name objects of the document are dropped, the others kept.
    if (s.flow.GetNumberOfLines() > (objects > 0 ? lines : 0))
        fail("the page has lines the document does not have");
    if (s.objects.modified || s.flow.modified)
        fail("a page just read is marked modified");
    if (!(s.docs.PageGeneralData == s.docs.StagingGeneralData))
        fail("the page did not take the document's general data");
}

// Each line's two objects, by their place among the live objects in slot order (the order the
// page is written and read back in); a line end on no live object fails at once.
std::vector<std::pair<int, int>> lineEnds(const State& s)
{
    std::vector<int> ordinal(static_cast<std::size_t>(s.objects.SlotCount()), -1);
    int live = 0;
    for (int i = 0; i < s.objects.SlotCount(); ++i)
        if (s.objects.Slot(i).State == SlotState::Live)
            ordinal[static_cast<std::size_t>(i)] = live++;
    const auto at = [&](const ObjectRef& end) {
        const int i = end.Bs.Index;
        if (i < 0 || i >= s.objects.SlotCount() || ordinal[static_cast<std::size_t>(i)] < 0)
            fail("a line end names no object of the page");
        return ordinal[static_cast<std::size_t>(i)];
    };
    std::vector<std::pair<int, int>> ends;
    for (int i = 0; i < s.flow.SlotCount(); ++i) {
        const FlowLine& l = s.flow.Line(i);
        if (liveLine(l))
            ends.emplace_back(at(l.srcObj), at(l.dstObj));
    }
    return ends;
}

// Saves the page into a text and opens that again: the objects are the same records, every text,
// link address and custom markup as it was (what is read is what is written), the page's own
// custom markup too, and the lines join what they joined.
void checkReopen(State& s)
{
    const std::vector<std::pair<int, int>> before = lineEnds(s);
    const std::vector<ObjectRecord> objects = objectSlots(s.objects);
    const QString custom = s.docs.PageGeneralData.Custom;
    QString saved;
    if (s.docs.WriteMapPageXml(QString(), false, true, &saved, true) != 0)
        fail("a page just read could not be saved");
    s.box.answer = MsgBox::Answer::Yes;
    try {
        if (!s.docs.ReadMapPageXml(QString(), saved, false))
            fail("a saved page did not read back");
    } catch (const ZlError&) {
        fail("a saved page did not read back");
    }
    if (objectSlots(s.objects) != objects)
        fail("an object changed after a save and a reopen");
    if (s.docs.PageGeneralData.Custom != custom)
        fail("the page's custom markup changed after a save and a reopen");
    if (lineEnds(s) != before)
        fail("a line end was re-attached to another object after a save and a reopen");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startOffscreenApplication(argc, argv);
    g_state = new State;
    g_state->objects.Init(30000, 18000);
    g_state->flow.Init(30000, 18000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    State& s = *g_state;
    s.box.answer = MsgBox::Answer::Yes;
    s.docs.ReadMapPageXml(QString(), kOpenPage, false);
    s.objects.modified = (data[0] & 2) != 0;
    s.flow.modified = (data[0] & 4) != 0;
    s.docs.sDocumentFileDate = QStringLiteral("2020-01-01T00:00:00.000");
    s.box.answer = (data[0] & 1) ? MsgBox::Answer::No : MsgBox::Answer::Yes;
    const QString xml =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    if (xml.isEmpty())
        return 0;

    const Snapshot before = snapshot(s);
    bool read = false;
    try {
        read = s.docs.ReadMapPageXml(QString(), xml, (data[0] & 8) != 0);
    } catch (const ZlError&) {
        if (!(snapshot(s) == before))
            fail("a failed read changed the open page");
        return 0;
    }
    if (!read)
        fail("a read from a text reported Stop");
    checkWhole(s, xml);
    checkReopen(s);
    return 0;
}
