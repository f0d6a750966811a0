#pragma once

#include <QFont>
#include <QString>
#include <span>

class QDialog;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSize;
class QTabWidget;
class QWidget;

// Pieces the property dialogs share: their font, their OK and Cancel row under the tabs, their
// multi-line text boxes and the dash rule of their border options.
namespace DialogParts {

// The dialogs' own face at a point size.
QFont uiFont(double size, bool bold = false);

// The fixed frame of a dialog: a title bar, no minimise or maximise button, a close box only when
// asked for, and a size the user cannot change (a window manager offers maximise for any window
// it may resize).
void fixedFrame(QDialog* dialog, const QSize& size, bool closeBox);

// The keyboard in the dialog's first box, unless the dialog has put it in a box it shows: the
// first text box, list or choice in Tab order that is shown and enabled, else the first control
// that takes Tab other than the tab row.
void keyboardToFirstBox(QDialog& dialog);

// A button that Enter does not press.
QPushButton* plainButton(const QString& caption, QWidget* parent);

struct OkCancel
{
    QPushButton* ok;
    QPushButton* cancel;
};

// The tabs over a right-aligned row of "&OK" (the default button) and "Cancel".
OkCancel layOutTabsWithOkCancel(QDialog* dialog, QTabWidget* tabs);

// A text box's text with the CR LF line ends of the page, and back with the cursor at its end.
QString crlfText(const QPlainTextEdit* box);
void setTextAtEnd(QPlainTextEdit* box, const QString& text);

// Dashes exist only at the width of one pixel: at any other width the style options and their
// panel are disabled and the solid style (option 1) is chosen.
void dashesOnlyAtOnePixel(std::span<QRadioButton* const> styles, QWidget* panel, int width);

} // namespace DialogParts
