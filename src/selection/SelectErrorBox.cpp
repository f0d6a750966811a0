/*
 * Shows number and description joined by a space, as in "7 Out of memory".
 */
#include "SelectErrorBox.h"

#include "platform/MsgBox.h"

void SelectErrorBox::show(long number, const QString& description)
{
    MsgBox::ask(QString::number(number) + QLatin1Char(' ') + description, MsgBox::Buttons::Ok,
                MsgBox::Icon::Critical);
}
