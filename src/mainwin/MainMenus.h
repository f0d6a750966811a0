#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QObject;

// The menu bar of the main window. Every item is a QAction named as the window's code names it
// (mnuSaveAs, mnuUndo, ...); separators that change with browser mode are actions too. Items whose
// command is not built yet stay disabled.
class MainMenus
{
public:
    void build(QMenuBar* bar);

    QAction* item(const QString& name) const;
    QMenu* menu(const QString& name) const { return m_menus.value(name); }
    const QHash<QString, QAction*>& items() const { return m_items; }

    // The logical enabled state of the items that keep one ("True"/"False").
    static QString tag(const QAction* a);
    // Items whose command exists; the others stay disabled whatever the command state says.
    void markBuilt(const QString& name) { m_built.insert(name); }
    bool isBuilt(const QString& name) const { return m_built.contains(name); }
    // An item another part of the window adds with its command (the recent files), known by its
    // object name from then on.
    void adopt(QAction* a);
    // Enables a built item; an item not built stays disabled.
    void setEnabled(const QString& name, bool on) const;
    static void setTag(QAction* a, bool on);
    // An address or name as an item's text: its own "&" is shown, not taken as an accelerator.
    static QString literalText(const QString& text);

private:
    QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& title);
    QAction* add(QMenu* m, const QString& name, const QString& text, bool enabled = false);
    QAction* separator(QMenu* m, const QString& name = {});
    // A submenu whose own item carries the name, enabled state and tag.
    QAction* submenu(QMenu* m, const QString& name, const QString& text,
                     const QList<std::pair<QString, QString>>& entries);

    QHash<QString, QAction*> m_items;
    QHash<QString, QMenu*> m_menus;
    QSet<QString> m_built;
};
