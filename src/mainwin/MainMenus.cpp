#include "MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

QMenu* MainMenus::addMenu(QMenuBar* bar, const QString& name, const QString& title)
{
    QMenu* m = bar->addMenu(title);
    m->setObjectName(name);
    m_menus.insert(name, m);
    return m;
}

QAction* MainMenus::add(QMenu* m, const QString& name, const QString& text, bool enabled)
{
    QAction* a = m->addAction(text);
    a->setObjectName(name);
    a->setEnabled(enabled);
    m_items.insert(name, a);
    if (enabled)
        m_built.insert(name);
    return a;
}

QAction* MainMenus::submenu(QMenu* m, const QString& name, const QString& text,
                            const QList<std::pair<QString, QString>>& entries)
{
    QMenu* sub = m->addMenu(text);
    sub->setObjectName(name + QStringLiteral("Menu"));
    QAction* a = sub->menuAction();
    a->setObjectName(name);
    a->setEnabled(false);
    m_items.insert(name, a);
    for (const auto& [entry, entryText] : entries)
        add(sub, entry, entryText);
    return a;
}

QAction* MainMenus::separator(QMenu* m, const QString& name)
{
    QAction* a = m->addSeparator();
    if (!name.isEmpty()) {
        a->setObjectName(name);
        m_items.insert(name, a);
    }
    return a;
}

void MainMenus::adopt(QAction* a)
{
    m_items.insert(a->objectName(), a);
    m_built.insert(a->objectName());
}

QAction* MainMenus::item(const QString& name) const
{
    return m_items.value(name);
}

void MainMenus::setEnabled(const QString& name, bool on) const
{
    if (QAction* a = item(name))
        a->setEnabled(on && isBuilt(name));
}

QString MainMenus::tag(const QAction* a)
{
    return a ? a->data().toString() : QString();
}

void MainMenus::setTag(QAction* a, bool on)
{
    if (a)
        a->setData(on ? QStringLiteral("True") : QStringLiteral("False"));
}

