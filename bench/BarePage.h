#pragma once

// A page's records read from and written to pugixml documents with the bare library, as the bare
// sides of the page benchmarks: every child of every Object, Link and Line element converted to or
// from its field, with the same defaults left out on writing.

#include "lines/FlowTypes.h"
#include "objects/ObjectTypes.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QSaveFile>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace BarePage {

constexpr ColorValue kBorderColor = 0x646464;
constexpr ColorValue kBackColor = 0xFFFFFF;
constexpr ColorValue kWindowText = 0x80000008;

inline int number(pugi::xml_node e)
{
    return static_cast<int>(std::strtol(e.child_value(), nullptr, 10));
}

inline QString text(pugi::xml_node e)
{
    return QString::fromUtf8(e.child_value());
}

// Texts keep CR LF line ends, which the parser has made LF.
inline QString lines(pugi::xml_node e)
{
    QString t = text(e);
    if (t.contains(u'\n'))
        t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

inline ColorValue color(pugi::xml_node e)
{
    return (e.attribute("R").as_uint() & 0xFF) | (e.attribute("G").as_uint() & 0xFF) << 8 |
           (e.attribute("B").as_uint() & 0xFF) << 16;
}

inline float flag(pugi::xml_node e)
{
    return std::strcmp(e.child_value(), "true") == 0 ? -1.0f : 0.0f;
}

inline ObjectRecord readObject(pugi::xml_node element, bool link)
{
    ObjectRecord r;
    r.State = SlotState::Live;
    r.Obj.Bs.ObjectType = link ? ObjectKind::Link : ObjectKind::Ellipse;
    r.Obj.Pos = {0, 0, 1425, 630};
    r.BorderStyle = r.BorderWidth = 1;
    r.BorderColor = kBorderColor;
    r.BackColor = kBackColor;
    r.ForeColor = link ? 0 : kWindowText;
    r.TextAlignment = 2;
    r.FontName = QStringLiteral("Arial");
    r.FontSize = link ? 9 : 10;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
        const char* n = c.name();
        if (!std::strcmp(n, "ID"))
            r.Obj.Bs.ID = r.Obj.Bs.Index = number(c);
        else if (!std::strcmp(n, "Type"))
            r.Obj.Bs.ObjectType = number(c);
        else if (!std::strcmp(n, "X"))
            r.Obj.Pos.Left = number(c) * 15;
        else if (!std::strcmp(n, "Y"))
            r.Obj.Pos.Top = number(c) * 15;
        else if (!std::strcmp(n, "Width"))
            r.Obj.Pos.Width = number(c) * 15;
        else if (!std::strcmp(n, "Height"))
            r.Obj.Pos.Height = number(c) * 15;
        else if (!std::strcmp(n, "Address"))
            r.LinkInfo.Target = text(c);
        else if (!std::strcmp(n, "LinkType"))
            r.LinkInfo.Type = number(c);
        else if (!std::strcmp(n, "TargetAction"))
            r.LinkInfo.TargetAction = number(c);
        else if (!std::strcmp(n, "Text"))
            r.Text = lines(c);
        else if (!std::strcmp(n, "BorderStyle"))
            r.BorderStyle = number(c);
        else if (!std::strcmp(n, "BorderWidth"))
            r.BorderWidth = number(c);
        else if (!std::strcmp(n, "ObjBorderColor"))
            r.BorderColor = color(c);
        else if (!std::strcmp(n, "ObjBackColor"))
            r.BackColor = color(c);
        else if (!std::strcmp(n, "ObjForeColor"))
            r.ForeColor = color(c);
        else if (!std::strcmp(n, "TextAlign"))
            r.TextAlignment = number(c);
        else if (!std::strcmp(n, "FontName"))
            r.FontName = text(c);
        else if (!std::strcmp(n, "FontSize"))
            r.FontSize = number(c);
        else if (!std::strcmp(n, "FontBold"))
            r.FontBold = flag(c);
        else if (!std::strcmp(n, "FontItalic"))
            r.FontItalic = flag(c);
        else if (!std::strcmp(n, "GUID"))
            r.GUID = text(c);
    }
    return r;
}

