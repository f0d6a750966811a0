/*
 * Selects a line edit's text when it gains focus and, if asked to, swallows typed characters other
 * than digits.
 */
#include "ToolbarFieldFilter.h"

#include "platform/Sound.h"
#include "toolbar/basOvrelIFceComp.h"

#include <QKeyEvent>
#include <QLineEdit>

void ToolbarFieldFilter::install(QLineEdit* field, bool digitsOnly)
{
    // The field is the filter's parent and deletes it along with itself.
    field->installEventFilter(new ToolbarFieldFilter(field, digitsOnly));
}

bool ToolbarFieldFilter::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field)
        return false;
    if (event->type() == QEvent::FocusIn) {
        basOvrelIFceComp::SelectAllText(field);
        // Returning false lets the field still handle the event.
        return false;
    }
    if (event->type() != QEvent::KeyPress || !m_digitsOnly)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Keys that type nothing (arrows, Home, Delete) keep working.
    if (key->key() == Qt::Key_Delete || key->text().isEmpty())
        return false;
    const QChar c = key->text().at(0);
    // Backspace does produce text, so it has to be let through by key code.
    if ((c >= u'0' && c <= u'9') || key->key() == Qt::Key_Backspace)
        return false;
    Sound::get().beep();
    // True stops the key before the field sees it.
    return true;
}
