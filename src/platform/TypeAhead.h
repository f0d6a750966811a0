#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

// Keeps the keys a user types on while a modal dialog opens and hands them, in order, to the
// dialog's text box. Until the dialog holds the keyboard the keys still go to the window the user
// typed into, which the dialog already blocks, and would be lost however fast the dialog appears.
// Keys delivered to a blocked window's widgets are passed to the box at once. On X11 the toolkit
// drops keys for a blocked window before any widget sees them, so there the key events of the
// connection are watched from the start (watchKeys): those not yet delivered when the dialog
// opens and those typed until it has the keyboard are held and then sent to its window, in their
// order and ahead of every key typed after them. Lives for one run of the dialog.
class TypeAhead : public QObject
{
    Q_OBJECT
public:
    TypeAhead(QDialog& dialog, QWidget& box);
    ~TypeAhead() override;
    TypeAhead(const TypeAhead&) = delete;
    TypeAhead& operator=(const TypeAhead&) = delete;

    // Starts watching the key events of the window system, once per process; nothing where the
    // toolkit hands every key to a widget. Called before the first key that may open a dialog.
    static void watchKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dialogHasKeyboard() const;

    QDialog& m_dialog;
    QPointer<QWidget> m_box;
    bool m_routing = true; // keys reaching other windows go to the box
};
