// Page objects from bytes: read, written into a new page, saved, loaded and read again. The second
// reading must give the records of the first, as far as the element format carries them; every
// text, link address and custom markup exactly.
#include "base/ZlError.h"
#include "objects/Objects.h"
#include "xml/GeneralXMLElements.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A colour other than the element's default is written as its three bytes only.
void writtenColor(ColorValue& c, ColorValue elementDefault)
{
    if (c != elementDefault)
        c &= 0xFFFFFF;
}

// What a written element gives back: the slot index follows the identifier, the attributes follow
// the element kind, links keep none of the border, fill and alignment of shapes, and colours that
// are not defaults lose the system-colour bit. Texts, link addresses and custom markup come back
// as read: reading leaves out what writing would.
ObjectRecord carried(ObjectRecord r)
{
    r.State = SlotState::Live;
    r.Obj.Bs.Index = r.Obj.Bs.ID;
    if (r.Obj.Bs.ObjectType == ObjectKind::Link) {
        r.Obj.Bs.Attributes = (r.LinkInfo.Type & LinkType::NoIcon) ? ObjectAttributeFlags::LinkWithoutIcon
                                                                   : ObjectAttributeFlags::LinkWithIcon;
        r.BorderStyle = 1;
        r.BorderWidth = 1;
        r.BorderColor = 0x646464;
        r.BackColor = 0xFFFFFF;
        r.TextAlignment = 2;
    } else {
        r.Obj.Bs.Attributes = ObjectAttributeFlags::Shape;
    }
    const bool link = r.Obj.Bs.ObjectType == ObjectKind::Link;
    writtenColor(r.BorderColor, 0x646464);
    writtenColor(r.BackColor, 0xFFFFFF);
    writtenColor(r.ForeColor, link ? Colors::Black : Colors::WindowText);
    return r;
}

[[noreturn]] void fail(const char* what, const QByteArray& detail = {})
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument page = GeneralXMLElements::CreateXMLDocument();
    if (!page.loadBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
        return 0;
    Objects store;
    store.Init(0, 0);
    std::vector<ObjectRecord> first;
    try {
        store.ParseXMLObjectsToStructure(page, page.documentElement(), first);
    } catch (const ZlError&) {
        return 0; // a bad number ends the reading, as it must
    }
    for (ObjectRecord& r : first)
        r = carried(r);

    XmlDocument written = GeneralXMLElements::CreateXMLDocument();
    if (!written.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><MapPage/>")))
        fail("cannot make a page");
    store.GenerateXMLObjectsFromStructure(written, written.documentElement(), first);
    const QByteArray bytes = written.toBytes();

    XmlDocument again = GeneralXMLElements::CreateXMLDocument();
    if (!again.loadBytes(bytes))
        fail("the written page does not load", again.parseError().toUtf8());
    std::vector<ObjectRecord> second;
    try {
        store.ParseXMLObjectsToStructure(again, again.documentElement(), second);
    } catch (const ZlError& e) {
        fail("the written page does not read", e.description.toUtf8());
    }
    for (ObjectRecord& r : second)
        r.State = SlotState::Live;
    if (first.size() != second.size())
        fail("a different number of objects");
    for (std::size_t i = 0; i < first.size(); ++i)
        if (!(first[i] == second[i]))
            fail("an object changed on its way through the page", written.xml().toUtf8());
    return 0;
}
