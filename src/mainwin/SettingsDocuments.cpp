#include "SettingsDocuments.h"

#include "StandInPageReader.h"
#include "frmMainWin.h"

#include "platform/CSimpleXML.h"
#include "platform/ZlError.h"
#include "selection/Select.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

namespace {
const QString kOptions = QStringLiteral("GeneralOptions");
const QString kFavorites = QStringLiteral("Favorites");
const QString kRecent = QStringLiteral("MostRecentlyUsed");

QString fileOf(const QString& document)
{
    try {
        return CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(document, 1);
    } catch (const ZlError&) {
        return {}; // no user name: nothing is read or written
    }
}

QString boolText(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

bool readBool(CSimpleXML& x, const QString& name, bool fallback)
{
    const QString v = x.GetFirstHeaderSubElement(name);
    if (v.isEmpty())
        return fallback;
    return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

int readInt(CSimpleXML& x, const QString& name, int fallback)
{
    bool ok = false;
    const int v = x.GetFirstHeaderSubElement(name).toInt(&ok);
    return ok ? v : fallback;
}

void save(CSimpleXML& x, const QString& file)
{
    if (file.isEmpty())
        return;
    try {
        x.Save(file);
    } catch (const ZlError&) {
        // Settings that cannot be written are not worth stopping the shutdown for.
    }
}
} // namespace

void SettingsDocuments::LoadRecentFiles(frmMainWin& w)
{
    m_recent.clear();
    const QString file = fileOf(kRecent);
    if (file.isEmpty())
        return;
    CSimpleXML x;
    x.ReadDoc(file);
    x.ActivateHeaderElement(QStringLiteral("MRU"));
    for (QString a = x.GetFirstHeaderSubElement(QStringLiteral("Address"));
         !a.isEmpty() && m_recent.size() < 10; a = x.GetNextHeaderSubElement(QStringLiteral("Address")))
        m_recent << a;
    w.state().iMruCount = int(m_recent.size()) - 1;
}

void SettingsDocuments::SaveRecentFiles(frmMainWin&)
{
    CSimpleXML x;
    x.CreateDocAndHeaderElement(kRecent, QStringLiteral("MRU"));
    for (const QString& a : m_recent)
        x.CreateHeaderSubElement(QStringLiteral("Address"), a);
    save(x, fileOf(kRecent));
}

void SettingsDocuments::XMLReadGeneralOptions(frmMainWin& w, bool bRestoreWindow, bool)
{
    // Without a stored placement the window fills the screen, also where no window manager
    // maximises it.
    if (bRestoreWindow) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            w.setGeometry(screen->availableGeometry());
    }
    const QString file = fileOf(kOptions);
    if (file.isEmpty())
        return;
    CSimpleXML x;
    x.ReadDoc(file);
    x.ActivateHeaderElement(QStringLiteral("Options"));
    MainWinOptions& o = w.state().options;
    o.HomePage = x.GetFirstHeaderSubElement(QStringLiteral("HomePage"));
    o.ShowPrintableArea = readBool(x, QStringLiteral("ShowPrintableArea"), o.ShowPrintableArea);
    o.GenerateGuids = readBool(x, QStringLiteral("GenerateGuids"), o.GenerateGuids);
    o.EnableCustomXML = readBool(x, QStringLiteral("EnableCustomXML"), o.EnableCustomXML);
    o.ToolbarVisible = readBool(x, QStringLiteral("Toolbar"), o.ToolbarVisible);
    o.ToolboxVisible = readBool(x, QStringLiteral("Toolbox"), o.ToolboxVisible);
    o.StatusBarVisible = readBool(x, QStringLiteral("StatusBar"), o.StatusBarVisible);
    w.item(QStringLiteral("mnuAutoSave"))->setChecked(readBool(x, QStringLiteral("AutoSaveChanges"), false));
    w.item(QStringLiteral("mnuAutoExportSVG"))
        ->setChecked(readBool(x, QStringLiteral("AutoExportSVG"), false));
    w.item(QStringLiteral("mnuToolbar"))->setChecked(o.ToolbarVisible);
    w.item(QStringLiteral("mnuToolbox"))->setChecked(o.ToolboxVisible);
    w.item(QStringLiteral("mnuStatusBar"))->setChecked(o.StatusBarVisible);
    Select* sel = w.SelectStorage();
    sel->setGridX(std::clamp(readInt(x, QStringLiteral("GridX"), sel->GridX()), 15, 1500));
    sel->setGridY(std::clamp(readInt(x, QStringLiteral("GridY"), sel->GridY()), 15, 1500));
    sel->setUseGrid(readBool(x, QStringLiteral("UseGrid"), sel->UseGrid()));
    if (bRestoreWindow) {
        const int width = readInt(x, QStringLiteral("WindowWidth"), 0);
        const int height = readInt(x, QStringLiteral("WindowHeight"), 0);
        const bool stored = width >= 200 && height >= 150 && width <= 20000 && height <= 20000;
        if (stored)
            w.resize(width, height);
        if (stored && readBool(x, QStringLiteral("WindowMaximized"), false))
            w.setWindowState(w.windowState() | Qt::WindowMaximized);
        w.Layout();
    }
}

void SettingsDocuments::XMLSaveGeneralOptions(frmMainWin& w)
{
    const MainWinOptions& o = w.state().options;
    CSimpleXML x;
    x.CreateDocAndHeaderElement(kOptions, QStringLiteral("Options"));
    x.CreateHeaderSubElement(QStringLiteral("HomePage"), o.HomePage);
    x.CreateHeaderSubElement(QStringLiteral("ShowPrintableArea"), boolText(o.ShowPrintableArea));
    x.CreateHeaderSubElement(QStringLiteral("GenerateGuids"), boolText(o.GenerateGuids));
    x.CreateHeaderSubElement(QStringLiteral("EnableCustomXML"), boolText(o.EnableCustomXML));
    x.CreateHeaderSubElement(QStringLiteral("AutoSaveChanges"),
                             boolText(w.item(QStringLiteral("mnuAutoSave"))->isChecked()));
    x.CreateHeaderSubElement(QStringLiteral("AutoExportSVG"),
                             boolText(w.item(QStringLiteral("mnuAutoExportSVG"))->isChecked()));
    x.CreateHeaderSubElement(QStringLiteral("Toolbar"), boolText(o.ToolbarVisible));
    x.CreateHeaderSubElement(QStringLiteral("Toolbox"), boolText(o.ToolboxVisible));
    x.CreateHeaderSubElement(QStringLiteral("StatusBar"), boolText(o.StatusBarVisible));
    x.CreateHeaderSubElement(QStringLiteral("GridX"), QString::number(w.SelectStorage()->GridX()));
    x.CreateHeaderSubElement(QStringLiteral("GridY"), QString::number(w.SelectStorage()->GridY()));
    x.CreateHeaderSubElement(QStringLiteral("UseGrid"), boolText(w.SelectStorage()->UseGrid()));
    const QRect normal = w.normalGeometry();
    x.CreateHeaderSubElement(QStringLiteral("WindowWidth"), QString::number(normal.width()));
    x.CreateHeaderSubElement(QStringLiteral("WindowHeight"), QString::number(normal.height()));
    x.CreateHeaderSubElement(QStringLiteral("WindowMaximized"), boolText(w.isMaximized()));
    save(x, fileOf(kOptions));
}

void SettingsDocuments::XMLReadFavorites(frmMainWin&)
{
    m_favoriteNames.clear();
    m_favoriteAddresses.clear();
    const QString file = fileOf(kFavorites);
    if (file.isEmpty())
        return;
    CSimpleXML x;
    x.ReadDoc(file);
    x.ActivateHeaderElement(QStringLiteral("Favorites"));
    for (QString n = x.GetFirstHeaderSubElement(QStringLiteral("Name")); !n.isEmpty();
         n = x.GetNextHeaderSubElement(QStringLiteral("Name")))
        m_favoriteNames << n;
    for (QString a = x.GetFirstHeaderSubElement(QStringLiteral("Address")); !a.isEmpty();
         a = x.GetNextHeaderSubElement(QStringLiteral("Address")))
        m_favoriteAddresses << a;
}

void SettingsDocuments::XMLSaveFavorites(frmMainWin&)
{
    CSimpleXML x;
    x.CreateDocAndHeaderElement(kFavorites, QStringLiteral("Favorites"));
    for (int i = 0; i < m_favoriteNames.size(); ++i) {
        x.CreateHeaderSubElement(QStringLiteral("Name"), m_favoriteNames[i]);
        x.CreateHeaderSubElement(QStringLiteral("Address"), m_favoriteAddresses.value(i));
    }
    save(x, fileOf(kFavorites));
}

void SettingsDocuments::AddFavoriteMenuItem(frmMainWin& w, const QString& sName, const QString& sAddress)
{
    m_favoriteNames << sName;
    m_favoriteAddresses << sAddress;
    if (QMenu* m = w.menus().menu(QStringLiteral("mnuFavorites")))
        m->addAction(sName)->setEnabled(false);
}

void SettingsDocuments::timerLoad(frmMainWin& w, const QString& sAddress)
{
    StandInPageReader::load(w, sAddress);
}
