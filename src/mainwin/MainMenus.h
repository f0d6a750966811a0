#pragma once

#include <QList>
#include <QString>
#include <array>

class QAction;
class QMenu;
class QMenuBar;

// The menu bar of the main window. Every item is a QAction named as the window's code names it
// (mnuSaveAs, mnuUndo, ...); separators that change with browser mode are actions too. The code
// reaches the items through typed members of the same names, so a misspelled item does not
// compile; the object names stay for whoever looks the items up from outside. Items whose command
// is not built yet stay disabled.
class MainMenus
{
public:
    // One member per item; null until build().
    struct Items
    {
        // File
        QAction* mnuNew = nullptr;
        QAction* mnuOpen = nullptr;
        QAction* mnuOpenPath = nullptr;
        QAction* mnuOpenWebLocation = nullptr;
        QAction* mnuSave = nullptr;
        QAction* mnuSaveAs = nullptr;
        QAction* mnuAutoSave = nullptr;
        QAction* mnuExportSVG = nullptr;
        QAction* mnuWebViewSVG = nullptr;
        QAction* mnuWebPreviewSVG = nullptr;
        QAction* mnuAutoExportSVG = nullptr;
        QAction* mnuPageSetup = nullptr;
        QAction* mnuPrintPreview = nullptr;
        QAction* mnuPrint = nullptr;
        QAction* mnuSeparatorMRU = nullptr;
        QAction* mnuRecentFiles = nullptr;
        QAction* mnuPageProperties = nullptr;
        QAction* mnuExit = nullptr;
        // Edit
        QAction* mnuUndo = nullptr;
        QAction* mnuEditSepa1 = nullptr;
        QAction* mnuCut = nullptr;
        QAction* mnuCopy = nullptr;
        QAction* mnuPaste = nullptr;
        QAction* mnuDelete = nullptr;
        QAction* mnuSelectAllSeparator = nullptr;
        QAction* mnuSelectAll = nullptr;
        QAction* mnuSelectLines = nullptr;
        QAction* mnuFind = nullptr;
        QAction* mnuFindNext = nullptr;
        // View
        QAction* mnuToolbar = nullptr;
        QAction* mnuToolbox = nullptr;
        QAction* mnuStatusBar = nullptr;
        QAction* mnuViewSepa1 = nullptr;
        QAction* mnuBrowserMode = nullptr;
        QAction* mnuAlwaysBrowserMode = nullptr;
        QAction* mnuAlwaysBrowserModeSeparator = nullptr;
        QAction* mnuOpacity = nullptr;
        // mnuOpacityChoice0 .. mnuOpacityChoice4: 20% to opaque.
        std::array<QAction*, 5> mnuOpacityChoice{};
        QAction* mnuStop = nullptr;
        QAction* mnuRefresh = nullptr;
        QAction* mnuGoTo = nullptr;
        QAction* mnuBack = nullptr;
        QAction* mnuForward = nullptr;
        QAction* mnuHomePage = nullptr;
        QAction* mnuViewSource = nullptr;
        // Favorites
        QAction* mnuAddToFavorites = nullptr;
        QAction* mnuOrganizeFavorites = nullptr;
        QAction* mnuSeparatorFavorites = nullptr;
        // Format
        QAction* mnuProperties = nullptr;
        QAction* mnuFormatSepa1 = nullptr;
        QAction* mnuOrder = nullptr;
        QAction* mnuBringToFront = nullptr;
        QAction* mnuSendToBack = nullptr;
        QAction* mnuArrange = nullptr;
        QAction* mnuAlignMain = nullptr;
        QAction* mnuAlignTops = nullptr;
        QAction* mnuAlignRights = nullptr;
        QAction* mnuAlignBottoms = nullptr;
        QAction* mnuAlignLefts = nullptr;
        QAction* mnuAlignMiddles = nullptr;
        QAction* mnuAlignCenters = nullptr;
        QAction* mnuMakeSameSizeMain = nullptr;
        QAction* mnuSameWidth = nullptr;
        QAction* mnuSameHeight = nullptr;
        QAction* mnuSameBoth = nullptr;
        QAction* mnuMakeSame = nullptr;
        QAction* mnuSameFont = nullptr;
        QAction* mnuSameColors = nullptr;
        QAction* mnuSameBorder = nullptr;
        QAction* mnuSameAll = nullptr;
        QAction* mnuDrawLines = nullptr;
        QAction* mnuObjectDefaultStyle = nullptr;
        QAction* mnuLinkDefaultStyle = nullptr;
        QAction* mnuLineDefaultStyle = nullptr;
        // Tools
        QAction* mnuMyComputer = nullptr;
        QAction* mnuInternetExplorer = nullptr;
        QAction* mnToolsSepa1 = nullptr;
        QAction* mnuOptions = nullptr;
        // Help
        QAction* mnuVideoTutorials = nullptr;
        QAction* mnuIntroductionTozenLattice = nullptr;
        QAction* mnuLinkTutorial = nullptr;
        QAction* mnuDrawTutorial = nullptr;
        QAction* mnuSVGExportTutorial = nullptr;
        QAction* mnuAboutSeparator1 = nullptr;
        QAction* mnuWebSite = nullptr;
        QAction* mnuCheckForUpdates = nullptr;
        QAction* mnuHelpTopics = nullptr;
        QAction* mnuHelpTopicsSeparator = nullptr;
        QAction* mnuAbout = nullptr;
    };
    // An item as a table keeps it, read when the table is used.
    using Item = QAction* Items::*;

    // The menus of the bar, named as their titles' code names.
    struct Menus
    {
        QMenu* mnuFile = nullptr;
        QMenu* mnuEdit = nullptr;
        QMenu* mnuView = nullptr;
        QMenu* mnuFavorites = nullptr;
        QMenu* mnuFormat = nullptr;
        QMenu* mnuTools = nullptr;
        QMenu* mnuHelp = nullptr;
    };

    void build(QMenuBar* bar);

    const Items& items() const { return m_items; }
    QAction* operator[](Item item) const { return m_items.*item; }
    const Menus& menus() const { return m_menus; }
    // Every named item, the adopted ones too.
    const QList<QAction*>& all() const { return m_all; }

    // The logical enabled state of the items that keep one ("True"/"False").
    static QString tag(const QAction* a);
    // Items whose command exists; the others stay disabled whatever the command state says.
    static void markBuilt(QAction* a);
    static bool isBuilt(const QAction* a);
    // An item another part of the window adds with its command (the recent files): built, and
    // switched with the others while the window is busy.
    void adopt(QAction* a);
    const QList<QAction*>& adopted() const { return m_adopted; }
    // Enables a built item; an item not built stays disabled.
    static void setEnabled(QAction* a, bool on);
    void setEnabled(Item item, bool on) const { setEnabled(m_items.*item, on); }
    static void setTag(QAction* a, bool on);
    // An address or name as an item's text: its own "&" is shown, not taken as an accelerator.
    static QString literalText(const QString& text);

private:
    // Each adds its item under the name and keeps it in the member slot.
    QMenu* addMenu(QMenuBar* bar, QMenu*& slot, const QString& name, const QString& title);
    QAction* add(QMenu* m, QAction*& slot, const QString& name, const QString& text, bool enabled = false);
    static QAction* separator(QMenu* m);
    QAction* separator(QMenu* m, QAction*& slot, const QString& name);
    // A submenu whose own item carries the name, enabled state and tag; its entries go into menu().
    QAction* submenu(QMenu* m, QAction*& slot, const QString& name, const QString& text);

    Items m_items;
    Menus m_menus;
    QList<QAction*> m_all;
    QList<QAction*> m_adopted;
};