inline FlowLine readLine(pugi::xml_node element)
{
    FlowLine l;
    l.Status = LineStatus::Shown;
    l.LineTextFillStyle = 1;
    l.lineTextBackColor = kBackColor;
    l.LineBorderStyle = l.LineBorderWidth = 1;
    l.LineBorderColor = kBorderColor;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
        const char* n = c.name();
        if (!std::strcmp(n, "srcID"))
            l.srcObj.Bs.ID = l.srcObj.Bs.Index = number(c);
        else if (!std::strcmp(n, "dstID"))
            l.dstObj.Bs.ID = l.dstObj.Bs.Index = number(c);
        else if (!std::strcmp(n, "Text"))
            l.Text = text(c);
        else if (!std::strcmp(n, "TextPosition"))
            l.lineTextPosition = number(c);
        else if (!std::strcmp(n, "BorderStyle"))
            l.LineBorderStyle = number(c);
        else if (!std::strcmp(n, "BorderColor"))
            l.LineBorderColor = color(c);
        else if (!std::strcmp(n, "ArrowSrc"))
            l.LineArrowSource = number(c);
        else if (!std::strcmp(n, "ArrowDst"))
            l.LineArrowDest = number(c);
        else if (!std::strcmp(n, "GUID"))
            l.GUID = text(c);
    }
    return l;
}

// The two stores, filled: objects found by their IDs, every line between the centres of its
// objects with its text measured.
struct Stores
{
    std::vector<ObjectRecord> objects;
    std::vector<FlowLine> lines;
    QHash<int, int> slotOfId;
};

inline void read(pugi::xml_node root, Stores& s, bool withLines)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    const QFontMetrics label(font);
    for (pugi::xml_node e = root.first_child(); e; e = e.next_sibling()) {
        const char* n = e.name();
        if (!std::strcmp(n, "Object") || !std::strcmp(n, "Link")) {
            s.objects.push_back(readObject(e, n[0] == 'L'));
            s.slotOfId.insert(s.objects.back().Obj.Bs.ID, int(s.objects.size()) - 1);
        } else if (withLines && !std::strcmp(n, "Line")) {
            FlowLine l = readLine(e);
            const auto src = s.slotOfId.constFind(l.srcObj.Bs.ID);
            const auto dst = s.slotOfId.constFind(l.dstObj.Bs.ID);
            if (src == s.slotOfId.cend() || dst == s.slotOfId.cend())
                continue;
            const ObjectPos& a = s.objects[size_t(*src)].Obj.Pos;
            const ObjectPos& b = s.objects[size_t(*dst)].Obj.Pos;
            l.points = {a.Left + a.Width / 2, a.Top + a.Height / 2, b.Left + b.Width / 2,
                        b.Top + b.Height / 2};
            if (!l.Text.isEmpty())
                l.TextHalfWidth = label.horizontalAdvance(l.Text) * 15 / 2;
            s.lines.push_back(std::move(l));
        }
    }
}

inline void addText(pugi::xml_node e, const char* name, const QString& value)
{
    e.append_child(name).append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
}

inline void addNumber(pugi::xml_node e, const char* name, int value)
{
    e.append_child(name).append_child(pugi::node_pcdata).set_value(std::to_string(value).c_str());
}

inline void addColor(pugi::xml_node e, const char* name, ColorValue c)
{
    pugi::xml_node k = e.append_child(name);
    k.append_attribute("R") = c & 0xFF;
    k.append_attribute("G") = (c >> 8) & 0xFF;
    k.append_attribute("B") = (c >> 16) & 0xFF;
}

