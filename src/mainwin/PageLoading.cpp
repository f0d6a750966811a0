#include "PageLoading.h"

#include "MapPageDocuments.h"
#include "PageMediator.h"
#include "frmMainWin.h"

#include <QAction>
#include <QLabel>

PageLoading::PageLoading(frmMainWin& w) : m_w(w) {}

void PageLoading::wire()
{
    m_lamp.setLamp(m_w.picAnim());
    m_links.wireQuickLinks(m_w.picToolBox());
    m_w.item(QStringLiteral("mnuMyComputer"))->setShortcut(Qt::Key_F12);
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"mnuNew", [this] { m_loader.mnuNewDocument_Click(); }},
        {"mnuHomePage", [this] { m_startup.mnuHomePage_Click(); }},
        {"mnuMyComputer", [this] { m_links.mnuMyComputer_Click(); }},
    };
    for (const auto& [name, run] : commands) {
        QAction* a = m_w.item(QString::fromLatin1(name));
        m_w.menus().markBuilt(a->objectName());
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &m_loader, run);
    }
}
