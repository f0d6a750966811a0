/*
 * Both overrides first check that the source is non-null and lists at least one format, and only
 * then pass it to QPlainTextEdit.
 */
#include "PlainTextBox.h"

#include <QMimeData>

namespace {

bool carriesData(const QMimeData* source)
{
    return source && !source->formats().isEmpty();
}

} // namespace

bool PlainTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return carriesData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData* source)
{
    if (carriesData(source))
        QPlainTextEdit::insertFromMimeData(source);
}