inline void writeObject(pugi::xml_node parent, const ObjectRecord& r)
{
    const bool link = r.Obj.Bs.ObjectType == ObjectKind::Link;
    pugi::xml_node e = parent.append_child(link ? "Link" : "Object");
    addNumber(e, "ID", r.Obj.Bs.ID);
    if (!link)
        addNumber(e, "Type", r.Obj.Bs.ObjectType);
    addNumber(e, "X", r.Obj.Pos.Left / 15);
    addNumber(e, "Y", r.Obj.Pos.Top / 15);
    addNumber(e, "Width", r.Obj.Pos.Width / 15);
    addNumber(e, "Height", r.Obj.Pos.Height / 15);
    if (link || !r.LinkInfo.Target.isEmpty())
        addText(e, "Address", r.LinkInfo.Target);
    if (!r.Text.isEmpty())
        addText(e, "Text", r.Text);
    if (!link && r.BorderStyle != 1)
        addNumber(e, "BorderStyle", r.BorderStyle);
    if (!link && r.BorderWidth != 1)
        addNumber(e, "BorderWidth", r.BorderWidth);
    if (!link && r.BorderColor != kBorderColor)
        addColor(e, "ObjBorderColor", r.BorderColor);
    if (!link && r.BackColor != kBackColor)
        addColor(e, "ObjBackColor", r.BackColor);
    if (!link && r.TextAlignment != 2)
        addNumber(e, "TextAlign", r.TextAlignment);
    if (r.ForeColor != (link ? 0 : kWindowText))
        addColor(e, "ObjForeColor", r.ForeColor);
    if (r.FontSize != (link ? 9 : 10))
        addNumber(e, "FontSize", r.FontSize);
    if (r.FontBold != 0)
        addText(e, "FontBold", QStringLiteral("true"));
    if (!r.GUID.isEmpty())
        addText(e, "GUID", r.GUID);
}

inline void writeLine(pugi::xml_node parent, const FlowLine& l)
{
    pugi::xml_node e = parent.append_child("Line");
    addNumber(e, "srcID", l.srcObj.Bs.ID);
    addNumber(e, "dstID", l.dstObj.Bs.ID);
    if (l.lineTextPosition != 0 && !l.Text.isEmpty())
        addText(e, "Text", l.Text);
    if (l.lineTextPosition != 0)
        addNumber(e, "TextPosition", l.lineTextPosition);
    if (l.LineBorderStyle != 1)
        addNumber(e, "BorderStyle", l.LineBorderStyle);
    if (l.LineBorderColor != kBorderColor)
        addColor(e, "BorderColor", l.LineBorderColor);
    if (l.LineArrowSource != 0)
        addNumber(e, "ArrowSrc", l.LineArrowSource);
    if (l.LineArrowDest != 0)
        addNumber(e, "ArrowDst", l.LineArrowDest);
    if (!l.GUID.isEmpty())
        addText(e, "GUID", l.GUID);
}

// The page document of the records.
inline void build(pugi::xml_document& doc, const std::vector<ObjectRecord>& objects,
                  const std::vector<FlowLine>& lines)
{
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-16";
    pugi::xml_node root = doc.append_child("MapPage");
    for (const ObjectRecord& r : objects)
        writeObject(root, r);
    for (const FlowLine& l : lines)
        writeLine(root, l);
}

struct SaveFileWriter : pugi::xml_writer
{
    QSaveFile& file;
    bool ok = true;
    explicit SaveFileWriter(QSaveFile& f) : file(f) {}
    void write(const void* data, size_t size) override
    {
        ok = ok && file.write(static_cast<const char*>(data), qint64(size)) == qint64(size);
    }
};

// Saved as pages are: UTF-16 with its mark, replacing the file only once all of it is written.
inline bool save(const pugi::xml_document& doc, const QString& path)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    SaveFileWriter w(f);
    doc.save(w, "", pugi::format_raw | pugi::format_write_bom, pugi::encoding_utf16_le);
    return w.ok && f.commit();
}

} // namespace BarePage
