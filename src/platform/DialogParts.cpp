/*
 * Sets up the frame, buttons, focus and text boxes of dialogs that the caller owns, keeping
 * nothing between calls. Buttons made here belong to the parent they are given.
 * keyboardToFirstBox() judges controls as they stand when it is called, so it belongs after they
 * are built, shown or hidden, and enabled.
 */
#include "DialogParts.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace DialogParts {

QFont uiFont(double size, bool bold)
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(size);
    f.setBold(bold);
    return f;
}

namespace {

bool takesText(const QWidget* w)
{
    // QTextEdit and QPlainTextEdit are unrelated classes, so each needs its own test. Read-only
    // boxes are refused, but a list or combo box counts even when nothing can be typed in it.
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(w))
        return !rich->isReadOnly();
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

} // namespace

void keyboardToFirstBox(QDialog& dialog)
{
    // isVisibleTo() tells whether the control would show once the dialog does, so this works
    // before the dialog is open and rules out controls on a tab page not in front. A control with
    // a focus proxy would only pass the focus on.
    const auto usable = [&](const QWidget* w) {
        return w && w->isVisibleTo(&dialog) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
               !w->focusProxy();
    };
    if (usable(dialog.focusWidget()) && !qobject_cast<QTabBar*>(dialog.focusWidget()))
        return;
    QWidget* control = nullptr;
    // The focus chain is a ring, so the walk ends on coming back to the dialog. A text box wins at
    // once; another control is only remembered, so a button ahead of the first text box does not
    // take the focus.
    for (QWidget* w = dialog.nextInFocusChain(); w && w != &dialog; w = w->nextInFocusChain()) {
        if (!usable(w))
            continue;
        if (takesText(w)) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!control && !qobject_cast<QTabBar*>(w))
            control = w;
    }
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

QPushButton* plainButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    // Push buttons in a dialog are auto-default, so one holding the focus would otherwise take
    // Enter from the default button.
    b->setAutoDefault(false);
    return b;
}

void fixedFrame(QDialog* dialog, const QSize& size, bool closeBox)
{
    // Every hint named: a window manager left to choose offers its usual buttons.
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    if (closeBox)
        flags |= Qt::WindowCloseButtonHint;
    // Changing the flags hides a window that is already shown, so call this before showing the
    // dialog.
    dialog->setWindowFlags(flags);
    // Never smaller than its laid-out controls need, which another font may make larger.
    dialog->setFixedSize(size.expandedTo(dialog->minimumSizeHint()));
}

OkCancel layOutTabsWithOkCancel(QDialog* dialog, QTabWidget* tabs)
{
    OkCancel row{new QPushButton(QStringLiteral("&OK"), dialog), nullptr};
    row.ok->setDefault(true);
    row.cancel = plainButton(QStringLiteral("Cancel"), dialog);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(row.ok);
    buttons->addWidget(row.cancel);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    return row;
}

QString crlfText(const QPlainTextEdit* box)
{
    return box->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

void setTextAtEnd(QPlainTextEdit* box, const QString& text)
{
    // Setting the text leaves the cursor at the start, hence the move.
    box->setPlainText(text);
    box->moveCursor(QTextCursor::End);
}

void dashesOnlyAtOnePixel(std::span<QRadioButton* const> styles, QWidget* panel, int width)
{
    const bool dashes = width == 1;
    for (QRadioButton* s : styles)
        s->setEnabled(dashes);
    // Needs at least two styles at any width other than 1. Going from 1 to 3 and back leaves the
    // solid style chosen: the earlier choice is not restored.
    if (!dashes)
        styles[1]->setChecked(true);
    panel->setEnabled(dashes);
}

} // namespace DialogParts