QString MainMenus::literalText(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

void MainMenus::build(QMenuBar* bar)
{
    QMenu* file = addMenu(bar, QStringLiteral("mnuFile"), QStringLiteral("&File"));
    add(file, QStringLiteral("mnuNew"), QStringLiteral("&New"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    add(file, QStringLiteral("mnuOpen"), QStringLiteral("&Open..."))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    add(file, QStringLiteral("mnuOpenPath"), QStringLiteral("Open &Folder..."));
    // Hidden for good; its Ctrl+L stays.
    add(file, QStringLiteral("mnuOpenWebLocation"), QStringLiteral("Open Web &Location..."))
        ->setVisible(false);
    separator(file);
    add(file, QStringLiteral("mnuSave"), QStringLiteral("&Save"));
    add(file, QStringLiteral("mnuSaveAs"), QStringLiteral("Save &As..."));
    add(file, QStringLiteral("mnuAutoSave"), QStringLiteral("Auto Save Changes"), true)->setCheckable(true);
    separator(file);
    add(file, QStringLiteral("mnuExportSVG"), QStringLiteral("&Export SVG for WebBrowser..."));
    add(file, QStringLiteral("mnuWebViewSVG"), QStringLiteral("View E&xported SVG..."));
    add(file, QStringLiteral("mnuWebPreviewSVG"), QStringLiteral("Previe&w SVG..."));
    add(file, QStringLiteral("mnuAutoExportSVG"), QStringLiteral("Auto Expor&t SVG for WebBrowser"), true)
        ->setCheckable(true);
    separator(file);
    add(file, QStringLiteral("mnuPageSetup"), QStringLiteral("Page Set&up..."));
    add(file, QStringLiteral("mnuPrintPreview"), QStringLiteral("Print Pre&view..."));
    add(file, QStringLiteral("mnuPrint"), QStringLiteral("&Print..."));
    // The recent files show once the first address is added.
    separator(file, QStringLiteral("mnuSeparatorMRU"))->setVisible(false);
    submenu(file, QStringLiteral("mnuRecentFiles"), QStringLiteral("Recent Files"), {})->setVisible(false);
    separator(file);
    add(file, QStringLiteral("mnuPageProperties"), QStringLiteral("Page Propert&ies..."));
    separator(file);
    add(file, QStringLiteral("mnuExit"), QStringLiteral("E&xit"), true);

    QMenu* edit = addMenu(bar, QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    QAction* undo = add(edit, QStringLiteral("mnuUndo"), QStringLiteral("Can't Undo"));
    setTag(undo, false);
    separator(edit, QStringLiteral("mnuEditSepa1"));
    add(edit, QStringLiteral("mnuCut"), QStringLiteral("Cu&t"));
    add(edit, QStringLiteral("mnuCopy"), QStringLiteral("&Copy"));
    add(edit, QStringLiteral("mnuPaste"), QStringLiteral("&Paste"));
    add(edit, QStringLiteral("mnuDelete"), QStringLiteral("&Delete"));
    separator(edit, QStringLiteral("mnuSelectAllSeparator"));
    add(edit, QStringLiteral("mnuSelectAll"), QStringLiteral("Select &All"), true);
    add(edit, QStringLiteral("mnuSelectLines"), QStringLiteral("Select lines"));
    separator(edit);
    add(edit, QStringLiteral("mnuFind"), QStringLiteral("&Find..."));
    add(edit, QStringLiteral("mnuFindNext"), QStringLiteral("Find &Next"));

    QMenu* view = addMenu(bar, QStringLiteral("mnuView"), QStringLiteral("&View"));
    add(view, QStringLiteral("mnuToolbar"), QStringLiteral("&Toolbar"), true)->setCheckable(true);
    add(view, QStringLiteral("mnuToolbox"), QStringLiteral("Tool&box"), true)->setCheckable(true);
    QAction* status = add(view, QStringLiteral("mnuStatusBar"), QStringLiteral("Status Bar"), true);
    status->setCheckable(true);
    status->setVisible(false);
    separator(view, QStringLiteral("mnuViewSepa1"));
    add(view, QStringLiteral("mnuBrowserMode"), QStringLiteral("&Browser Mode"), true)->setCheckable(true);
    QAction* always =
        add(view, QStringLiteral("mnuAlwaysBrowserMode"), QStringLiteral("&Always Browser Mode"));
    always->setCheckable(true);
    always->setShortcut(QKeySequence(Qt::Key_F9));
    separator(view, QStringLiteral("mnuAlwaysBrowserModeSeparator"));
    submenu(view, QStringLiteral("mnuOpacity"), QStringLiteral("&Opacity"),
            {{QStringLiteral("mnuOpacityChoice0"), QStringLiteral("20%")},
             {QStringLiteral("mnuOpacityChoice1"), QStringLiteral("40%")},
             {QStringLiteral("mnuOpacityChoice2"), QStringLiteral("60%")},
             {QStringLiteral("mnuOpacityChoice3"), QStringLiteral("80%")},
             {QStringLiteral("mnuOpacityChoice4"), QStringLiteral("Opaque")}});
    for (int i = 0; i < 5; ++i)
        item(QStringLiteral("mnuOpacityChoice%1").arg(i))->setCheckable(true);
    item(QStringLiteral("mnuOpacityChoice4"))->setChecked(true);
    add(view, QStringLiteral("mnuStop"), QStringLiteral("Sto&p"));
    add(view, QStringLiteral("mnuRefresh"), QStringLiteral("&Refresh"))
        ->setShortcut(QKeySequence(Qt::Key_F5));
    QAction* goTo =
        submenu(view, QStringLiteral("mnuGoTo"), QStringLiteral("G&o to"),
                {{QStringLiteral("mnuBack"), QStringLiteral("&Back             Alt+Left Arrow")},
                 {QStringLiteral("mnuForward"), QStringLiteral("&Forward         Alt+Right Arrow")}});
    separator(goTo->menu());
    add(goTo->menu(), QStringLiteral("mnuHomePage"), QStringLiteral("&Home Page"));
    separator(view);
    add(view, QStringLiteral("mnuViewSource"), QStringLiteral("View zenLattice XML Source..."));

    QMenu* fav = addMenu(bar, QStringLiteral("mnuFavorites"), QStringLiteral("F&avorites"));
    add(fav, QStringLiteral("mnuAddToFavorites"), QStringLiteral("&Add to Favorites..."));
    add(fav, QStringLiteral("mnuOrganizeFavorites"), QStringLiteral("&Organize Favorites..."));
    separator(fav, QStringLiteral("mnuSeparatorFavorites"));

    QMenu* format = addMenu(bar, QStringLiteral("mnuFormat"), QStringLiteral("F&ormat"));
    QAction* props = add(format, QStringLiteral("mnuProperties"), QStringLiteral("&Properties..."));
    setTag(props, false);
    separator(format, QStringLiteral("mnuFormatSepa1"));
    QAction* order = submenu(format, QStringLiteral("mnuOrder"), QStringLiteral("&Order"),
                             {{QStringLiteral("mnuBringToFront"), QStringLiteral("Bring to &Front")},
                              {QStringLiteral("mnuSendToBack"), QStringLiteral("Send to &Back")}});
    setTag(order, false);
    QAction* arrange = add(format, QStringLiteral("mnuArrange"), QStringLiteral("A&rrange"));
    setTag(arrange, false);
    QAction* align = submenu(format, QStringLiteral("mnuAlignMain"), QStringLiteral("&Align"),
                             {{QStringLiteral("mnuAlignTops"), QStringLiteral("&Tops")},
                              {QStringLiteral("mnuAlignRights"), QStringLiteral("&Rights")},
                              {QStringLiteral("mnuAlignBottoms"), QStringLiteral("&Bottoms")},
                              {QStringLiteral("mnuAlignLefts"), QStringLiteral("&Lefts")},
                              {QStringLiteral("mnuAlignMiddles"), QStringLiteral("&Middles")},
                              {QStringLiteral("mnuAlignCenters"), QStringLiteral("&Centers")}});
    setTag(align, false);
    submenu(format, QStringLiteral("mnuMakeSameSizeMain"), QStringLiteral("&Make Same Size"),
            {{QStringLiteral("mnuSameWidth"), QStringLiteral("&Width")},
             {QStringLiteral("mnuSameHeight"), QStringLiteral("&Height")},
             {QStringLiteral("mnuSameBoth"), QStringLiteral("&Both")}});
    submenu(format, QStringLiteral("mnuMakeSame"), QStringLiteral("M&ake Same"),
            {{QStringLiteral("mnuSameFont"), QStringLiteral("&Font")},
             {QStringLiteral("mnuSameColors"), QStringLiteral("&Colors")},
             {QStringLiteral("mnuSameBorder"), QStringLiteral("&Border")},
             {QStringLiteral("mnuSameAll"), QStringLiteral("&All")}});
    add(format, QStringLiteral("mnuDrawLines"), QStringLiteral("Draw &lines"));
    separator(format);
    add(format, QStringLiteral("mnuObjectDefaultStyle"), QStringLiteral("Object &Default Style..."));
    add(format, QStringLiteral("mnuLinkDefaultStyle"), QStringLiteral("&Link Default Style..."));
    add(format, QStringLiteral("mnuLineDefaultStyle"), QStringLiteral("Li&ne Default Style..."));

    QMenu* tools = addMenu(bar, QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
    add(tools, QStringLiteral("mnuMyComputer"), QStringLiteral("&This PC"));
    add(tools, QStringLiteral("mnuInternetExplorer"), QStringLiteral("Web Browser"));
    separator(tools, QStringLiteral("mnToolsSepa1"));
    add(tools, QStringLiteral("mnuOptions"), QStringLiteral("&Options..."));

    QMenu* help = addMenu(bar, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    submenu(
        help, QStringLiteral("mnuVideoTutorials"), QStringLiteral("Video tutorials"),
        {{QStringLiteral("mnuIntroductionTozenLattice"),
          QStringLiteral("Introduction to zenLattice desktop...")},
         {QStringLiteral("mnuLinkTutorial"), QStringLiteral("How to create links to websites and files...")},
         {QStringLiteral("mnuDrawTutorial"), QStringLiteral("How to draw diagrams...")},
         {QStringLiteral("mnuSVGExportTutorial"), QStringLiteral("How to export SVG for browsers...")}});
    separator(help, QStringLiteral("mnuAboutSeparator1"));
    add(help, QStringLiteral("mnuWebSite"), QStringLiteral("zenLattice Web Site..."));
    add(help, QStringLiteral("mnuCheckForUpdates"), QStringLiteral("Check For Updates"));
    // No help file exists: the item is never shown.
    add(help, QStringLiteral("mnuHelpTopics"), QStringLiteral("Help..."))->setVisible(false);
    separator(help, QStringLiteral("mnuHelpTopicsSeparator"));
    add(help, QStringLiteral("mnuAbout"), QStringLiteral("&About..."));
}
