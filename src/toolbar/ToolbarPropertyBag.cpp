/*
 * Keeps toolbar settings as typed entries in a vector, beside a hash from upper-cased name to
 * vector position, and turns the store into XML and back. Writes go through put or remove, which
 * keep the two containers in step. Reads go through find, and the numeric ones through readNumber,
 * which converts between types before the caller checks its own range. Loading ends in
 * fromDocument, which throws on a malformed structure but keeps an ill-fitting number, flag or
 * picture as text. Failed reads and loads throw ZlError, while saveFile reports through its return
 * value.
 */
#include "ToolbarPropertyBag.h"

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "files/SafeFileWrite.h"
#include "xml/XmlDocument.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// toXml writes these two names and fromDocument demands them exactly, so changing one makes stores
// already saved unreadable.
const QString kRoot = QStringLiteral("ToolbarProperties");
const QString kProperty = QStringLiteral("Property");
constexpr long kFileAccessError = 75;

// The noreturn mark matters to callers: readNumber and readString end a switch branch with this
// call and return no value there.
[[noreturn]] void typeMismatch()
{
    throw ZlError(ZlErrorNumber::TypeMismatch, QStringLiteral("Type mismatch"));
}

[[noreturn]] void overflow()
{
    throw ZlError(ZlErrorNumber::Overflow, QStringLiteral("Overflow"));
}

// As it does not return, fromDocument can use the root, the type and the parsed numbers right
// after the checks that call it.
[[noreturn]] void invalidDocument(const QString& why)
{
    throw ZlError(ZlErrorNumber::ObjectBase + 0x96, QStringLiteral("The document is not valid. ") + why);
}

// These words are the Type attribute in saved stores. A new type needs a case here and a place in
// the list in typeFromName; without the latter it could be written but not read back.
const char* typeName(ToolbarPropertyBag::Type t)
{
    switch (t) {
    case ToolbarPropertyBag::Type::Boolean:
        return "Boolean";
    case ToolbarPropertyBag::Type::Single:
        return "Single";
    case ToolbarPropertyBag::Type::Long:
        return "Long";
    case ToolbarPropertyBag::Type::Integer:
        return "Integer";
    case ToolbarPropertyBag::Type::Color:
        return "Color";
    case ToolbarPropertyBag::Type::String:
        return "String";
    case ToolbarPropertyBag::Type::Font:
        return "Font";
    case ToolbarPropertyBag::Type::Picture:
        return "Picture";
    }
    return "String";
}

std::optional<ToolbarPropertyBag::Type> typeFromName(const QString& name)
{
    using T = ToolbarPropertyBag::Type;
    // Comparing against typeName keeps both directions on one table. The match is exact: "boolean"
    // in lower case gives nullopt, on which fromDocument throws.
    for (T t : {T::Boolean, T::Single, T::Long, T::Integer, T::Color, T::String, T::Font, T::Picture})
        if (name == QLatin1String(typeName(t)))
            return t;
    return std::nullopt;
}

std::optional<double> parseNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double d = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        d = static_cast<double>(t.mid(2).toULongLong(&ok, 16));
    else
        d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

const char* pictureKind(TbPicture::Type t)
{
    switch (t) {
    case TbPicture::Bitmap:
        return "Bitmap";
    case TbPicture::Icon:
        return "Icon";
    case TbPicture::Metafile:
        return "Metafile";
    case TbPicture::EnhMetafile:
        return "EnhMetafile";
    default:
        return "None";
    }
}

// Rebuilds a picture from what toXml wrote: the two metafile kinds from their size alone, icons
// and bitmaps from PNG data in base64. A nullopt makes fromDocument keep the element's text
// instead.
std::optional<TbPicture> decodePicture(const XmlNode& e)
{
    const QString kind = e.attribute(QStringLiteral("Kind"));
    if (kind == QLatin1String("Metafile") || kind == QLatin1String("EnhMetafile")) {
        const auto w = parseNumber(e.attribute(QStringLiteral("Width")));
        const auto h = parseNumber(e.attribute(QStringLiteral("Height")));
        // The upper bound keeps the casts to int in range. The casts cut off a fraction, so a
        // width of 16.9 becomes 16.
        if (!w || !h || *w < 0 || *h < 0 || *w > 1e6 || *h > 1e6)
            return std::nullopt;
        return TbPicture::metafile(QSize(static_cast<int>(*w), static_cast<int>(*h)),
                                   kind == QLatin1String("Metafile") ? TbPicture::Metafile
                                                                     : TbPicture::EnhMetafile);
    }
    QImage image;
    if (!image.loadFromData(QByteArray::fromBase64(e.text().toLatin1()), "PNG"))
        return std::nullopt;
    if (kind == QLatin1String("Icon"))
        return TbPicture::fromIcon(image);
    if (kind == QLatin1String("Bitmap"))
        return TbPicture::fromBitmap(image);
    return std::nullopt;
}

} // namespace

