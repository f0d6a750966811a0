#include "KeyboardMap.h"

#include "ConnectedObject.h"
#include "EditCommands.h"
#include "MainMenus.h"
#include "MainWinState.h"
#include "Navigation.h"
#include "PageMediator.h"
#include "PageView.h"
#include "StyleWindows.h"
#include "ToolPad.h"

#include "PageLines.h"
#include "objects/Objects.h"
#include "platform/ModalRunner.h"
#include "platform/MouseCodes.h"
#include "platform/TypeAhead.h"
#include "selection/Select.h"
#include "selection/SelectionTypes.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

namespace {

constexpr int LargeChange = 750; // twips
constexpr int SmallChange = 195;

void runIfEnabled(QAction* a)
{
    if (a && a->isEnabled())
        a->trigger();
}

void step(QScrollBar* bar, int by)
{
    bar->setValue(std::clamp(bar->value() + by, bar->minimum(), bar->maximum()));
}

// Tab steps through the page's objects. Shift+Tab alone leaves the page for the boxes before it,
// so that the keyboard never stays caught on the page.
bool objectTab(const QKeyEvent& e)
{
    const int key = e.key();
    if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    const Qt::KeyboardModifiers mods = e.modifiers();
    const bool back = key == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
    return !back || (mods & (Qt::ControlModifier | Qt::AltModifier));
}

} // namespace

KeyboardMap::KeyboardMap(const Parts& parts) : QObject(&parts.window), m_p(parts)
{
    qApp->installEventFilter(this);
    // Type-to-edit's window takes the keys typed while it opens, also those already on their way.
    TypeAhead::watchKeys();
}

KeyboardMap::~KeyboardMap()
{
    qApp->removeEventFilter(this);
}

bool KeyboardMap::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &m_p.window)
        return false;
    // An open menu hands the keys it has no use for on to the menu bar and the window, and the menu
    // bar keeps the keyboard once Escape has closed its menu: those keys were typed into the menu,
    // not on the page.
    if (event->type() == QEvent::KeyPress && (qobject_cast<QMenu*>(QApplication::activePopupWidget()) ||
                                              qobject_cast<QMenuBar*>(QApplication::focusWidget())))
        return false;
    // A key goes to the focus widget first and then up to its parents: the window sees it once.
    QWidget* focus = QApplication::focusWidget();
    const bool focusHere = focus && focus->window() == &m_p.window;
    if (focusHere ? widget != focus : widget != &m_p.window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() != QEvent::KeyPress) {
        KeyUp(*key);
        return false;
    }
    // Tab that steps through the page's objects does not also move the focus to the next box,
    // where the following Tab would no longer reach the page.
    const MainWinState& s = m_p.state;
    const bool pageTab = objectTab(*key) && !(key->modifiers() & Qt::AltModifier) &&
                         !m_p.window.isMinimized() && s.bUserInterfaceEnabled && !s.bTextBoxHasFocus;
    const int dialogs = ModalRunner::runs();
    KeyDown(*key);
    // A command of the key may have moved the keyboard, or shown a dialog that has closed again
    // (the system may have given the keyboard back already, or not yet). The key is done then; on
    // its way up through the parents it would reach the window a second time and run again.
    const bool moved = QApplication::focusWidget() != focus || ModalRunner::runs() != dialogs;
    return pageTab || moved;
}

void KeyboardMap::KeyUp(QKeyEvent& e)
{
    // The release of Ctrl itself may still report Ctrl among the modifiers.
    m_p.mediator.setCtrlDown(e.key() != Qt::Key_Control && (e.modifiers() & Qt::ControlModifier));
    m_p.lines.setKeyControlDown(false);
}

