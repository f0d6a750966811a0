/*
 * Turns mouse events into hover state, tooltips and button signals. The Qt handlers translate an
 * event into button, shift and position and pass it to moveSteps, pressSteps or releaseSteps,
 * which share m_mouse: the hot button, the one under the cursor and whether a mouse button is
 * held. Painting reads m_mouse as well, so it is updated before RefreshButton is called. Signal
 * handlers may delete the toolbar or change its list, hence the QPointer and count tests after
 * signals. hoverCheck clears the hover state once the pointer is off the window, and tipDelay
 * shows the armed tip.
 */
#include "qvtToolbar.h"

#include "base/ZlError.h"
#include "platform/MouseCodes.h"
#include "platform/Sound.h"
#include "toolbar/basOvrelIFceComp.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

// Gives the position of the first visible button at the point, or 0 for gaps and borders. The far
// edge is the last pixel inside: a button at 10 with width 20 takes x from 10 to 29. The
// rectangles come from the last layout pass.
int qvtToolbar::IsWithinButton(float x, float y)
{
    for (int i = 1; i <= m_buttonCount; ++i) {
        const clsBSButton& b = buttonAt(i);
        if (!b.Visible)
            continue;
        if (b.ClientLeft <= x && x <= b.ClientLeft + b.ClientWidth - 1 && b.ClientTop <= y &&
            y <= b.ClientTop + b.ClientHeight - 1)
            return i;
    }
    return 0;
}

// Keeps the text for tipDelay, which shows it when called. Design mode stores the text but keeps
// the delay stopped; an empty text or switched-off tips cancel both the delay and a visible tip.
void qvtToolbar::ArmToolTip(QString& Text)
{
    if (!Text.isEmpty() && m_showToolTips) {
        // Arming a running delay only replaces its text.
        if (m_designMode)
            m_tmrTip.stop();
        else if (!m_tmrTip.isActive())
            m_tmrTip.start();
        m_tipText = Text;
    } else {
        basOvrelIFceComp::HideToolTip();
        m_tmrTip.stop();
        setToolTip(QString());
    }
}

// Repaints a button without its hover frame. Position 0, meaning no hot button, is ignored, so
// callers can pass m_mouse.HotButton untested. A failed repaint still lets the tip be hidden.
void qvtToolbar::resetButton(int position)
{
    if (position < 1 || position > m_buttonCount)
        return;
    try {
        bool lowered = false, noBorder = true;
        RefreshButton(position, lowered, noBorder);
    } catch (const ZlError&) {
    }
    basOvrelIFceComp::HideToolTip();
    setToolTip(QString());
}

// A string is compared with the keys regardless of case and the first match wins; anything else is
// converted to a number. An unknown key or a value that is no number ends as 0, which resetButton
// ignores.
void qvtToolbar::ResetButton(const QVariant& Index)
{
    // Errors are ignored, so nothing here may raise one (nor show it in design mode).
    int i = 0;
    if (Index.typeId() == QMetaType::QString) {
        const QString wanted = Index.toString().toUpper();
        for (int j = 1; j <= m_buttonCount && i == 0; ++j)
            if (buttonAt(j).Key.toUpper() == wanted)
                i = j;
    } else {
        i = Index.toInt();
    }
    resetButton(i);
}

// Unlike clearToolTip, this also starts m_tmrCheck.
void qvtToolbar::CancelToolTip()
{
    m_tmrTip.stop();
    basOvrelIFceComp::HideToolTip();
    m_tmrCheck.start();
    setToolTip(QString());
}

void qvtToolbar::clearToolTip()
{
    m_tmrTip.stop();
    basOvrelIFceComp::HideToolTip();
    setToolTip(QString());
}

