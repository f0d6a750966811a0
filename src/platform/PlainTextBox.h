#pragma once

#include <QPlainTextEdit>

// The program's multi-line text box. A paste or drop that carries no data does nothing: with no
// clipboard owner the system hands out an empty source, and the toolkit's own insertion of one
// ends the program.
class PlainTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
