/*
 * Turns the links of a folder map into places, each a hashed target with a pixel frame, stores
 * them as XML in the page's custom text, and tells whether the links still stand where they were
 * made. A caller reads the kept places with fromCustom, changes them with keepOnlyTargetsOf and
 * add, and puts them back with intoCustom. Kept and current links go through the same hashing and
 * pixel conversion, so holdEvery can compare them directly. Custom text that cannot be read gives
 * no places, and holdEvery is then false.
 */
#include "FolderMapPlaces.h"

#include "base/GeneralFunctions.h"
#include "xml/GeneralXMLElements.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <tuple>

namespace {

const QString kPlaces = QStringLiteral("GeneratedLinks");
const QString kPlace = QStringLiteral("At");
const QString kKey = QStringLiteral("Key");
const QString kCustom = QStringLiteral("Custom");
// Counted in hex digits, so 32 of them are the first 16 bytes of the 32-byte SHA-256. fromCustom
// drops keys of another length, so with a changed value the maps already saved would count as
// arranged by the user.
constexpr qsizetype kKeyLength = 32;

bool isLive(const ObjectRecord& r)
{
    return r.State == SlotState::Live || r.State == SlotState::Moving;
}

} // namespace

QByteArray FolderMapPlaces::keyOf(const QString& target)
{
    // The UTF-16 units are hashed as they lie in memory, two bytes each, with no conversion that
    // could merge names. Targets that differ just in letter case get different keys.
    const QByteArrayView utf16(reinterpret_cast<const char*>(target.utf16()), target.size() * 2);
    return QCryptographicHash::hash(utf16, QCryptographicHash::Sha256).toHex().left(kKeyLength);
}

FolderMapPlaces::Place FolderMapPlaces::placeOf(const QString& target, const ObjectPos& pos)
{
    using namespace GeneralFunctions;
    return {keyOf(target), TwipsToPixelsX(pos.Left), TwipsToPixelsY(pos.Top), TwipsToPixelsX(pos.Width),
            TwipsToPixelsY(pos.Height)};
}

FolderMapPlaces FolderMapPlaces::fromCustom(const QString& custom)
{
    FolderMapPlaces out;
    if (custom.isEmpty())
        return out;
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    if (!doc.loadXml(custom) || !doc.documentElement())
        return out;
    const XmlNode places = doc.documentElement().firstChildElement(kPlaces);
    if (!places)
        return out;
    // Written by this program, but read from a page like any of its data: what is not a place is
    // left out, and a map without its places is one the user arranged.
    for (XmlNode n = places.firstChild(); n; n = n.nextSibling()) {
        if (!n.isElement() || n.name() != kPlace)
            continue;
        Place p;
        p.key = n.attribute(kKey).toLatin1();
        // The cast is needed because isxdigit is undefined for a negative char.
        if (p.key.size() != kKeyLength ||
            !std::all_of(p.key.begin(), p.key.end(), [](char c) { return std::isxdigit(uchar(c)); }))
            continue;
        bool ok[4] = {};
        p.x = n.attribute(QStringLiteral("X")).toInt(&ok[0]);
        p.y = n.attribute(QStringLiteral("Y")).toInt(&ok[1]);
        p.w = n.attribute(QStringLiteral("W")).toInt(&ok[2]);
        p.h = n.attribute(QStringLiteral("H")).toInt(&ok[3]);
        if (std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }))
            out.m_places.push_back(std::move(p));
    }
    return out;
}

QString FolderMapPlaces::intoCustom(const QString& custom) const
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    if (custom.isEmpty()) {
        if (m_places.empty())
            return custom;
        doc.node().appendElement(kCustom);
    } else if (!doc.loadXml(custom) || !doc.documentElement()) {
        return custom;
    }
    XmlNode root = doc.documentElement();
    bool replaced = false;
    // Takes out every list of places, should the text hold several. When a removal fails the
    // caller's text goes back unchanged, which also keeps the loop from finding the same element
    // for ever.
    while (const XmlNode old = root.firstChildElement(kPlaces)) {
        if (!root.removeChild(old))
            return custom;
        replaced = true;
    }
    if (m_places.empty()) {
        // With nothing removed the caller gets its own text and not a rewritten one, so comparing
        // the two, as ArrangeUntouchedMap does, shows no change.
        if (!replaced)
            return custom;
        // Custom data that held nothing but the places goes with them.
        XmlDocument bare = GeneralXMLElements::CreateXMLDocument();
        bare.node().appendElement(kCustom);
        // Both sides are written out the same way, so a root left without children or attributes
        // equals the bare one and the text becomes empty.
        return root.xml() == bare.documentElement().xml() ? QString() : root.xml();
    }
    XmlNode places = root.appendElement(kPlaces);
    for (const Place& p : m_places) {
        XmlNode at = places.appendElement(kPlace);
        at.setKnownAttribute("X", p.x);
        at.setKnownAttribute("Y", p.y);
        at.setKnownAttribute("W", p.w);
        at.setKnownAttribute("H", p.h);
        at.setKnownAttribute("Key", p.key.constData());
    }
    return root.xml();
}

FolderMapPlaces FolderMapPlaces::of(const std::vector<ObjectRecord>& records)
{
    FolderMapPlaces out;
    for (const ObjectRecord& r : records)
        if (isLive(r) && r.Obj.Bs.ObjectType == ObjectKind::Link)
            out.add(r.LinkInfo.Target, r.Obj.Pos);
    return out;
}

void FolderMapPlaces::add(const QString& target, const ObjectPos& pos)
{
    m_places.push_back(placeOf(target, pos));
}

void FolderMapPlaces::keepOnlyTargetsOf(const std::vector<ObjectRecord>& records)
{
    QSet<QByteArray> kept;
    for (const ObjectRecord& r : records)
        if (isLive(r) && r.Obj.Bs.ObjectType == ObjectKind::Link)
            kept.insert(keyOf(r.LinkInfo.Target));
    // Goes by target alone: a link the user moved keeps its old place here, so holdEvery still
    // fails for it.
    std::erase_if(m_places, [&](const Place& p) { return !kept.contains(p.key); });
}

bool FolderMapPlaces::holdEvery(const std::vector<ObjectRecord>& records) const
{
    const auto less = [](const Place& a, const Place& b) {
        return std::tie(a.key, a.x, a.y, a.w, a.h) < std::tie(b.key, b.x, b.y, b.w, b.h);
    };
    std::vector<Place> standing;
    for (const ObjectRecord& r : records) {
        if (!isLive(r))
            continue;
        if (r.Obj.Bs.ObjectType != ObjectKind::Link)
            return false;
        standing.push_back(placeOf(r.LinkInfo.Target, r.Obj.Pos));
    }
    // std::includes is true for an empty range, so a page without objects has to be turned away
    // here.
    if (standing.empty())
        return false;
    // Each place holds one link: two links on one place are not where they were made.
    std::vector<Place> made = m_places;
    std::sort(made.begin(), made.end(), less);
    std::sort(standing.begin(), standing.end(), less);
    // Duplicates are counted: places A, A, B cover links A, B, but places A, B do not cover links
    // A, A. Places left over do not matter, so deleting a link leaves the map untouched in this
    // sense. Both ranges must be sorted by the same order that is passed here.
    return std::includes(made.begin(), made.end(), standing.begin(), standing.end(), less);
}
