#pragma once

#include <QObject>

class QLineEdit;

// Text fields of the property pages: all text selected when a field gets the focus, and in
// number fields only the digits and Backspace typed; any other character beeps and is dropped.
class ToolbarFieldFilter : public QObject
{
    Q_OBJECT

public:
    static void install(QLineEdit* field, bool digitsOnly);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ToolbarFieldFilter(QObject* parent, bool digitsOnly) : QObject(parent), m_digitsOnly(digitsOnly) {}
    bool m_digitsOnly;
};
