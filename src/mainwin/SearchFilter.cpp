/*
 * Runs the object filter from the text box and its label, and tells the busy switch when a text
 * box has the focus. The constructor only stores the references, so nothing reacts until wire() is
 * called; after that, input arrives through textChanged or eventFilter.
 */
#include "SearchFilter.h"

#include "BusySwitch.h"

#include "EditCommands.h"
#include "MainWinState.h"

#include "platform/WindowsHelpers.h"
#include "selection/Select.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

SearchFilter::SearchFilter(const Parts& parts, QObject* parent) : QObject(parent), m_p(parts) {}

void SearchFilter::wire()
{
    QLineEdit& box = m_p.filterBox;
    box.setEnabled(true);
    box.setToolTip(QStringLiteral("Selects object according to filter"));
    connect(&box, &QLineEdit::textChanged, this, [this] { txtFilter_Change(); });
    box.installEventFilter(this);
    QLabel& label = m_p.filterLabel;
    label.setObjectName(QStringLiteral("lblFilter"));
    label.setToolTip(QStringLiteral("Apply Search Filter"));
    // Without tracking, Qt sends MouseMove only while a button is held, and hovering would go
    // unnoticed.
    label.setMouseTracking(true);
    label.installEventFilter(this);
    QComboBox& address = m_p.addressBox;
    // In an editable combo box the line edit takes the focus, so its events are watched there.
    m_address = address.lineEdit() ? static_cast<QWidget*>(address.lineEdit()) : &address;
    m_address->installEventFilter(this);
}

void SearchFilter::txtFilter_Change()
{
    const QString text = m_p.filterBox.text();
    if (text.isEmpty())
        m_p.select.ClearSelectedObjects();
    else
        m_p.edit.FilterSelect(text);
}

bool SearchFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_p.filterBox || watched == m_address) {
        if (event->type() == QEvent::FocusIn)
            m_p.busy.setTextBoxHasFocus(true);
        else if (event->type() == QEvent::FocusOut)
            m_p.busy.setTextBoxHasFocus(false);
    } else if (watched == &m_p.filterLabel) {
        if (event->type() == QEvent::MouseButtonRelease) {
            if (m_p.state.options.PlaySounds)
                GeneralFunctions::PlayClickSound();
            txtFilter_Change();
        } else if (event->type() == QEvent::MouseMove) {
            emit LabelHovered(&m_p.filterLabel);
        }
    }
    // False lets the widget handle the event itself as well.
    return false;
}
