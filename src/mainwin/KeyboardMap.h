#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class frmMainWin;

// The page's keyboard map. The window sees every key before the control with the focus: stopping
// a load, tools, scrolling, history, Tab through the objects, Ctrl with the numeric keypad for a
// joined object, Backspace for the page one level up, and type-to-edit. It consumes no key.
class KeyboardMap : public QObject
{
    Q_OBJECT
public:
    explicit KeyboardMap(frmMainWin& w);
    ~KeyboardMap() override;

    void KeyDown(QKeyEvent& e);
    void KeyUp(QKeyEvent& e);

    // Follows the link of the object in a slot; wired to the link follower.
    std::function<void(int index)> OpenObjectLink;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool scrollOrHistory(int key, bool alt);
    bool keypadObject(QKeyEvent& e);
    void typeToEdit(QKeyEvent& e);

    frmMainWin& m_w;
};
