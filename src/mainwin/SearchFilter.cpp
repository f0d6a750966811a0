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

SearchFilter::SearchFilter(const Parts& parts) : QObject(&parts.window), m_p(parts) {}

void SearchFilter::wire()
{
    m_txtFilter = m_p.window.findChild<QLineEdit*>(QStringLiteral("txtFilter"));
    const QList<QLabel*> labels = m_p.window.findChildren<QLabel*>();
    for (QLabel* l : labels)
        if (l->text() == QLatin1String("Search Filter"))
            m_lblFilter = l;
    if (m_txtFilter) {
        m_txtFilter->setEnabled(true);
        m_txtFilter->setToolTip(QStringLiteral("Selects object according to filter"));
        connect(m_txtFilter, &QLineEdit::textChanged, this, [this] { txtFilter_Change(); });
        m_txtFilter->installEventFilter(this);
    }
    if (m_lblFilter) {
        m_lblFilter->setObjectName(QStringLiteral("lblFilter"));
        m_lblFilter->setToolTip(QStringLiteral("Apply Search Filter"));
        m_lblFilter->setMouseTracking(true);
        m_lblFilter->installEventFilter(this);
    }
    if (QComboBox* address = m_p.address) {
        m_address = address->lineEdit() ? static_cast<QWidget*>(address->lineEdit()) : address;
        m_address->installEventFilter(this);
    }
}

void SearchFilter::txtFilter_Change()
{
    const QString text = m_txtFilter ? m_txtFilter->text() : QString();
    if (text.isEmpty())
        m_p.select.ClearSelectedObjects();
    else
        m_p.edit.FilterSelect(text);
}

bool SearchFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_txtFilter || watched == m_address) {
        if (event->type() == QEvent::FocusIn)
            m_p.busy.setTextBoxHasFocus(true);
        else if (event->type() == QEvent::FocusOut)
            m_p.busy.setTextBoxHasFocus(false);
    } else if (watched == m_lblFilter) {
        if (event->type() == QEvent::MouseButtonRelease) {
            if (m_p.state.options.PlaySounds)
                GeneralFunctions::PlayClickSound();
            txtFilter_Change();
        } else if (event->type() == QEvent::MouseMove) {
            // The hover highlight: the other link labels go back to grey, this one turns black.
            // The link follower names the quick links once it has wired them.
            static const QStringList kLinks{QStringLiteral("lblQuickLink"), QStringLiteral("lblMyComputer"),
                                            QStringLiteral("lblWebBrowser"),
                                            QStringLiteral("lblFileExplorer")};
            for (QLabel* l : m_p.window.findChildren<QLabel*>())
                if (kLinks.contains(l->objectName()))
                    l->setStyleSheet(QStringLiteral("color: #404040; font-size: 7pt"));
            m_lblFilter->setStyleSheet(QStringLiteral("color: #000000; font-size: 7pt"));
        }
    }
    return false;
}
