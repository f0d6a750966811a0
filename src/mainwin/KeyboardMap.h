#pragma once

#include <QObject>

struct MainWinState;
class EditCommands;
class MainMenus;
class Navigation;
class Objects;
class PageLines;
class PageMediator;
class PageView;
class QKeyEvent;
class QWidget;
class Select;
class StyleWindows;
class qvtToolbar;

// The page's keyboard map. The window sees every key before the control with the focus: stopping
// a load, tools, scrolling, history, Tab through the objects, Ctrl with the numeric keypad for a
// joined object, the pop-up menu keys, Backspace for the page one level up, and type-to-edit. It
// consumes no key.
class KeyboardMap : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        MainWinState& state;
        Objects& objects;
        PageLines& lines;
        Select& select;
        MainMenus& menus;
        PageView& view;
        qvtToolbar* directionPad; // the first of the direction pads
        PageMediator& mediator;
        EditCommands& edit;
        Navigation& navigation;
        StyleWindows& styleWindows;
        QWidget& window; // the keys of this window are mapped
    };
    explicit KeyboardMap(const Parts& parts);
    ~KeyboardMap() override;

    void KeyDown(QKeyEvent& e);
    void KeyUp(QKeyEvent& e);

signals:
    // Enter on an object with a link: follow the link of the object in a slot.
    void OpenObjectLink(int index);
    // Home: the home page.
    void HomePageRequested();
    // The Menu key or Shift+F10: the pop-up menu of the selection, or of the page.
    void PopupMenuRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool scrollOrHistory(int key, bool alt);
    bool keypadObject(QKeyEvent& e);
    void typeToEdit(QKeyEvent& e);

    Parts m_p;
};
