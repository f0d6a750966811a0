#include "BusySwitch.h"

#include "MainMenus.h"
#include "MainWinState.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void BusySwitch::EnableUserInterface(bool bEnable)
{
    m_state.bUserInterfaceEnabled = bEnable;
    if (m_plane)
        m_plane->setEnabled(bEnable);
    for (QWidget* w : m_bars)
        if (w)
            w->setEnabled(bEnable);
    const auto tagOf = [this](const char* name) {
        return MainMenus::tag(m_menus.item(QString::fromLatin1(name))) == QLatin1String("True");
    };
    if (bEnable) {
        m_menus.setEnabled(QStringLiteral("mnuUndo"), tagOf("mnuUndo"));
        for (const char* n : {"mnuProperties", "mnuOrder", "mnuArrange", "mnuAlignMain"})
            m_menus.setEnabled(QString::fromLatin1(n), tagOf(n));
        m_menus.setEnabled(QStringLiteral("mnuDelete"), tagOf("mnuProperties"));
        m_menus.setEnabled(QStringLiteral("mnuMakeSame"), tagOf("mnuAlignMain"));
        m_menus.setEnabled(QStringLiteral("mnuMakeSameSizeMain"), tagOf("mnuAlignMain"));
        if (updatePasteMenu)
            updatePasteMenu();
    } else {
        for (const char* n : {"mnuCopy", "mnuCut", "mnuPaste"})
            m_menus.setEnabled(QString::fromLatin1(n), false);
        for (const char* n : {"mnuOrder", "mnuArrange", "mnuAlignMain"}) {
            QAction* a = m_menus.item(QString::fromLatin1(n));
            a->setEnabled(false);
            MainMenus::setTag(a, false);
        }
        for (const char* n : {"mnuUndo", "mnuProperties", "mnuDelete", "mnuMakeSame", "mnuMakeSameSizeMain"})
            m_menus.item(QString::fromLatin1(n))->setEnabled(false);
    }
}