// HotButton is the button entered last. A move within it returns early, so entering is painted and
// announced once; MouseMove is emitted only while the pointer is on no button.
void qvtToolbar::moveSteps(int& Button, int& Shift, float& x, float& Y)
{
    QPointer<qvtToolbar> alive(this);
    m_mouse.MouseX = x;
    m_mouse.MouseY = Y;
    const int i = IsWithinButton(x, Y);
    // Set before any repaint below, since isHovered compares against it while a button is painted.
    m_mouse.ButtonUnderCursor = basOvrelIFceComp::IsMouseOverWindow(this) ? i : 0;
    if (i == 0) {
        if (m_mouse.HotButton != 0) {
            resetButton(m_mouse.HotButton);
            m_mouse.HotButton = 0;
            m_tmrCheck.stop();
        }
        clearToolTip();
        emit MouseMove(Button, Shift, x, Y);
        return;
    }
    if (i == m_mouse.HotButton)
        return;
    if (buttonAt(i).Style == tbbsButton) {
        QString text = buttonAt(i).ToolTipText;
        ArmToolTip(text);
    } else {
        clearToolTip();
    }
    // By now ButtonUnderCursor names the new button, so the old one is repainted without its hover
    // look. This hides a visible tip but leaves the delay armed above running.
    resetButton(m_mouse.HotButton);
    const clsBSButton& b = buttonAt(i);
    // An enabled separator or placeholder becomes hot with no repaint and no signal. A disabled
    // entry is not repainted either, yet ButtonMouseOver is still emitted for it.
    if (b.Enabled) {
        if (b.Style != tbbsButton) {
            m_mouse.HotButton = i;
            return;
        }
        // With a mouse button held, the entered button is painted pressed; pressSteps relies on
        // this.
        bool lowered = m_mouse.MouseButtonDown, noBorder = false;
        RefreshButton(i, lowered, noBorder);
        m_tmrCheck.start();
    }
    // A copy: the handler may remove the button.
    const QString key = buttonAt(i).Key;
    emit ButtonMouseOver(i, key);
    if (!alive)
        return;
    m_mouse.HotButton = i;
}

// HotButton is zeroed so that moveSteps takes the button under the pointer as newly entered and
// paints it lowered; with the old value it would return early. The old value waits in
// HotButtonAtPress until the release.
void qvtToolbar::pressSteps(int& Button, int& Shift, float& x, float& Y)
{
    QPointer<qvtToolbar> alive(this);
    m_mouse.MouseButtonDown = true;
    m_mouse.HotButtonAtPress = m_mouse.HotButton;
    m_mouse.HotButton = 0;
    CancelToolTip();
    moveSteps(Button, Shift, x, Y);
    if (!alive)
        return;
    emit MouseDown(Button, Shift, x, Y);
}

// MouseButtonDown is cleared first, so the repaint shows the button raised. The button is looked
// up at the release point, not the press point. A left click then runs in a fixed order: MouseUp,
// BeforeButtonClick, which can cancel, the sound, ToggleGroup, ButtonClick.
void qvtToolbar::releaseSteps(int& Button, int& Shift, float& x, float& Y)
{
    QPointer<qvtToolbar> alive(this);
    m_mouse.MouseButtonDown = false;
    m_mouse.HotButton = m_mouse.HotButtonAtPress;
    CancelToolTip();
    emit MouseUp(Button, Shift, x, Y);
    if (!alive)
        return;
    if (Button != 0) {
        const int i = IsWithinButton(x, Y);
        if (i == 0) {
            if (Button == 2)
                emit RightClick();
        } else {
            bool lowered = false, noBorder = false;
            RefreshButton(i, lowered, noBorder);
            const clsBSButton& b = buttonAt(i);
            if (b.Enabled && b.Style == tbbsButton) {
                const QString key = b.Key;
                // Code 1 is the click; every other nonzero code takes the right-click path.
                if (Button == 1) {
                    bool cancel = false;
                    emit BeforeButtonClick(i, key, cancel);
                    // The handler may have ended the toolbar or removed the button.
                    if (!alive || cancel || i > m_buttonCount)
                        return;
                    basOvrelIFceComp::PlayResourceSound(QStringLiteral("BUTTON_CLICK"), m_playSounds);
                    // Tells mouseReleaseEvent that the click went to a button, so it does not emit
                    // Click as well.
                    m_mouse.ClickConsumed = true;
                    ToggleGroup(i);
                    if (i > m_buttonCount)
                        return;
                    emit ButtonClick(i, buttonAt(i).Key);
                } else {
                    bool cancelBeep = false;
                    emit ButtonRightClick(i, key, cancelBeep);
                    if (!cancelBeep)
                        Sound::get().beep();
                }
                if (!alive)
                    return;
            } else {
                resetButton(i);
            }
        }
    }
    CancelToolTip();
}

