#include "Registry.h"

#include "base/AppPaths.h"
#include "files/SafeFileWrite.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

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

// Every key on the way to a group exists from now on, as in a real registry.
void markKeyPath(QSettings& s, const QString& group)
{
    QString path;
    for (const QString& part : group.split(u'/')) {
        path += (path.isEmpty() ? QString() : QStringLiteral("/")) + part;
        s.setValue(path + u'/' + kKeyMarker, 1);
    }
}

// QSettings writes its file through a QSaveFile, which renames a file whose last flush failed over
// the old one. So it works on a scratch copy of the store, and the store is replaced from that
// copy through the checked write: a full disk leaves the store as it was.
class Store
{
public:
    explicit Store(const QString& path) : m_path(path)
    {
        if (!m_dir.isValid())
            return;
        const QString scratch = m_dir.filePath(QStringLiteral("Registry.ini"));
        QFile store(path);
        if (store.exists()) {
            QFile copy(scratch);
            if (!store.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
                return;
            const QByteArray bytes = store.readAll();
            if (store.error() != QFileDevice::NoError || copy.write(bytes) != bytes.size() || !copy.flush())
                return;
        }
        m_settings.emplace(scratch, QSettings::IniFormat);
    }

    bool valid() const { return m_settings.has_value(); }
    QSettings& settings() { return *m_settings; }

    bool commit()
    {
        if (!m_settings)
            return false;
        m_settings->sync();
        if (m_settings->status() != QSettings::NoError)
            return false;
        QFile scratch(m_settings->fileName());
        if (!scratch.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = scratch.readAll();
        if (scratch.error() != QFileDevice::NoError || !holdsAll(bytes))
            return false;
        return SafeFileWrite::replaceFile(m_path, bytes);
    }

private:
    // QSettings reports no short write of its own file either: the bytes are read back from a
    // second copy and must give every key and value the settings hold.
    bool holdsAll(const QByteArray& bytes)
    {
        const QString check = m_dir.filePath(QStringLiteral("Check.ini"));
        QFile copy(check);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.flush())
            return false;
        copy.close();
        const QSettings read(check, QSettings::IniFormat);
        const QStringList keys = m_settings->allKeys();
        if (read.status() != QSettings::NoError || read.allKeys() != keys)
            return false;
        for (const QString& k : keys)
            if (read.value(k).toString() != m_settings->value(k).toString())
                return false;
        return true;
    }

    QString m_path;
    QTemporaryDir m_dir;
    std::optional<QSettings> m_settings; // ends before its folder goes
};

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
    Store store(m_path);
    if (!store.valid())
        return {};
    markKeyPath(store.settings(), *group);
    return store.commit();
}

bool Registry::keyExists(const Key& key) const
{
    const auto group = groupOf(key);
    if (!group)
        return false;
    Store store(m_path);
    if (!store.valid())
        return {};
    QSettings& s = store.settings();
    return s.contains(*group + u'/' + kKeyMarker);
}

std::optional<Registry::Value> Registry::value(const Key& key, const QString& name) const
{
    const auto group = groupOf(key);
    if (!group)
        return std::nullopt;
    Store store(m_path);
    if (!store.valid())
        return {};
    QSettings& s = store.settings();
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
    const auto group = groupOf(key);
    if (!group)
        return false;
    Store store(m_path);
    if (!store.valid())
        return {};
    QSettings& s = store.settings();
    // The key and its value are written together: one replacement of the store.
    markKeyPath(s, *group);
    const QString raw = value.type == Type::Number ? QStringLiteral("n:") + QString::number(value.number)
                                                   : QStringLiteral("s:") + value.text;
    s.setValue(*group + u'/' + valueKey(name), raw);
    return store.commit();
}

bool Registry::deleteValue(const Key& key, const QString& name)
{
    const auto group = groupOf(key);
    if (!group)
        return false;
    Store store(m_path);
    if (!store.valid())
        return {};
    QSettings& s = store.settings();
    const QString k = *group + u'/' + valueKey(name);
    if (!s.contains(k))
        return false;
    s.remove(k);
    return store.commit();
}

bool Registry::deleteKey(const Key& key)
{
    const auto group = groupOf(key);
    if (!group || key.path.isEmpty() || !keyExists(key))
        return false;
    Store store(m_path);
    if (!store.valid())
        return {};
    QSettings& s = store.settings();
    s.beginGroup(*group);
    const bool hasSubkeys = !s.childGroups().isEmpty();
    s.endGroup();
    if (hasSubkeys)
        return false;
    s.remove(*group);
    return store.commit();
}