void KeyboardMap::KeyDown(QKeyEvent& e)
{
    MainWinState& s = m_p.state;
    const int key = e.key();
    const Qt::KeyboardModifiers mods = e.modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;

    if (key == Qt::Key_Escape) {
        QAction* stop = m_p.menus.items().mnuStop;
        if (stop && stop->isEnabled()) {
            stop->trigger();
            m_p.lines.ClearSelectedLines();
            m_p.select.ClearSelectedObjects();
        }
    }
    if (m_p.window.isMinimized() || !s.bUserInterfaceEnabled)
        return;
    m_p.mediator.setCtrlDown(ctrl);
    if (s.bTextBoxHasFocus)
        return;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (alt && enter) {
        runIfEnabled(m_p.menus.items().mnuProperties);
        return;
    }
    if (alt && key != Qt::Key_Home && key != Qt::Key_Left && key != Qt::Key_Right)
        return;
    m_p.lines.setKeyControlDown(shift || ctrl);
    if (objectTab(e))
        m_p.edit.NavigateToNextObject();
    if (shift && key >= Qt::Key_F1 && key <= Qt::Key_F8) {
        const int tool = key - Qt::Key_F1;
        m_p.mediator.paletteToolClicked(tool);
        return;
    }
    if (key == Qt::Key_Menu || (shift && key == Qt::Key_F10)) {
        emit PopupMenuRequested();
        return;
    }
    if (scrollOrHistory(key, alt))
        return;
    if (ctrl && keypadObject(e))
        return;
    if (key == Qt::Key_Menu || ctrl || !s.mayEditPage())
        return;
    if (key == Qt::Key_Backspace) {
        m_p.navigation.UpIfEnabled();
        return;
    }
    typeToEdit(e);
}

bool KeyboardMap::scrollOrHistory(int key, bool alt)
{
    PageView* view = (&m_p.view);
    switch (key) {
    case Qt::Key_PageUp:
        step(view->VScroll(), -LargeChange);
        return true;
    case Qt::Key_PageDown:
        step(view->VScroll(), LargeChange);
        return true;
    case Qt::Key_Home:
        emit HomePageRequested();
        return true;
    case Qt::Key_Left:
        if (alt) {
            if (m_p.navigation.history().getBackExist())
                m_p.navigation.mnuBack_Click();
        } else {
            step(view->HScroll(), -SmallChange);
        }
        return true;
    case Qt::Key_Right:
        if (alt) {
            if (m_p.navigation.history().getForwardExist())
                m_p.navigation.mnuForward_Click();
        } else {
            step(view->HScroll(), SmallChange);
        }
        return true;
    case Qt::Key_Up:
        step(view->VScroll(), -SmallChange);
        return true;
    case Qt::Key_Down:
        step(view->VScroll(), SmallChange);
        return true;
    default:
        return false;
    }
}

bool KeyboardMap::keypadObject(QKeyEvent& e)
{
    if (!(e.modifiers() & Qt::KeypadModifier))
        return false;
    // Keypad 7 8 9 6 3 2 1 4 point NW N NE E SE S SW W; keypad 5 is none of them.
    static constexpr int directions[] = {-1, 6, 5, 4, 7, -1, 3, 0, 1, 2};
    const int digit = e.key() - Qt::Key_0;
    if (digit < 1 || digit > 9 || directions[digit] < 0)
        return false;
    qvtToolbar* pad = m_p.directionPad;
    if (!pad || pad->ButtonCount() < 1 || !pad->ButtonEnabled(1))
        return false;
    MainWinState& s = m_p.state;
    if (s.iActiveTool == ToolId::Pointer) {
        // A default type the palette has no tool for falls back to the rectangle.
        const int tool = ToolPad::toolForObjectType(m_p.objects.ObjectDefaultType());
        m_p.mediator.selectTool(tool >= 0 ? tool : ToolId::Rectangle);
    }
    m_p.mediator.connectedObject().AddConnectedObject(directions[digit], 1);
    return true;
}

void KeyboardMap::typeToEdit(QKeyEvent& e)
{
    const bool enter = e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter;
    // The character is the one the key event carries, whatever the layout or the key.
    QString typed;
    if (!enter) {
        typed = e.text();
        if (typed.isEmpty() || !typed.at(0).isPrint())
            return;
    }
    const MainWinState& s = m_p.state;
    Select& select = m_p.select;
    if (select.GetNumberOfSelectedObjects() == 1) {
        QList<ObjectRef> list;
        select.GetSelectedObjects(list);
        const ObjectRef obj = list.front();
        if (enter && m_p.objects.CarriesLink(obj.Bs.Index)) {
            emit OpenObjectLink(obj.Bs.Index);
            return;
        }
        m_p.styleWindows.showObject(obj.Bs.Index, std::vector<ObjectRef>(list.begin(), list.end()),
                                    s.options.EnableCustomXML, typed);
    } else if (m_p.lines.GetNumberOfSelectedLines() == 1) {
        m_p.styleWindows.showLines(s.options.EnableCustomXML, typed);
    } else {
        return;
    }
    m_p.lines.setKeyControlDown(false);
}
