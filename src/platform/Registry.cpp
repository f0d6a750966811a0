#include "Registry.h"

#include "AppPaths.h"

#include <QSettings>

namespace {

// Names go into the INI file as keys: "/" would split them, "@" and "#" mark values and keys.
QString escaped(const QString& name)
{
    QString out;
    for (const QChar c : name.toLower()) {
        if (c == u'%' || c == u'/' || c == u'@' || c == u'#')
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QChar(u'0'));
        else
            out += c;
    }
    return out;
}

QString rootName(Registry::RootKey root)
{
    switch (root) {
    case Registry::RootKey::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case Registry::RootKey::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Registry::RootKey::CurrentUser:
        break;
    }
    return QStringLiteral("HKEY_CURRENT_USER");
}

const QString kKeyMarker = QStringLiteral("#");

QString valueKey(const QString& name)
{
    return QStringLiteral("@") + escaped(name);
}

bool written(QSettings& s)
{
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace

Registry::Registry() : Registry(AppPaths::settingsFolder() + QStringLiteral("/Registry.ini")) {}

Registry::Registry(const QString& iniPath) : m_path(iniPath) {}

std::optional<QString> Registry::groupOf(const Key& key) const
{
    QString group = rootName(key.root);
    if (key.path.isEmpty())
        return group;
    for (const QString& part : key.path.split(u'\\')) {
        if (part.isEmpty())
            return std::nullopt;
        group += u'/' + escaped(part);
    }
    return group;
}

bool Registry::createKey(const Key& key)
{
    const auto group = groupOf(key);
    if (!group)
        return false;
    QSettings s(m_path, QSettings::IniFormat);
    // Every key on the way exists from now on, as in a real registry.
    QString path;
    for (const QString& part : group->split(u'/')) {
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + part;
        s.setValue(path + u'/' + kKeyMarker, 1);
    }
    return written(s);
}

bool Registry::keyExists(const Key& key) const
{
    const auto group = groupOf(key);
    if (!group)
        return false;
    QSettings s(m_path, QSettings::IniFormat);
    return s.contains(*group + u'/' + kKeyMarker);
}

std::optional<Registry::Value> Registry::value(const Key& key, const QString& name) const
{
    const auto group = groupOf(key);
    if (!group)
        return std::nullopt;
    QSettings s(m_path, QSettings::IniFormat);
    const QVariant stored = s.value(*group + u'/' + valueKey(name));
    if (!stored.isValid())
        return std::nullopt;
    // Each value keeps its type in front: "s:" text, "n:" a 32-bit number.
    const QString raw = stored.toString();
    Value v;
    if (raw.startsWith(QLatin1String("n:"))) {
        bool ok = false;
        v.type = Type::Number;
        v.number = raw.mid(2).toInt(&ok);
        if (!ok)
            return std::nullopt;
    } else if (raw.startsWith(QLatin1String("s:"))) {
        v.text = raw.mid(2);
    } else {
        return std::nullopt;
    }
    return v;
}

bool Registry::setValue(const Key& key, const QString& name, const Value& value)
{
    if (!createKey(key))
        return false;
    QSettings s(m_path, QSettings::IniFormat);
    const QString raw = value.type == Type::Number ? QStringLiteral("n:") + QString::number(value.number)
                                                   : QStringLiteral("s:") + value.text;
    s.setValue(*groupOf(key) + u'/' + valueKey(name), raw);
    return written(s);
}

bool Registry::deleteValue(const Key& key, const QString& name)
{
    const auto group = groupOf(key);
    if (!group)
        return false;
    QSettings s(m_path, QSettings::IniFormat);
    const QString k = *group + u'/' + valueKey(name);
    if (!s.contains(k))
        return false;
    s.remove(k);
    return written(s);
}

bool Registry::deleteKey(const Key& key)
{
    const auto group = groupOf(key);
    if (!group || key.path.isEmpty() || !keyExists(key))
        return false;
    QSettings s(m_path, QSettings::IniFormat);
    s.beginGroup(*group);
    const bool hasSubkeys = !s.childGroups().isEmpty();
    s.endGroup();
    if (hasSubkeys)
        return false;
    s.remove(*group);
    return written(s);
}