// Without a held button no move event arrives once the pointer has left, so the hover look is
// undone here. ButtonUnderCursor is cleared before the repaint, and HotButton only after it has
// named the button to repaint.
void qvtToolbar::hoverCheck()
{
    if (basOvrelIFceComp::IsMouseOverWindow(this))
        return;
    m_mouse.MouseX = 0;
    m_mouse.MouseY = 0;
    m_mouse.ButtonUnderCursor = 0;
    resetButton(m_mouse.HotButton);
    m_mouse.HotButton = 0;
    m_tmrCheck.stop();
    m_tmrTip.stop();
}

void qvtToolbar::tipDelay()
{
    CancelToolTip();
    if (!basOvrelIFceComp::IsMouseOverWindow(this))
        return;
    // Enabling the toolbar starts the delay without a text; an empty tooltip is not shown.
    if (m_tipText.isEmpty())
        return;
    basOvrelIFceComp::ShowToolTip(m_tipText, basOvrelIFceComp::desktop().activeWindow(), m_toolTipFont);
}

// --- Qt's notifications; a handler's ZlError ends the notification, never Qt's dispatch ---

void qvtToolbar::mousePressEvent(QMouseEvent* event)
{
    int button = MouseCodes::button(event->button()), shift = MouseCodes::shift(event->modifiers());
    float x = static_cast<float>(event->position().x()), y = static_cast<float>(event->position().y());
    m_releaseAfterDoubleClick = false;
    try {
        pressSteps(button, shift, x, y);
    } catch (const ZlError&) {
    }
}

void qvtToolbar::mouseDoubleClickEvent(QMouseEvent* event)
{
    QPointer<qvtToolbar> alive(this);
    int button = MouseCodes::button(event->button()), shift = MouseCodes::shift(event->modifiers());
    float x = static_cast<float>(event->position().x()), y = static_cast<float>(event->position().y());
    try {
        // The second press of a double click is a press like the first.
        pressSteps(button, shift, x, y);
        if (!alive)
            return;
        // Set before the signal, so it holds even if the handler raises an error. The first
        // release of a double click can emit Click; the second finds this flag and does not.
        m_releaseAfterDoubleClick = true;
        emit DblClick();
    } catch (const ZlError&) {
    }
}

void qvtToolbar::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<qvtToolbar> alive(this);
    int button = MouseCodes::button(event->button()), shift = MouseCodes::shift(event->modifiers());
    float x = static_cast<float>(event->position().x()), y = static_cast<float>(event->position().y());
    const bool clickNotification = event->button() == Qt::LeftButton && !m_releaseAfterDoubleClick &&
                                   rect().contains(event->position().toPoint());
    m_releaseAfterDoubleClick = false;
    try {
        releaseSteps(button, shift, x, y);
        if (!alive)
            return;
        if (clickNotification) {
            // Read and cleared before Click is emitted, so the mark covers this release only.
            const bool consumed = m_mouse.ClickConsumed;
            m_mouse.ClickConsumed = false;
            if (!consumed)
                emit Click();
        } else {
            // A button click without a click notification must not swallow the next real click.
            m_mouse.ClickConsumed = false;
        }
    } catch (const ZlError&) {
    }
}

void qvtToolbar::mouseMoveEvent(QMouseEvent* event)
{
    // Takes the buttons being held, because for a move event Qt's button() names none.
    int button = MouseCodes::buttons(event->buttons()), shift = MouseCodes::shift(event->modifiers());
    float x = static_cast<float>(event->position().x()), y = static_cast<float>(event->position().y());
    try {
        moveSteps(button, shift, x, y);
    } catch (const ZlError&) {
    }
}
