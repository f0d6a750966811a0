#include "CustomXml.h"

#include <optional>

namespace {

// Line ends and tabs inside custom markup. The parser folds CR LF into LF in character data and
// turns line breaks and tabs in attribute values into blanks, so before parsing they are written
// as character references; the document writes them back as references, which reading turns into
// the characters again. Comments, CDATA sections and processing instructions cannot hold a
// reference: a CR there makes the markup unfit (nullopt), and it is stored as text instead.
enum class Direction { ToReferences, FromReferences };

struct Reference
{
    char16_t c;
    QStringView text;
};

constexpr Reference kTextReferences[] = {{u'\r', u"&#13;"}};
constexpr Reference kAttributeReferences[] = {
    {u'\r', u"&#13;"}, {u'\n', u"&#10;"}, {u'\t', u"&#09;"}, {u'\t', u"&#9;"}};

std::optional<QString> mapLineEnds(QStringView markup, Direction direction)
{
    QString out;
    out.reserve(markup.size());
    enum class State { Text, Tag, Attribute } state = State::Text;
    QChar quote;
    qsizetype i = 0;
    const qsizetype n = markup.size();

    // Maps one character or reference of a region that can hold references; false when there was
    // nothing to map at i.
    auto map = [&](auto&& references) {
        for (const Reference& r : references) {
            if (direction == Direction::ToReferences && markup[i] == r.c) {
                out += r.text;
                ++i;
                return true;
            }
            if (direction == Direction::FromReferences && markup.mid(i).startsWith(r.text)) {
                out += QChar(r.c);
                i += r.text.size();
                return true;
            }
        }
        return false;
    };
    // Copies a region that cannot hold references up to and including its end mark.
    auto skip = [&](QStringView end) {
        const qsizetype at = markup.indexOf(end, i);
        const qsizetype stop = at < 0 ? n : at + end.size();
        const QStringView region = markup.mid(i, stop - i);
        if (direction == Direction::ToReferences && region.contains(u'\r'))
            return false;
        out += region;
        i = stop;
        return true;
    };

    while (i < n) {
        const QChar c = markup[i];
        switch (state) {
        case State::Text: {
            const QStringView rest = markup.mid(i);
            bool fits = true;
            if (rest.startsWith(u"<!--"))
                fits = skip(u"-->");
            else if (rest.startsWith(u"<![CDATA["))
                fits = skip(u"]]>");
            else if (rest.startsWith(u"<?"))
                fits = skip(u"?>");
            else if (rest.startsWith(u"<!"))
                fits = skip(u">");
            else if (c == u'<') {
                state = State::Tag;
                out += c;
                ++i;
            } else if (!map(kTextReferences)) {
                out += c;
                ++i;
            }
            if (!fits)
                return std::nullopt;
            break;
        }
        case State::Tag:
            if (c == u'"' || c == u'\'') {
                quote = c;
                state = State::Attribute;
            } else if (c == u'>') {
                state = State::Text;
            }
            out += c;
            ++i;
            break;
        case State::Attribute:
            if (c == quote) {
                state = State::Tag;
                out += c;
                ++i;
            } else if (!map(kAttributeReferences)) {
                out += c;
                ++i;
            }
            break;
        }
    }
    return out;
}

bool hasLineEndOrTab(const QString& s)
{
    for (const QChar c : s)
        if (c == u'\r' || c == u'\n' || c == u'\t')
            return true;
    return false;
}

} // namespace

namespace CustomXml {

void write(XmlNode element, const QString& custom)
{
    XmlNode e = element.appendElement(QStringLiteral("Custom"));
    const std::optional<QString> markup = hasLineEndOrTab(custom)
                                              ? mapLineEnds(custom, Direction::ToReferences)
                                              : std::optional<QString>(custom);
    if (markup && e.appendFragment(*markup))
        for (XmlNode c = e.firstChild(); c; c = c.nextSibling())
            if (c.kind() != XmlNode::Kind::Text)
                return;
    // Plain text, or markup that does not parse or cannot keep its line ends: character data.
    e.setText(custom);
}

QString read(const XmlNode& custom)
{
    for (XmlNode c = custom.firstChild(); c; c = c.nextSibling())
        if (c.kind() != XmlNode::Kind::Text) {
            const QString markup = custom.innerXml();
            return markup.contains(u"&#") ? *mapLineEnds(markup, Direction::FromReferences) : markup;
        }
    return custom.text();
}

} // namespace CustomXml
