/*
 * Builds the main window's menu bar once and keeps a pointer to each named item, so that other
 * code can switch items without searching for them. build() walks the menus from left to right,
 * and the helpers create each action, store it in its slot, set its object name and list it in
 * m_all. An item can be enabled only when two things agree: the command state asks for it, and the
 * item carries the built mark, which is a dynamic property on the action. A third value, the tag,
 * is text in the action's data and is independent of both.
 */
#include "MainMenus.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

namespace {
// Whether an item's command exists, kept on the item itself so that it goes with it.
const char* const kBuilt = "zlCommandBuilt";
} // namespace

// Each item's object name is its member's name, spelled once.
#define NAMED(member) m_items.member, QStringLiteral(#member)
// Expands to two arguments, the slot to fill and its name as text, so a call such as addMenu(bar,
// MENU(mnuFile), title) passes four. Renaming a member therefore also changes the object name that
// lookups from outside use.
#define MENU(member) m_menus.member, QStringLiteral(#member)

// The bar owns the menu; the slot only points to it. Menus do not go into m_all, which holds
// actions.
QMenu* MainMenus::addMenu(QMenuBar* bar, QMenu*& slot, const QString& name, const QString& title)
{
    QMenu* m = bar->addMenu(title);
    m->setObjectName(name);
    slot = m;
    return m;
}

// The enabled argument sets both the first state and the built mark. With the default false the
// item starts grey, and setEnabled() cannot turn it on until markBuilt() has been called for it.
QAction* MainMenus::add(QMenu* m, QAction*& slot, const QString& name, const QString& text, bool enabled)
{
    QAction* a = m->addAction(text);
    a->setObjectName(name);
    a->setEnabled(enabled);
    slot = a;
    m_all << a;
    if (enabled)
        markBuilt(a);
    return a;
}

// Returns the item that opens the submenu, not the submenu itself; callers reach that through
// menu(). The item starts disabled and unmarked, so the entries below it cannot be opened until it
// is marked built and enabled.
QAction* MainMenus::submenu(QMenu* m, QAction*& slot, const QString& name, const QString& text)
{
    QMenu* sub = m->addMenu(text);
    // The menu and its item need different names: mnuOrder is the action, mnuOrderMenu the menu it
    // opens.
    sub->setObjectName(name + QStringLiteral("Menu"));
    QAction* a = sub->menuAction();
    a->setObjectName(name);
    a->setEnabled(false);
    slot = a;
    m_all << a;
    return a;
}

// For separators that never change: without a name, a slot or a place in m_all, they cannot be
// addressed later.
QAction* MainMenus::separator(QMenu* m)
{
    return m->addSeparator();
}

// Listed in m_all but not marked built, so code that walks all() meets separators too. The slot
// lets other code show or hide it.
QAction* MainMenus::separator(QMenu* m, QAction*& slot, const QString& name)
{
    QAction* a = m->addSeparator();
    a->setObjectName(name);
    slot = a;
    m_all << a;
    return a;
}

// Takes no ownership and does not check for null or repeats: pass an existing action once, and
// keep it alive as long as the lists are used.
void MainMenus::adopt(QAction* a)
{
    m_all << a;
    m_adopted << a;
    markBuilt(a);
}

void MainMenus::markBuilt(QAction* a)
{
    if (a)
        a->setProperty(kBuilt, true);
}

bool MainMenus::isBuilt(const QAction* a)
{
    return a && a->property(kBuilt).toBool();
}

// Switching off always works; switching on needs the built mark. A null action, such as a slot
// before build(), is ignored.
void MainMenus::setEnabled(QAction* a, bool on)
{
    if (a)
        a->setEnabled(on && isBuilt(a));
}

// Has three results: "True", "False", or an empty string for a null action or one that was never
// tagged.
QString MainMenus::tag(const QAction* a)
{
    return a ? a->data().toString() : QString();
}

