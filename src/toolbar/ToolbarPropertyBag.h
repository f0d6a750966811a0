#pragma once

#include "base/Colors.h"
#include "toolbar/TbPicture.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

class XmlDocument;

// The store in which a host keeps a toolbar's settings: typed values under names that are looked
// up without regard to case. A value equal to the default its writer passes is not stored (and an
// earlier one under that name is dropped), so a stored toolbar carries only its differences.
// Reading a missing name gives the reader's default; a stored value that cannot become the
// reader's type throws ZlError 13 (type mismatch) or 6 (overflow).
//
// On disk the store is a small XML document: one Property element per value, in the order written,
// with fonts as attributes and pictures as PNG in base64. The host's placement of the toolbar
// (twips in its container) rides along on the root element.
class ToolbarPropertyBag
{
public:
    enum class Type { Boolean, Single, Long, Integer, Color, String, Font, Picture };

    bool contains(const QString& name) const { return find(name) != nullptr; }
    int count() const { return static_cast<int>(m_entries.size()); }
    // The names stored, in the order written.
    QStringList names() const;
    void clear();

    bool readBool(const QString& name, bool defaultValue) const;
    float readSingle(const QString& name, float defaultValue) const;
    std::int32_t readLong(const QString& name, std::int32_t defaultValue) const;
    std::int16_t readInteger(const QString& name, std::int16_t defaultValue) const;
    ColorValue readColor(const QString& name, ColorValue defaultValue) const;
    QString readString(const QString& name, const QString& defaultValue) const;
    QFont readFont(const QString& name, const QFont& defaultValue) const;
    TbPicture readPicture(const QString& name) const;

    void writeBool(const QString& name, bool value, bool defaultValue);
    void writeSingle(const QString& name, float value, float defaultValue);
    void writeLong(const QString& name, std::int32_t value, std::int32_t defaultValue);
    // Without a default the value is always stored.
    void writeInteger(const QString& name, std::int16_t value, std::optional<std::int16_t> defaultValue);
    void writeColor(const QString& name, ColorValue value, ColorValue defaultValue);
    void writeString(const QString& name, const QString& value, const QString& defaultValue);
    void writeFont(const QString& name, const QFont& value, const QFont& defaultValue);
    // No picture is the default.
    void writePicture(const QString& name, const TbPicture& value);

    // Where the host places the toolbar, in twips; none when not kept.
    std::optional<QRect> placement;

    // The fields of a font that are stored, compared as stored.
    static bool sameFont(const QFont& a, const QFont& b);

    QByteArray toXml() const;
    // Throws ZlError for a document that is not a toolbar's store.
    static ToolbarPropertyBag fromXml(const QByteArray& bytes);
    // Files and Qt resources (":/..."); throws ZlError when the file cannot be read or is invalid.
    // A file is read only when it is a regular file within the size limit of document reads
    // (XmlDocument::maxFileBytes), else refused at once with the reason.
    static ToolbarPropertyBag loadFile(const QString& path);
    // Through a temporary file: a failed save leaves any earlier file as it was.
    bool saveFile(const QString& path, QString* error = nullptr) const;

    // The stored settings of the main window's toolbars, shipped with the program: "Toolbar1",
    // "Toolbar2", "tbDirections0" to "tbDirections3".
    static QStringList mainToolbarNames();
    static QString mainToolbarResource(const QString& name);
    static ToolbarPropertyBag loadMainToolbar(const QString& name);

private:
    static ToolbarPropertyBag fromDocument(const XmlDocument& doc);

    struct Entry
    {
        QString name;
        Type type;
        QVariant value;
        TbPicture picture;
    };
    const Entry* find(const QString& name) const;
    void put(const QString& name, Type type, const QVariant& value);
    void remove(const QString& name);
    double readNumber(const QString& name, double defaultValue) const;

    std::vector<Entry> m_entries;
    QHash<QString, int> m_index; // upper-case name -> entry
};