// --- the store ---

const ToolbarPropertyBag::Entry* ToolbarPropertyBag::find(const QString& name) const
{
    // The key must be built as put builds it, with toUpper, or lookups miss. The result points
    // into m_entries and is good only until the next put, remove or clear.
    const auto it = m_index.constFind(name.toUpper());
    return it == m_index.cend() ? nullptr : &m_entries[static_cast<size_t>(*it)];
}

QStringList ToolbarPropertyBag::names() const
{
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.name;
    return out;
}

void ToolbarPropertyBag::clear()
{
    // Both containers are emptied together: a position left in the index would point past the end
    // of the vector.
    m_entries.clear();
    m_index.clear();
    placement.reset();
}

// An existing name keeps its position and first spelling: writing "Caption" and then "CAPTION"
// leaves one entry named "Caption" with the second value. Its picture is emptied too, so a picture
// must be set after this call.
void ToolbarPropertyBag::put(const QString& name, Type type, const QVariant& value)
{
    const QString key = name.toUpper();
    const auto it = m_index.constFind(key);
    if (it != m_index.cend()) {
        Entry& e = m_entries[static_cast<size_t>(*it)];
        e.type = type;
        e.value = value;
        e.picture = {};
        return;
    }
    // The index is filled before the push, while size() is still the position the new entry will
    // take, 0 for the first one.
    m_index.insert(key, static_cast<int>(m_entries.size()));
    m_entries.push_back({name, type, value, {}});
}

void ToolbarPropertyBag::remove(const QString& name)
{
    // A missing name is no error, since the write methods call this for a default value whether or
    // not an entry exists.
    const auto it = m_index.constFind(name.toUpper());
    if (it == m_index.cend())
        return;
    m_entries.erase(m_entries.begin() + *it);
    // Erasing moves the later entries down by one, so the index is rebuilt. With A, B and C at 0,
    // 1 and 2, removing B puts C at 1, where the old index would still say 2.
    m_index.clear();
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        m_index.insert(m_entries[static_cast<size_t>(i)].name.toUpper(), i);
}

// The shared conversion behind the numeric reads. True counts as -1, so readLong on a stored True
// gives -1; a colour comes back as its unsigned value; text must parse as a number; a font or
// picture throws a type mismatch.
double ToolbarPropertyBag::readNumber(const QString& name, double defaultValue) const
{
    const Entry* e = find(name);
    if (!e)
        return defaultValue;
    switch (e->type) {
    case Type::Boolean:
        return e->value.toBool() ? -1 : 0;
    case Type::Single:
    case Type::Long:
    case Type::Integer:
        return e->value.toDouble();
    case Type::Color:
        return static_cast<double>(e->value.toUInt());
    case Type::String: {
        const auto d = parseNumber(e->value.toString());
        if (!d)
            typeMismatch();
        return *d;
    }
    default:
        typeMismatch();
    }
}

