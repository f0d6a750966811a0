#include "BusySwitch.h"

#include "CommandState.h"
#include "MainMenus.h"
#include "MainWinState.h"

#include "platform/CPath.h"
#include "selection/ToolBox.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QWidget>

namespace {
const QString HomeCaption = QStringLiteral("zenLattice Home");

// The plain items: off while busy, on again afterwards (an item whose command is not there yet
// stays off).
const char* const kPlainItems[] = {
    "mnuWebViewSVG", "mnuWebPreviewSVG", "mnuAutoExportSVG", "mnuNew", "mnuOpen", "mnuOpenPath",
    "mnuOpenWebLocation", "mnuSave", "mnuSaveAs", "mnuAutoSave", "mnuPrint", "mnuPrintPreview",
    "mnuPageSetup", "mnuExit", "mnuRecentFiles", "mnuFind", "mnuFindNext", "mnuSelectAll", "mnuRefresh",
    "mnuLinkDefaultStyle", "mnuObjectDefaultStyle", "mnuLineDefaultStyle", "mnuAlwaysBrowserMode",
    "mnuAddToFavorites", "mnuOrganizeFavorites", "mnuOptions", "mnuAbout", "mnuHelpTopics", "mnuGoTo",
    // Commands that change or replace the page, beside those above.
    "mnuExportSVG", "mnuPageProperties", "mnuViewSource", "mnuBrowserMode", "mnuHomePage", "mnuBringToFront",
    "mnuSendToBack", "mnuDrawLines"};
// Arrays of items that other parts of the window add: recent files and favourites.
const char* const kPlainPrefixes[] = {"mnuMRU", "mnuFavoritesElement"};
} // namespace

void BusySwitch::startEnabled()
{
    setUserInterfaceEnabled(true);
}

void BusySwitch::setUserInterfaceEnabled(bool bEnable)
{
    m_state.bUserInterfaceEnabled = bEnable;
}

void BusySwitch::setTextBoxHasFocus(bool bHasFocus)
{
    m_state.bTextBoxHasFocus = bHasFocus;
}

void BusySwitch::EnableUserInterface(bool bEnable)
{
    setUserInterfaceEnabled(bEnable);
    if (!bEnable)
        keepFocus(false);
    if (m_w.plane)
        m_w.plane->setEnabled(bEnable);
    menuItems(bEnable);
    toolbars(bEnable);
    if (m_w.toolBox)
        m_w.toolBox->EnableToolbox(bEnable);
    if (!bEnable)
        m_commands.setDirectionPadEnabled(false);
    if (m_w.LinkAddress)
        m_w.LinkAddress->setEnabled(bEnable);
    if (bEnable)
        keepFocus(true);
    emit UserInterfaceSwitched(bEnable);
}

// The keyboard after a load is where the user left it, or on the page when it was not in this
// window: a dialog that started the load (Open, a save question) has just closed, and the system
// gives the window its focus back only later, to the widget the window last had focused.
// Meanwhile the window itself holds it: switching off a focused page or address box would hand it
// on to the next box (the search filter), where the keys after the load would miss the page. The
// widget is given back unless someone else took the keyboard while the page loaded.
void BusySwitch::keepFocus(bool bEnable)
{
    QWidget* window = m_w.plane ? m_w.plane->window() : nullptr;
    if (!window)
        return;
    if (!bEnable) {
        if (m_holdingFocus)
            return;
        QWidget* focus = QApplication::focusWidget();
        m_focus = focus && focus->window() == window ? focus : m_w.plane;
        m_holdingFocus = true;
        // Also while the window is not active: its own record of the focus moves.
        window->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!m_holdingFocus)
        return;
    m_holdingFocus = false;
    QWidget* now = window->focusWidget();
    if (now && now != window)
        return;
    QWidget* to = m_focus && m_focus->isEnabled() && m_focus->isVisible() ? m_focus.data() : m_w.plane;
    m_focus.clear();
    // Given back by the program, not entered by the user; a page not shown yet leaves it with
    // the window, where the page's keys reach it too.
    if (to->isVisible())
        to->setFocus(Qt::OtherFocusReason);
}

