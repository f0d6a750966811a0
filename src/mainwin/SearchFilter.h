#pragma once

#include <QObject>

struct MainWinState;
class BusySwitch;
class EditCommands;
class QComboBox;
class QLabel;
class QLineEdit;
class Select;

// The search filter of the tool box: typing selects the objects whose text matches at once, an
// empty box clears the object selection, and its label applies the filter again. While the filter
// box or the address box has the focus, the page's keys and Paste leave the page alone.
class SearchFilter : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        MainWinState& state;
        Select& select;
        EditCommands& edit;
        QComboBox& addressBox; // its focus counts as the filter box's
        QLineEdit& filterBox;
        QLabel& filterLabel;
        BusySwitch& busy;
    };
    explicit SearchFilter(const Parts& parts, QObject* parent = nullptr);
    void wire();
    QLineEdit* txtFilter() const { return &m_p.filterBox; }

    // The Change handler of the box.
    void txtFilter_Change();

signals:
    // The pointer is over the filter's label: it takes the link labels' hover colours.
    void LabelHovered(QWidget* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Parts m_p;
    QWidget* m_address = nullptr;
};