bool ToolbarPropertyBag::readBool(const QString& name, bool defaultValue) const
{
    const Entry* e = find(name);
    if (!e)
        return defaultValue;
    if (e->type == Type::Boolean)
        return e->value.toBool();
    if (e->type == Type::String) {
        // The two words are tested first because readNumber would reject them. Other text must be
        // a number: "2" reads as true, "0" as false, and "yes" throws a type mismatch.
        const QString t = e->value.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // The 0 passed as default has no effect here, because the entry was found above.
    return readNumber(name, 0) != 0;
}

float ToolbarPropertyBag::readSingle(const QString& name, float defaultValue) const
{
    const double d = readNumber(name, defaultValue);
    // Tested before the cast, since converting a double beyond the range of float is undefined.
    // The text "1e39" throws an overflow here.
    if (std::fabs(d) > FLT_MAX)
        overflow();
    return static_cast<float>(d);
}

std::int32_t ToolbarPropertyBag::readLong(const QString& name, std::int32_t defaultValue) const
{
    return GeneralFunctions::roundHalfEven(readNumber(name, defaultValue));
}

std::int16_t ToolbarPropertyBag::readInteger(const QString& name, std::int16_t defaultValue) const
{
    const int v = GeneralFunctions::roundHalfEven(readNumber(name, defaultValue));
    // The range is checked while the value is still an int. Narrowing first would wrap it: 40000
    // would turn into -25536.
    if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max())
        overflow();
    return static_cast<std::int16_t>(v);
}

ColorValue ToolbarPropertyBag::readColor(const QString& name, ColorValue defaultValue) const
{
    const Entry* e = find(name);
    if (!e)
        return defaultValue;
    if (e->type == Type::Color)
        return e->value.toUInt();
    // Colours read as numbers may be signed (system colours) or unsigned 32-bit values.
    const double d = readNumber(name, 0);
    // Accepts a 32-bit colour in either reading, so -1 and 4294967295 both pass and end as the
    // same colour value.
    if (d < -2147483648.0 || d >= 4294967296.0)
        overflow();
    // The rounded result is an int, so the upper half is first shifted into the signed range:
    // 2147483663 becomes -2147483633, and the cast to an unsigned colour gives 0x8000000F, the
    // number it started from.
    if (d > 2147483647.0)
        return static_cast<ColorValue>(GeneralFunctions::roundHalfEven(d - 4294967296.0));
    return static_cast<ColorValue>(GeneralFunctions::roundHalfEven(d));
}

QString ToolbarPropertyBag::readString(const QString& name, const QString& defaultValue) const
{
    const Entry* e = find(name);
    if (!e)
        return defaultValue;
    switch (e->type) {
    case Type::String:
        return e->value.toString();
    case Type::Boolean:
        return boolText(e->value.toBool());
    case Type::Single:
        // Nine significant digits are enough to bring a float back exactly; 0.1f comes out as
        // 0.100000001.
        return QString::number(e->value.toDouble(), 'g', 9);
    case Type::Long:
    case Type::Integer:
        return QString::number(e->value.toInt());
    case Type::Color:
        // Colours read as text are decimal, unlike the hexadecimal form in toXml: 0x000000FF reads
        // as "255".
        return QString::number(e->value.toUInt());
    default:
        typeMismatch();
    }
}

QFont ToolbarPropertyBag::readFont(const QString& name, const QFont& defaultValue) const
{
    const Entry* e = find(name);
    if (!e)
        return defaultValue;
    // No other type converts to a font, text included.
    if (e->type != Type::Font)
        typeMismatch();
    return e->value.value<QFont>();
}

TbPicture ToolbarPropertyBag::readPicture(const QString& name) const
{
    const Entry* e = find(name);
    if (!e)
        return {};
    // This also throws for a picture that could not be decoded on loading, as fromDocument stored
    // it under the type String.
    if (e->type != Type::Picture)
        typeMismatch();
    return e->picture;
}

void ToolbarPropertyBag::writeBool(const QString& name, bool value, bool defaultValue)
{
    // Removing matters when a value goes back to its default: merely skipping the write would
    // leave the earlier value in place, and the next read would return it.
    if (value == defaultValue)
        remove(name);
    else
        put(name, Type::Boolean, value);
}

void ToolbarPropertyBag::writeSingle(const QString& name, float value, float defaultValue)
{
    // The comparison has no tolerance, so a value that differs from the default in its last bit is
    // stored. Widening to double is exact, and readSingle gets the same float back.
    if (value == defaultValue)
        remove(name);
    else
        put(name, Type::Single, static_cast<double>(value));
}

void ToolbarPropertyBag::writeLong(const QString& name, std::int32_t value, std::int32_t defaultValue)
{
    if (value == defaultValue)
        remove(name);
    else
        put(name, Type::Long, value);
}

