#pragma once

#include "base/Colors.h"

#include <QString>
#include <cstdint>

// The page's general data: what the `General` element of a map page holds. The member defaults
// are the window's start-up values; clear() gives the emptied record a read starts from.
struct MapPageGeneralData
{
    QString SchemaLocation;
    QString StyleSheet;
    QString Version;
    bool UseDefaultBackground = true;
    ColorValue PageBackColor = Colors::White;
    QString DefaultFrameTarget;
    QString BackPic;
    std::int32_t PicDisplay = 0;
    QString Description;
    QString GUID;
    QString Custom;
    QString Handler;
    std::int32_t HandlerType = 0;
    std::int32_t HandlerAction = 0;
    std::int32_t HandlerAttributes = 0;

    // Every text empty, every number 0, every flag false.
    void clear()
    {
        *this = MapPageGeneralData{};
        UseDefaultBackground = false;
        PageBackColor = 0;
    }
    bool operator==(const MapPageGeneralData&) const = default;
};

namespace MapPageSchema {
// The namespace every page is written with, whatever the page that was read carried.
inline const QString kLocation = QStringLiteral("http://www.zenlattice.com/XMLSchema/MapPage20.xsd");
} // namespace MapPageSchema
