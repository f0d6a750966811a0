#pragma once

#include "objects/ObjectTypes.h"

#include <QByteArray>
#include <QString>

#include <vector>

// Where the making of a folder map put each of its links. Kept in the page's custom data, which
// every reader of a page keeps whole and writes back, so it travels with the page unseen; a map
// that stands exactly as made may be laid out afresh, one the user arranged keeps its places.
class FolderMapPlaces
{
public:
    // The places kept in a page's custom data; none when it holds none or is no XML.
    static FolderMapPlaces fromCustom(const QString& custom);
    // The custom data with these places in it instead of those it held, the rest as it was. A
    // custom text that is no XML has no room for them and is given back unchanged.
    QString intoCustom(const QString& custom) const;

    // Every link of the page where it stands now.
    static FolderMapPlaces of(const std::vector<ObjectRecord>& records);

    // A link made for target at pos, compared as the page keeps places: in whole pixels.
    void add(const QString& target, const ObjectPos& pos);
    // Forgets the places of links that the page no longer has.
    void keepOnlyTargetsOf(const std::vector<ObjectRecord>& records);
    // Every object of the page is a link standing where these places put it, and there is one.
    bool holdEvery(const std::vector<ObjectRecord>& records) const;
    bool operator==(const FolderMapPlaces&) const = default;

private:
    struct Place
    {
        QByteArray key; // the link's address, hashed: names may hold what XML cannot
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Place&) const = default;
    };
    static QByteArray keyOf(const QString& target);
    static Place placeOf(const QString& target, const ObjectPos& pos);
    std::vector<Place> m_places;
};
