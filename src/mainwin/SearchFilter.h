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
        QComboBox* address; // the address box, whose focus counts as the filter box's
        QWidget& window;    // holds the filter box and its label
        BusySwitch& busy;
    };
    explicit SearchFilter(const Parts& parts);
    void wire();
    QLineEdit* txtFilter() const { return m_txtFilter; }

    // The Change handler of the box.
    void txtFilter_Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Parts m_p;
    QLineEdit* m_txtFilter = nullptr;
    QLabel* m_lblFilter = nullptr;
    QWidget* m_address = nullptr;
};