void ToolbarPropertyBag::writeInteger(const QString& name, std::int16_t value,
                                      std::optional<std::int16_t> defaultValue)
{
    // An absent default skips the comparison, so nothing is removed and even 0 is stored.
    if (defaultValue && value == *defaultValue)
        remove(name);
    else
        put(name, Type::Integer, static_cast<int>(value));
}

void ToolbarPropertyBag::writeColor(const QString& name, ColorValue value, ColorValue defaultValue)
{
    if (value == defaultValue)
        remove(name);
    else
        put(name, Type::Color, value);
}

void ToolbarPropertyBag::writeString(const QString& name, const QString& value, const QString& defaultValue)
{
    if (value == defaultValue)
        remove(name);
    else
        put(name, Type::String, value);
}

// These are the six fields toXml writes for a font. A field added there belongs here too, or
// writeFont would take a change in it alone for the default and drop it.
bool ToolbarPropertyBag::sameFont(const QFont& a, const QFont& b)
{
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.weight() == b.weight() &&
           a.italic() == b.italic() && a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}

void ToolbarPropertyBag::writeFont(const QString& name, const QFont& value, const QFont& defaultValue)
{
    if (sameFont(value, defaultValue))
        remove(name);
    else
        put(name, Type::Font, value);
}

void ToolbarPropertyBag::writePicture(const QString& name, const TbPicture& value)
{
    if (value.isEmpty()) {
        remove(name);
        return;
    }
    // put goes first because it creates the entry if needed and empties its picture. The position
    // is then looked up, as the entry may be new or an old one anywhere in the vector.
    put(name, Type::Picture, {});
    m_entries[static_cast<size_t>(m_index.value(name.toUpper()))].picture = value;
}

// --- the document ---

QByteArray ToolbarPropertyBag::toXml() const
{
    XmlDocument doc;
    doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + kRoot + QStringLiteral("/>"));
    XmlNode root = doc.documentElement();
    // Without a placement none of the four attributes is written; fromDocument takes the presence
    // of Width as the sign that there is one.
    if (placement) {
        root.setAttribute(QStringLiteral("Left"), QString::number(placement->x()));
        root.setAttribute(QStringLiteral("Top"), QString::number(placement->y()));
        root.setAttribute(QStringLiteral("Width"), QString::number(placement->width()));
        root.setAttribute(QStringLiteral("Height"), QString::number(placement->height()));
    }
    for (const Entry& e : m_entries) {
        // The line breaks and indents are only layout. They become text nodes, which fromDocument
        // passes over as non-elements.
        root.appendText(QStringLiteral("\n  "));
        XmlNode p = root.appendElement(kProperty);
        p.setAttribute(QStringLiteral("Name"), e.name);
        p.setAttribute(QStringLiteral("Type"), QLatin1String(typeName(e.type)));
        switch (e.type) {
        case Type::Boolean:
            p.setText(boolText(e.value.toBool()));
            break;
        case Type::Single:
            p.setText(QString::number(e.value.toDouble(), 'g', 9));
            break;
        case Type::Long:
        case Type::Integer:
            p.setText(QString::number(e.value.toInt()));
            break;
        case Type::Color:
            // Padded to eight digits, so 255 becomes 0x000000FF. toUpper applies to the digits
            // alone and leaves the x in lower case.
            p.setText(QStringLiteral("0x") +
                      QStringLiteral("%1").arg(e.value.toUInt(), 8, 16, QLatin1Char('0')).toUpper());
            break;
        case Type::String:
            p.setText(e.value.toString());
            break;
        case Type::Font: {
            const QFont f = e.value.value<QFont>();
            p.setAttribute(QStringLiteral("Family"), f.family());
            p.setAttribute(QStringLiteral("Size"), QString::number(f.pointSizeF(), 'g', 9));
            p.setAttribute(QStringLiteral("Weight"), QString::number(f.weight()));
            p.setAttribute(QStringLiteral("Italic"), boolText(f.italic()));
            p.setAttribute(QStringLiteral("Underline"), boolText(f.underline()));
            p.setAttribute(QStringLiteral("Strikethrough"), boolText(f.strikeOut()));
            break;
        }
        case Type::Picture: {
            p.setAttribute(QStringLiteral("Kind"), QLatin1String(pictureKind(e.picture.type())));
            // A metafile is written as its kind and size only, with no image data, which is what
            // decodePicture expects for these kinds.
            if (e.picture.type() == TbPicture::Metafile || e.picture.type() == TbPicture::EnhMetafile) {
                p.setAttribute(QStringLiteral("Width"), QString::number(e.picture.width()));
                p.setAttribute(QStringLiteral("Height"), QString::number(e.picture.height()));
            } else {
                QByteArray png;
                // The buffer writes straight into png, so the bytes are there for the base64 step
                // once save returns.
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                e.picture.image().save(&buffer, "PNG");
                p.setText(QString::fromLatin1(png.toBase64()));
            }
            break;
        }
        }
    }
    root.appendText(QStringLiteral("\n"));
    return doc.toBytes();
}