// Written as text with a capital letter because tag() hands the string back as it is; a bool in
// the data would read back as "true". The enabled state is not touched, and the action's data is
// taken up by this use.
void MainMenus::setTag(QAction* a, bool on)
{
    if (a)
        a->setData(on ? QStringLiteral("True") : QStringLiteral("False"));
}

// Works on a copy, since replace() changes the string in place: "R&D" becomes "R&&D", which the
// menu shows as "R&D".
QString MainMenus::literalText(const QString& text)
{
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Meant to run once per object: another run would add a second set of menus, point the slots at
// the new items and leave the earlier ones in m_all.
void MainMenus::build(QMenuBar* bar)
{
    QMenu* file = addMenu(bar, MENU(mnuFile), QStringLiteral("&File"));
    add(file, NAMED(mnuNew), QStringLiteral("&New"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    add(file, NAMED(mnuOpen), QStringLiteral("&Open..."))
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    add(file, NAMED(mnuOpenPath), QStringLiteral("Open &Folder..."));
    // Hidden for good; its Ctrl+L stays.
    add(file, NAMED(mnuOpenWebLocation), QStringLiteral("Open Web &Location..."))->setVisible(false);
    separator(file);
    add(file, NAMED(mnuSave), QStringLiteral("&Save"));
    add(file, NAMED(mnuSaveAs), QStringLiteral("Save &As..."));
    add(file, NAMED(mnuAutoSave), QStringLiteral("Auto Save Changes"), true)->setCheckable(true);
    separator(file);
    add(file, NAMED(mnuExportSVG), QStringLiteral("&Export SVG for WebBrowser..."));
    add(file, NAMED(mnuWebViewSVG), QStringLiteral("View E&xported SVG..."));
    add(file, NAMED(mnuWebPreviewSVG), QStringLiteral("Previe&w SVG..."));
    add(file, NAMED(mnuAutoExportSVG), QStringLiteral("Auto Expor&t SVG for WebBrowser"), true)
        ->setCheckable(true);
    separator(file);
    add(file, NAMED(mnuPageSetup), QStringLiteral("Page Set&up..."));
    add(file, NAMED(mnuPrintPreview), QStringLiteral("Print Pre&view..."));
    add(file, NAMED(mnuPrint), QStringLiteral("&Print..."));
    // The recent files show once the first address is added.
    separator(file, NAMED(mnuSeparatorMRU))->setVisible(false);
    // Starts without entries; those added later are registered through adopt().
    submenu(file, NAMED(mnuRecentFiles), QStringLiteral("Recent Files"))->setVisible(false);
    separator(file);
    add(file, NAMED(mnuPageProperties), QStringLiteral("Page Propert&ies..."));
    separator(file);
    add(file, NAMED(mnuExit), QStringLiteral("E&xit"), true);

    QMenu* edit = addMenu(bar, MENU(mnuEdit), QStringLiteral("&Edit"));
    QAction* undo = add(edit, NAMED(mnuUndo), QStringLiteral("Can't Undo"));
    // The tag starts in step with the disabled state, but from here on the two change separately.
    setTag(undo, false);
    separator(edit, NAMED(mnuEditSepa1));
    add(edit, NAMED(mnuCut), QStringLiteral("Cu&t"));
    add(edit, NAMED(mnuCopy), QStringLiteral("&Copy"));
    add(edit, NAMED(mnuPaste), QStringLiteral("&Paste"));
    add(edit, NAMED(mnuDelete), QStringLiteral("&Delete"));
    separator(edit, NAMED(mnuSelectAllSeparator));
    add(edit, NAMED(mnuSelectAll), QStringLiteral("Select &All"), true);
    add(edit, NAMED(mnuSelectLines), QStringLiteral("Select lines"));
    separator(edit);
    add(edit, NAMED(mnuFind), QStringLiteral("&Find..."));
    add(edit, NAMED(mnuFindNext), QStringLiteral("Find &Next"));

    QMenu* view = addMenu(bar, MENU(mnuView), QStringLiteral("&View"));
    add(view, NAMED(mnuToolbar), QStringLiteral("&Toolbar"), true)->setCheckable(true);
    add(view, NAMED(mnuToolbox), QStringLiteral("Tool&box"), true)->setCheckable(true);
    QAction* status = add(view, NAMED(mnuStatusBar), QStringLiteral("Status Bar"), true);
    status->setCheckable(true);
    status->setVisible(false);
    separator(view, NAMED(mnuViewSepa1));
    add(view, NAMED(mnuBrowserMode), QStringLiteral("&Browser Mode"), true)->setCheckable(true);
    // F9 does nothing while the item is disabled, and it starts disabled because no true is
    // passed.
    QAction* always = add(view, NAMED(mnuAlwaysBrowserMode), QStringLiteral("&Always Browser Mode"));
    always->setCheckable(true);
    always->setShortcut(QKeySequence(Qt::Key_F9));
    separator(view, NAMED(mnuAlwaysBrowserModeSeparator));
    QMenu* opacity = submenu(view, NAMED(mnuOpacity), QStringLiteral("&Opacity"))->menu();
    const char* const opacities[] = {"20%", "40%", "60%", "80%", "Opaque"};
    // The bound must match both the caption list and the size of mnuOpacityChoice. For i = 0 this
    // makes mnuOpacityChoice0 with "20%", for i = 4 mnuOpacityChoice4 with "Opaque". The items are
    // in no action group, so checking one does not uncheck the others.
    for (int i = 0; i < 5; ++i)
        add(opacity, m_items.mnuOpacityChoice[std::size_t(i)], QStringLiteral("mnuOpacityChoice%1").arg(i),
            QString::fromLatin1(opacities[i]))
            ->setCheckable(true);
    // Comes after the loop because an action must be checkable before it can be checked.
    m_items.mnuOpacityChoice[4]->setChecked(true);
    add(view, NAMED(mnuStop), QStringLiteral("Sto&p"));
    add(view, NAMED(mnuRefresh), QStringLiteral("&Refresh"))->setShortcut(QKeySequence(Qt::Key_F5));
    QMenu* goTo = submenu(view, NAMED(mnuGoTo), QStringLiteral("G&o to"))->menu();
    // The key names here and in the next item are only part of the caption, spaced out by hand; no
    // shortcut is set on the action.
    add(goTo, NAMED(mnuBack), QStringLiteral("&Back             Alt+Left Arrow"));
    add(goTo, NAMED(mnuForward), QStringLiteral("&Forward         Alt+Right Arrow"));
    separator(goTo);
    add(goTo, NAMED(mnuHomePage), QStringLiteral("&Home Page"));
    separator(view);
    add(view, NAMED(mnuViewSource), QStringLiteral("View zenLattice XML Source..."));

    QMenu* fav = addMenu(bar, MENU(mnuFavorites), QStringLiteral("F&avorites"));
    add(fav, NAMED(mnuAddToFavorites), QStringLiteral("&Add to Favorites..."));
    add(fav, NAMED(mnuOrganizeFavorites), QStringLiteral("&Organize Favorites..."));
    // Nothing follows it yet, and QMenu by default hides a separator at the end of a menu, so it
    // appears only once entries come after it.
    separator(fav, NAMED(mnuSeparatorFavorites));

    QMenu* format = addMenu(bar, MENU(mnuFormat), QStringLiteral("F&ormat"));
    QAction* props = add(format, NAMED(mnuProperties), QStringLiteral("&Properties..."));
    setTag(props, false);
    separator(format, NAMED(mnuFormatSepa1));
    QAction* order = submenu(format, NAMED(mnuOrder), QStringLiteral("&Order"));
    add(order->menu(), NAMED(mnuBringToFront), QStringLiteral("Bring to &Front"));
    add(order->menu(), NAMED(mnuSendToBack), QStringLiteral("Send to &Back"));
    // The tag sits on the submenu's own item, not on its entries.
    setTag(order, false);
    QAction* arrange = add(format, NAMED(mnuArrange), QStringLiteral("A&rrange"));
    setTag(arrange, false);
    QAction* align = submenu(format, NAMED(mnuAlignMain), QStringLiteral("&Align"));
    add(align->menu(), NAMED(mnuAlignTops), QStringLiteral("&Tops"));
    add(align->menu(), NAMED(mnuAlignRights), QStringLiteral("&Rights"));
    add(align->menu(), NAMED(mnuAlignBottoms), QStringLiteral("&Bottoms"));
    add(align->menu(), NAMED(mnuAlignLefts), QStringLiteral("&Lefts"));
    add(align->menu(), NAMED(mnuAlignMiddles), QStringLiteral("&Middles"));
    add(align->menu(), NAMED(mnuAlignCenters), QStringLiteral("&Centers"));
    setTag(align, false);
    // Unlike Order and Align, this submenu and the next get no tag here, so tag() gives an empty
    // string for them.
    QMenu* sameSize = submenu(format, NAMED(mnuMakeSameSizeMain), QStringLiteral("&Make Same Size"))->menu();
    add(sameSize, NAMED(mnuSameWidth), QStringLiteral("&Width"));
    add(sameSize, NAMED(mnuSameHeight), QStringLiteral("&Height"));
    add(sameSize, NAMED(mnuSameBoth), QStringLiteral("&Both"));
    QMenu* same = submenu(format, NAMED(mnuMakeSame), QStringLiteral("M&ake Same"))->menu();
    add(same, NAMED(mnuSameFont), QStringLiteral("&Font"));
    add(same, NAMED(mnuSameColors), QStringLiteral("&Colors"));
    add(same, NAMED(mnuSameBorder), QStringLiteral("&Border"));
    add(same, NAMED(mnuSameAll), QStringLiteral("&All"));
    add(format, NAMED(mnuDrawLines), QStringLiteral("Draw &lines"));
    separator(format);
    add(format, NAMED(mnuObjectDefaultStyle), QStringLiteral("Object &Default Style..."));
    add(format, NAMED(mnuLinkDefaultStyle), QStringLiteral("&Link Default Style..."));
    add(format, NAMED(mnuLineDefaultStyle), QStringLiteral("Li&ne Default Style..."));

    QMenu* tools = addMenu(bar, MENU(mnuTools), QStringLiteral("&Tools"));
    add(tools, NAMED(mnuMyComputer), QStringLiteral("&This PC"));
    add(tools, NAMED(mnuInternetExplorer), QStringLiteral("Web Browser"));
    separator(tools, NAMED(mnToolsSepa1));
    add(tools, NAMED(mnuOptions), QStringLiteral("&Options..."));

    QMenu* help = addMenu(bar, MENU(mnuHelp), QStringLiteral("&Help"));
    QMenu* videos = submenu(help, NAMED(mnuVideoTutorials), QStringLiteral("Video tutorials"))->menu();
    add(videos, NAMED(mnuIntroductionTozenLattice), QStringLiteral("Introduction to zenLattice desktop..."));
    add(videos, NAMED(mnuLinkTutorial), QStringLiteral("How to create links to websites and files..."));
    add(videos, NAMED(mnuDrawTutorial), QStringLiteral("How to draw diagrams..."));
    add(videos, NAMED(mnuSVGExportTutorial), QStringLiteral("How to export SVG for browsers..."));
    separator(help, NAMED(mnuAboutSeparator1));
    add(help, NAMED(mnuWebSite), QStringLiteral("zenLattice Web Site..."));
    add(help, NAMED(mnuCheckForUpdates), QStringLiteral("Check For Updates"));
    // No help file exists: the item is never shown.
    add(help, NAMED(mnuHelpTopics), QStringLiteral("Help..."))->setVisible(false);
    separator(help, NAMED(mnuHelpTopicsSeparator));
    add(help, NAMED(mnuAbout), QStringLiteral("&About..."));
}