void BusySwitch::menuItems(bool bEnable)
{
    const auto item = [this](const char* name) { return m_menus.item(QString::fromLatin1(name)); };
    const auto set = [this](const QString& name, bool on) { m_menus.setEnabled(name, on); };
    const auto tagOf = [&](const char* name) { return MainMenus::tag(item(name)) == QLatin1String("True"); };

    for (const char* n : kPlainItems)
        set(QString::fromLatin1(n), bEnable);
    for (auto it = m_menus.items().cbegin(); it != m_menus.items().cend(); ++it)
        for (const char* prefix : kPlainPrefixes)
            if (it.key().startsWith(QLatin1String(prefix)))
                set(it.key(), bEnable);

    if (bEnable) {
        // Copy and Cut wait for the next selection event; Paste follows the clipboard.
        m_commands.UpdatePasteMenu();
        set(QStringLiteral("mnuSelectLines"), m_commands.selectedObjectCount() > 0);
        for (const char* n : {"mnuUndo", "mnuProperties", "mnuOrder", "mnuArrange", "mnuAlignMain"})
            set(QString::fromLatin1(n), tagOf(n));
        set(QStringLiteral("mnuDelete"), tagOf("mnuProperties"));
        set(QStringLiteral("mnuMakeSame"), tagOf("mnuAlignMain"));
        set(QStringLiteral("mnuMakeSameSizeMain"), tagOf("mnuAlignMain"));
    } else {
        for (const char* n : {"mnuCopy", "mnuCut", "mnuPaste", "mnuSelectLines", "mnuUndo", "mnuProperties",
                              "mnuDelete", "mnuAlignMain", "mnuMakeSame", "mnuMakeSameSizeMain"})
            set(QString::fromLatin1(n), false);
        // Order and Arrange come back only with the next selection event.
        for (const char* n : {"mnuOrder", "mnuArrange"}) {
            set(QString::fromLatin1(n), false);
            MainMenus::setTag(item(n), false);
        }
        set(QStringLiteral("mnuBack"), false);
        set(QStringLiteral("mnuForward"), false);
    }
}

void BusySwitch::toolbars(bool bEnable)
{
    const bool first = bEnable == m_off; // a change of state, not a repeat
    m_off = !bEnable;
    const auto keep = [&](qvtToolbar* tb, int i, const QString& key) {
        if (bEnable) {
            if (first)
                tb->setButtonEnabled(i, m_buttons.value(key, true));
        } else {
            if (first)
                m_buttons.insert(key, tb->ButtonEnabled(i));
            tb->setButtonEnabled(i, false);
        }
    };
    if (qvtToolbar* tb = m_w.Toolbar1) {
        const QString address = m_w.LinkAddress ? m_w.LinkAddress->currentText() : QString();
        for (int i = 1; i <= tb->ButtonCount(); ++i) {
            const QString key = tb->ButtonKey(i);
            if (key == QLatin1String("Stop"))
                continue;
            if (key == QLatin1String("Up")) {
                if (bEnable && CPath::IsUrl(address)) {
                    tb->setButtonEnabled(i, true);
                    tb->setButtonToolTipText(i, HomeCaption);
                } else {
                    if (address != HomeCaption)
                        tb->setButtonEnabled(i, bEnable);
                    tb->setButtonToolTipText(i, QStringLiteral("Up"));
                }
                continue;
            }
            // The buttons come back as they were; Back and Forward then follow the history.
            keep(tb, i, QStringLiteral("Toolbar1:") + key);
        }
        tb->Refresh();
    }
    if (qvtToolbar* tb = m_w.Toolbar2; tb && tb->ButtonCount() >= 1) {
        keep(tb, 1, QStringLiteral("Toolbar2:1"));
        tb->Refresh();
    }
    if (bEnable)
        emit UserInterfaceEnabled();
}
