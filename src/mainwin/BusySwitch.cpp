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

using I = MainMenus::Items;

// The plain items: off while busy, on again afterwards (an item whose command is not there yet
// stays off).
constexpr MainMenus::Item kPlainItems[] = {
    &I::mnuWebViewSVG, &I::mnuWebPreviewSVG, &I::mnuAutoExportSVG, &I::mnuNew, &I::mnuOpen, &I::mnuOpenPath,
    &I::mnuOpenWebLocation, &I::mnuSave, &I::mnuSaveAs, &I::mnuAutoSave, &I::mnuPrint, &I::mnuPrintPreview,
    &I::mnuPageSetup, &I::mnuExit, &I::mnuRecentFiles, &I::mnuFind, &I::mnuFindNext, &I::mnuSelectAll,
    &I::mnuRefresh, &I::mnuLinkDefaultStyle, &I::mnuObjectDefaultStyle, &I::mnuLineDefaultStyle,
    &I::mnuAlwaysBrowserMode, &I::mnuAddToFavorites, &I::mnuOrganizeFavorites, &I::mnuOptions, &I::mnuAbout,
    &I::mnuHelpTopics, &I::mnuGoTo,
    // Commands that change or replace the page, beside those above.
    &I::mnuExportSVG, &I::mnuPageProperties, &I::mnuViewSource, &I::mnuBrowserMode, &I::mnuHomePage,
    &I::mnuBringToFront, &I::mnuSendToBack, &I::mnuDrawLines};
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
    const auto set = [this](MainMenus::Item item, bool on) { m_menus.setEnabled(item, on); };
    const auto tagOf = [this](MainMenus::Item item) {
        return MainMenus::tag(m_menus[item]) == QLatin1String("True");
    };

    for (MainMenus::Item n : kPlainItems)
        set(n, bEnable);
    // The items other parts of the window add (the recent files).
    for (QAction* a : m_menus.adopted())
        MainMenus::setEnabled(a, bEnable);

    if (bEnable) {
        // Copy and Cut wait for the next selection event; Paste follows the clipboard.
        m_commands.UpdatePasteMenu();
        set(&I::mnuSelectLines, m_commands.selectedObjectCount() > 0);
        for (MainMenus::Item n :
             {&I::mnuUndo, &I::mnuProperties, &I::mnuOrder, &I::mnuArrange, &I::mnuAlignMain})
            set(n, tagOf(n));
        set(&I::mnuDelete, tagOf(&I::mnuProperties));
        set(&I::mnuMakeSame, tagOf(&I::mnuAlignMain));
        set(&I::mnuMakeSameSizeMain, tagOf(&I::mnuAlignMain));
    } else {
        for (MainMenus::Item n :
             {&I::mnuCopy, &I::mnuCut, &I::mnuPaste, &I::mnuSelectLines, &I::mnuUndo, &I::mnuProperties,
              &I::mnuDelete, &I::mnuAlignMain, &I::mnuMakeSame, &I::mnuMakeSameSizeMain})
            set(n, false);
        // Order and Arrange come back only with the next selection event.
        for (MainMenus::Item n : {&I::mnuOrder, &I::mnuArrange}) {
            set(n, false);
            MainMenus::setTag(m_menus[n], false);
        }
        set(&I::mnuBack, false);
        set(&I::mnuForward, false);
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
