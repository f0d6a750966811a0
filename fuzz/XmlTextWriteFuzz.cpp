// Writes a text from bytes every way the program writes texts that other programs read: as an
// object's text in a saved page and in the clipboard fragment, as a link's address and custom text
// in a saved page, as a settings value, and as a text and a link of an SVG page. Each document must be taken
// by an XML 1.0 parser that checks every character and give the text back, without the characters XML forbids
// and with vertical tabs and form feeds as line breaks. Only a text XML cannot hold at all (a NUL, an
// unpaired surrogate) may be refused, and only with the program's error.
#include "../tests/support/StrictXml.h"
#include "PageFuzzSupport.h"
#include "base/ZlError.h"
#include "render/cDraw.h"
#include "xml/CSimpleXML.h"
#include "xml/GeneralXMLElements.h"

#include <QTemporaryDir>
#include <cstdint>

namespace {

struct State
{
    FixedMeasurer measurer;
    QTemporaryDir dir;
};
State* g_state = nullptr;

// The first byte chooses how the rest becomes a text: UTF-8, or UTF-16 code units as they come,
// which also gives NULs and unpaired surrogates.
QString textOf(const uint8_t* data, size_t size)
{
    if (size == 0)
        return {};
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const auto n = static_cast<qsizetype>(size - 1);
    if (data[0] & 1)
        return QString(reinterpret_cast<const QChar*>(QByteArray(rest, n).constData()), n / 2);
    return QString::fromUtf8(rest, n);
}

bool holdable(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i].unicode() == 0)
            return false;
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate())
            ++i;
        else if (s[i].isSurrogate())
            return false;
    }
    return true;
}

// The text as a document gives it back.
QString expectedBack(const QString& s)
{
    QString out;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == 0x0B || u == 0x0C)
            out += QStringLiteral("\r\n");
        else if ((u >= 0x20 || u == '\t' || u == '\n' || u == '\r') && u != 0xFFFE && u != 0xFFFF)
            out += c;
    }
    return out;
}

// An object's text comes back with CR LF line ends, however its lines were ended.
QString withCrLf(QString s)
{
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

void strict(const char* what, const QString& error, const QString& xml)
{
    if (!error.isEmpty())
        fail(qPrintable(QStringLiteral("%1 is not XML 1.0: %2\n%3").arg(QLatin1String(what), error, xml)));
}

void pageAndFragment(const QString& text, const QString& expected)
{
    Objects store;
    store.Init(30000, 18000);
    const int i =
        store.CreateObject(ObjectKind::Rectangle, ObjectAttributeFlags::Shape, {0, 0, 150, 150}, false);
    store.SetText(ObjectKind::Rectangle, i, text);
    XmlDocument page = GeneralXMLElements::CreateXMLDocument();
    if (!page.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><MapPage/>")))
        fail("cannot make a page");
    store.GenerateXMLObjectsDefaultsAndObjects(page, {}, false, false);
    const QByteArray bytes = page.toBytes();
    const QString fragment = page.xml();
    strict("the page", StrictXml::errorOfBytes(bytes), fragment);
    strict("the clipboard fragment", StrictXml::errorOf(fragment), fragment);
    XmlDocument back = GeneralXMLElements::CreateXMLDocument();
    if (!back.loadBytes(bytes))
        fail("the written page does not load");
    std::vector<ObjectRecord> records;
    store.ParseXMLObjectsToStructure(back, back.documentElement(), records);
    if (records.size() != 1 || records[0].Text != withCrLf(expected))
        fail("the page gives another text back");
}

// As a link's address and as custom text (markup aside, which is kept in its written form).
void linkAndCustom(const QString& text, const QString& expected)
{
    Objects store;
    store.Init(30000, 18000);
    const int i =
        store.CreateObject(ObjectKind::Link, ObjectAttributeFlags::LinkWithIcon, {0, 0, 150, 150}, false);
    store.SetLink(ObjectKind::Link, i, text);
    std::vector<ObjectRecord> records{store.Slot(i)};
    const bool plain = !text.contains(QLatin1Char('<'));
    if (plain)
        records[0].Custom = text;
    XmlDocument page = GeneralXMLElements::CreateXMLDocument();
    if (!page.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><MapPage/>")))
        fail("cannot make a page");
    store.GenerateXMLObjectsFromStructure(page, page.documentElement(), records);
    const QByteArray bytes = page.toBytes();
    strict("the page of a link", StrictXml::errorOfBytes(bytes), page.xml());
    XmlDocument back = GeneralXMLElements::CreateXMLDocument();
    if (!back.loadBytes(bytes))
        fail("the written page of a link does not load");
    std::vector<ObjectRecord> read;
    store.ParseXMLObjectsToStructure(back, back.documentElement(), read);
    if (read.size() != 1 || read[0].LinkInfo.Target != expected)
        fail("the page gives another link address back");
    if (plain && read[0].Custom != expected)
        fail("the page gives another custom text back");
}

void settings(const QString& text, const QString& expected)
{
    const QString file = g_state->dir.filePath(QStringLiteral("settings.xml"));
    CSimpleXML w;
    w.CreateDocAndHeaderElement(QStringLiteral("Options"), QStringLiteral("General"));
    w.CreateHeaderSubElement(QStringLiteral("Value"), text);
    strict("the settings document", StrictXml::errorOfBytes(w.document().toBytes()), w.document().xml());
    w.Save(file);
    CSimpleXML r;
    r.ReadDoc(file);
    r.ActivateHeaderElement(QStringLiteral("General"));
    if (r.GetFirstHeaderSubElement(QStringLiteral("Value")) != expected)
        fail("the settings document gives another value back");
}

void svg(const QString& text)
{
    cDraw d;
    d.setTextMeasurer(&g_state->measurer);
    if (!d.BeginDraw(DrawTargetSvg, 1, nullptr, {}, 300, 260, nullptr, 1.0))
        fail("cannot start an SVG page");
    d.TextOut(0, 0, text);
    d.Rectangle(0, 0, 1500, 1500, true);
    d.TextOut(0, 0, text, true);
    d.CreateLink(0, 0, 1500, 1500, text, text, true, true, text, 3);
    const QString xml = d.EndDraw();
    strict("the SVG page", StrictXml::errorOf(xml), xml);
    strict("the saved SVG page", StrictXml::errorOfBytes(d.docSVG.toBytes()), xml);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startOffscreenApplication(argc, argv);
    g_state = new State;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = textOf(data, size);
    const bool canHold = holdable(text);
    const QString expected = expectedBack(text);
    for (void (*write)(const QString&, const QString&) : {pageAndFragment, linkAndCustom, settings}) {
        try {
            write(text, expected);
            if (!canHold)
                fail("a text XML cannot hold was written");
        } catch (const ZlError&) {
            if (canHold)
                fail("a text XML can hold was refused");
        }
    }
    try {
        svg(text);
    } catch (const ZlError&) {
        if (canHold)
            fail("an SVG text XML can hold was refused");
    }
    return 0;
}