ToolbarPropertyBag ToolbarPropertyBag::fromXml(const QByteArray& bytes)
{
    XmlDocument doc;
    if (!doc.loadBytes(bytes))
        invalidDocument(doc.parseError());
    return fromDocument(doc);
}

// Strict about structure and lenient about values: a wrong root, an unknown element or a missing
// name or type throws, while an ill-fitting value stays readable as text. If a name occurs twice,
// put lets the later value win at the earlier position.
ToolbarPropertyBag ToolbarPropertyBag::fromDocument(const XmlDocument& doc)
{
    const XmlNode root = doc.documentElement();
    if (!root || root.name() != kRoot)
        invalidDocument(QStringLiteral("It is no toolbar's settings."));
    ToolbarPropertyBag bag;
    if (root.hasAttribute(QStringLiteral("Width"))) {
        int v[4] = {};
        const char* names[4] = {"Left", "Top", "Width", "Height"};
        for (int i = 0; i < 4; ++i) {
            const auto d = parseNumber(root.attribute(QLatin1String(names[i])));
            // Once Width is present, all four numbers are required. The bounds keep them within
            // int before rounding.
            if (!d || *d < -1e9 || *d > 1e9)
                invalidDocument(QStringLiteral("The placement is not a number."));
            v[i] = GeneralFunctions::roundHalfEven(*d);
        }
        bag.placement = QRect(v[0], v[1], v[2], v[3]);
    }
    for (XmlNode p = root.firstChild(); p; p = p.nextSibling()) {
        if (!p.isElement())
            continue;
        if (p.name() != kProperty)
            invalidDocument(QStringLiteral("Unknown element ") + p.name());
        const QString name = p.attribute(QStringLiteral("Name"));
        const auto type = typeFromName(p.attribute(QStringLiteral("Type")));
        if (name.isEmpty() || !type)
            invalidDocument(QStringLiteral("A property lacks its name or type."));
        const QString text = p.text();
        // A value that does not fit its type is kept as text: reading it fails as a type mismatch.
        auto asText = [&] { bag.put(name, Type::String, text); };
        switch (*type) {
        case Type::Boolean: {
            const QString t = text.trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                bag.put(name, Type::Boolean, true);
            else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                bag.put(name, Type::Boolean, false);
            else
                asText();
            break;
        }
        case Type::Single: {
            const auto d = parseNumber(text);
            // The number passes through float so that the entry equals what writeSingle would have
            // stored: "0.1" becomes the double value of 0.1f. The limit is tested first to keep
            // that cast defined.
            if (d && std::fabs(*d) <= FLT_MAX)
                bag.put(name, Type::Single, static_cast<double>(static_cast<float>(*d)));
            else
                asText();
            break;
        }
        case Type::Long:
        case Type::Integer: {
            const auto d = parseNumber(text);
            const double lo = *type == Type::Long ? -2147483648.0 : -32768.0;
            const double hi = *type == Type::Long ? 2147483647.0 : 32767.0;
            // Only whole numbers in range get the declared type. "40000" declared as Integer is
            // kept as text, from which readLong still gives 40000 while readInteger throws an
            // overflow.
            if (d && *d >= lo && *d <= hi && std::floor(*d) == *d)
                bag.put(name, *type, static_cast<int>(*d));
            else
                asText();
            break;
        }
        case Type::Color: {
            const auto d = parseNumber(text);
            // Stored colours are unsigned, so "-1" is kept as text; readColor then parses it and
            // accepts it as a signed value.
            if (d && *d >= 0 && *d <= 4294967295.0 && std::floor(*d) == *d)
                bag.put(name, Type::Color, static_cast<ColorValue>(*d));
            else
                asText();
            break;
        }
        case Type::String:
            bag.put(name, Type::String, text);
            break;
        case Type::Font: {
            QFont f;
            f.setFamily(p.attribute(QStringLiteral("Family")));
            const auto size = parseNumber(p.attribute(QStringLiteral("Size")));
            // An unusable size or weight is skipped and the font keeps the QFont default for it,
            // so a font entry does not fall back to text.
            if (size && *size > 0 && *size <= 2048)
                f.setPointSizeF(*size);
            const auto weight = parseNumber(p.attribute(QStringLiteral("Weight")));
            if (weight && *weight >= 1 && *weight <= 1000)
                f.setWeight(static_cast<QFont::Weight>(static_cast<int>(*weight)));
            // A missing attribute reads as false, as does a word other than "True" in whatever
            // case.
            auto flag = [&](const char* a) {
                return p.attribute(QLatin1String(a)).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
            };
            f.setItalic(flag("Italic"));
            f.setUnderline(flag("Underline"));
            f.setStrikeOut(flag("Strikethrough"));
            bag.put(name, Type::Font, f);
            break;
        }
        case Type::Picture: {
            const auto picture = decodePicture(p);
            if (!picture) {
                asText();
                break;
            }
            // As in writePicture, put must come before the picture is assigned, because it empties
            // that field.
            bag.put(name, Type::Picture, {});
            bag.m_entries[static_cast<size_t>(bag.m_index.value(name.toUpper()))].picture = *picture;
            break;
        }
        }
    }
    return bag;
}

