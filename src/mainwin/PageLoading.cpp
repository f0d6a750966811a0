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
    m_p.menus.item(QStringLiteral("mnuMyComputer"))->setShortcut(Qt::Key_F12);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"mnuNew", [this] { m_loader.mnuNewDocument_Click(); }},
        {"mnuHomePage", [this] { m_startup.mnuHomePage_Click(); }},
        {"mnuMyComputer", [this] { m_links.mnuMyComputer_Click(); }},
    };
    for (const auto& [name, run] : commands) {
        QAction* a = m_p.menus.item(QString::fromLatin1(name));
        m_p.menus.markBuilt(a->objectName());
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &m_loader, run);
    }
}
