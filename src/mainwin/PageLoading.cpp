/*
 * Connects the loading objects to the window's lamp, link toolbox and three menu commands, which
 * it also marks as built and enables.
 */
#include "PageLoading.h"

#include "MainMenus.h"
#include "PageMediator.h"

#include <QAction>
#include <QLabel>

PageLoading::PageLoading(const Parts& parts) : m_p(parts) {}

void PageLoading::wire()
{
    m_lamp.setLamp(&m_p.picAnim);
    m_links.wireQuickLinks(&m_p.picToolBox);
    const MainMenus::Items& it = m_p.menus.items();
    it.mnuMyComputer->setShortcut(Qt::Key_F12);
    const std::pair<QAction*, std::function<void()>> commands[] = {
        {it.mnuNew, [this] { m_loader.mnuNewDocument_Click(); }},
        {it.mnuHomePage, [this] { m_startup.mnuHomePage_Click(); }},
        {it.mnuMyComputer, [this] { m_links.mnuMyComputer_Click(); }},
    };
    for (const auto& [a, run] : commands) {
        MainMenus::markBuilt(a);
        a->setEnabled(true);
        // The loader is the connection's context object, so destroying it disconnects the command.
        QObject::connect(a, &QAction::triggered, &m_loader, run);
    }
}
