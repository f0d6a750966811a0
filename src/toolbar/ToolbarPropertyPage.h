#pragma once

#include <QList>
#include <QWidget>

// A property page as a designer hosts it: it is given the selected controls, told when the
// selection changes and when to apply, and owns the changed flag that enables the host's Apply.
class ToolbarPropertyPage : public QWidget
{
    Q_OBJECT

public:
    explicit ToolbarPropertyPage(QWidget* parent = nullptr) : QWidget(parent) {}

    QList<QWidget*> SelectedControls;

    bool Changed() const { return m_changed; }
    void setChanged(bool value)
    {
        if (m_changed == value)
            return;
        m_changed = value;
        emit changedStateChanged(value);
    }

    virtual void SelectionChanged() = 0;
    virtual void ApplyChanges() = 0;

signals:
    void changedStateChanged(bool changed);

private:
    bool m_changed = false;
};