ToolbarPropertyBag ToolbarPropertyBag::loadFile(const QString& path)
{
    // The program's own resources are read as they are.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw ZlError(53, QStringLiteral("File not found: ") + path);
        return fromXml(file.readAll());
    }
    // Everything else as a page is read: a regular file only, up to the size limit, so that a
    // pipe or a device neither blocks nor runs on.
    const QString refused = XmlDocument::refusedFile(path);
    if (!refused.isEmpty())
        throw ZlError(kFileAccessError, QStringLiteral("The toolbar can not be read from ") + path +
                                            QStringLiteral(": ") + refused);
    XmlDocument doc;
    if (!doc.loadFile(path)) {
        // Existence is checked only after a failed load, to tell a missing file from one whose
        // content is at fault.
        if (!QFileInfo::exists(path))
            throw ZlError(53, QStringLiteral("File not found: ") + path);
        invalidDocument(doc.parseError());
    }
    return fromDocument(doc);
}

bool ToolbarPropertyBag::saveFile(const QString& path, QString* error) const
{
    // The whole document is built in memory before the file write starts.
    return SafeFileWrite::replaceFile(path, toXml(), error);
}

// A static library's resources are registered by hand before their first use.
static void initToolbarResources()
{
    static const bool done = [] {
        // Q_INIT_RESOURCE can not be used inside a namespace, which is why this function stands at
        // global scope. The static initializer runs it once, even with several threads calling.
        Q_INIT_RESOURCE(toolbar);
        return true;
    }();
    (void)done;
}

QStringList ToolbarPropertyBag::mainToolbarNames()
{
    return {QStringLiteral("Toolbar1"),      QStringLiteral("Toolbar2"),
            QStringLiteral("tbDirections0"), QStringLiteral("tbDirections1"),
            QStringLiteral("tbDirections2"), QStringLiteral("tbDirections3")};
}

QString ToolbarPropertyBag::mainToolbarResource(const QString& name)
{
    // Registering here means a path handed out by this method can be opened at once. The name is
    // not checked against mainToolbarNames; an unknown one makes loadFile throw.
    initToolbarResources();
    return QStringLiteral(":/toolbar/") + name + QStringLiteral(".xml");
}

ToolbarPropertyBag ToolbarPropertyBag::loadMainToolbar(const QString& name)
{
    return loadFile(mainToolbarResource(name));
}
