#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// A small registry of keys and typed values, kept as an INI file in the settings folder. Key
// paths are separated by "\" and, like value names, compared without regard to letter case; the
// empty value name is a key's default value.
class Registry
{
public:
    enum class RootKey { ClassesRoot, CurrentUser, LocalMachine };
    enum class Type { Text = 1, Number = 4 };

    struct Key
    {
        RootKey root = RootKey::CurrentUser;
        QString path;
    };

    struct Value
    {
        Type type = Type::Text;
        QString text;
        qint32 number = 0;
        // Numbers read as their decimal text.
        QString toText() const { return type == Type::Text ? text : QString::number(number); }
    };

    // The store in the program's settings folder.
    Registry();
    explicit Registry(const QString& iniPath);
    QString fileName() const { return m_path; }

    // Creates the key and those above it; false for a malformed path (an empty part) or when
    // the store cannot be written.
    bool createKey(const Key& key);
    bool keyExists(const Key& key) const;
    std::optional<Value> value(const Key& key, const QString& name) const;
    // Creates the key when needed.
    bool setValue(const Key& key, const QString& name, const Value& value);
    bool deleteValue(const Key& key, const QString& name);
    // A key that has keys below it is not deleted.
    bool deleteKey(const Key& key);

private:
    std::optional<QString> groupOf(const Key& key) const;
    QString m_path;
};
