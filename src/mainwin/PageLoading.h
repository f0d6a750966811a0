#pragma once

#include "FolderMaps.h"
#include "LinkFollower.h"
#include "PageLoader.h"
#include "StartupLoads.h"
#include "StatusLamp.h"

class frmMainWin;

// The loading half of the window in one place: the lamp, folder maps, the loader, link following
// and the start-up loads, wired to the window's menus and page.
class PageLoading
{
public:
    explicit PageLoading(frmMainWin& w);
    void wire();

    StatusLamp& lamp() { return m_lamp; }
    FolderMaps& maps() { return m_maps; }
    PageLoader& loader() { return m_loader; }
    LinkFollower& links() { return m_links; }
    StartupLoads& startup() { return m_startup; }

private:
    frmMainWin& m_w;
    StatusLamp m_lamp;
    FolderMaps m_maps{m_w, m_lamp};
    PageLoader m_loader{m_w, m_lamp, m_maps};
    LinkFollower m_links{m_w, m_loader, m_maps};
    StartupLoads m_startup{m_w, m_loader};
};
