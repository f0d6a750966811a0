#include "MsgBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>
#include <QTextOption>

namespace {

using Answer = MsgBox::Answer;
using Buttons = MsgBox::Buttons;

QList<QPair<QMessageBox::StandardButton, Answer>> buttonsOf(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return {{QMessageBox::Ok, Answer::Ok}};
    case Buttons::OkCancel:
        return {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::AbortRetryIgnore:
        return {{QMessageBox::Abort, Answer::Abort},
                {QMessageBox::Retry, Answer::Retry},
                {QMessageBox::Ignore, Answer::Ignore}};
    case Buttons::YesNoCancel:
        return {{QMessageBox::Yes, Answer::Yes},
                {QMessageBox::No, Answer::No},
                {QMessageBox::Cancel, Answer::Cancel}};
    case Buttons::YesNo:
        return {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
    case Buttons::RetryCancel:
        return {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    }
    return {{QMessageBox::Ok, Answer::Ok}};
}

QMessageBox::Icon iconOf(MsgBox::Icon icon)
{
    switch (icon) {
    case MsgBox::Icon::None:
        break;
    case MsgBox::Icon::Critical:
        return QMessageBox::Critical;
    case MsgBox::Icon::Question:
        return QMessageBox::Question;
    case MsgBox::Icon::Exclamation:
        return QMessageBox::Warning;
    case MsgBox::Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The width beside the label in its row: the margins, the icon and whatever spaces them.
int besideLabel(const QGridLayout& grid, int labelAt)
{
    int row = 0, column = 0, rows = 1, columns = 1;
    grid.getItemPosition(labelAt, &row, &column, &rows, &columns);
    const QMargins margins = grid.contentsMargins();
    int width = margins.left() + margins.right();
    for (int i = 0; i < grid.count(); ++i) {
        int r = 0, c = 0, rs = 1, cs = 1;
        grid.getItemPosition(i, &r, &c, &rs, &cs);
        if (i != labelAt && r <= row && row < r + rs)
            width += grid.itemAt(i)->sizeHint().width() + qMax(0, grid.horizontalSpacing());
    }
    return width;
}

// Whether the label shows the whole text. It breaks lines only where a line may break (never inside
// a word, nor at a no-break space), so a part wider than the label, or a text taller than the
// screen allows, would be cut. Measured with the label's own font at the narrowest width the box
// gives a text that wraps: half the screen, at most 420 pixels, less what stands beside the label.
bool fitsLabel(QMessageBox& box, QLabel& label, const QGridLayout& grid, const QString& text)
{
    const QScreen* shownOn = box.screen();
    if (!shownOn)
        return false;
    box.ensurePolished();
    label.ensurePolished();
    const QRect screen = shownOn->availableGeometry();
    const int width = qMin(screen.width() / 2, 420) - besideLabel(grid, grid.indexOf(&label));
    QTextDocument laidOut;
    laidOut.setDocumentMargin(0);
    laidOut.setDefaultFont(label.font());
    QTextOption option = laidOut.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    laidOut.setDefaultTextOption(option);
    laidOut.setPlainText(text);
    laidOut.setTextWidth(width);
    return width > 0 && laidOut.idealWidth() <= width && laidOut.size().height() <= screen.height() / 2;
}

// The text moves into a read-only box in the label's place, wrapping at any character and
// scrolling, so every part of it can be read.
void showScrolling(QMessageBox& box, QLabel& label, QGridLayout& grid, const QString& text)
{
    int row = 0, column = 0, rows = 1, columns = 1;
    grid.getItemPosition(grid.indexOf(&label), &row, &column, &rows, &columns);
    auto* whole = new QPlainTextEdit(&box);
    whole->setObjectName(QStringLiteral("msgBoxWholeText"));
    whole->setReadOnly(true);
    whole->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    whole->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A message's line ends are CR LF; the box breaks lines at LF alone.
    whole->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    whole->setMinimumSize(480, 220);
    label.clear();
    label.hide();
    grid.addWidget(whole, row, column, rows, columns);
}

class QtMsgBox : public MsgBox
{
public:
    Answer show(const Request& r) override
    {
        const std::unique_ptr<QMessageBox> box = createRealBox(r);
        const auto buttons = buttonsOf(r.buttons);
        const int clicked = box->exec();
        for (const auto& b : buttons)
            if (b.first == clicked)
                return b.second;
        // Closing the box without a button counts as its cancel answer.
        for (const auto& b : buttons)
            if (b.second == Answer::Cancel)
                return Answer::Cancel;
        return r.buttons == Buttons::YesNo ? Answer::No : buttons.front().second;
    }
};

} // namespace

std::unique_ptr<MsgBox> MsgBox::createReal()
{
    return std::make_unique<QtMsgBox>();
}

std::unique_ptr<QMessageBox> MsgBox::createRealBox(const Request& r)
{
    auto box = std::make_unique<QMessageBox>(r.parent);
    box->setWindowTitle(r.title);
    // Messages carry names, addresses and answers from outside: never markup, never a link.
    box->setTextFormat(Qt::PlainText);
    box->setText(r.text);
    box->setIcon(iconOf(r.icon));
    const auto buttons = buttonsOf(r.buttons);
    QMessageBox::StandardButtons all;
    for (const auto& b : buttons)
        all |= b.first;
    box->setStandardButtons(all);
    if (r.defaultButton >= 0 && r.defaultButton < buttons.size())
        box->setDefaultButton(buttons[r.defaultButton].first);
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (grid && label && grid->indexOf(label) >= 0 && !fitsLabel(*box, *label, *grid, r.text))
        showScrolling(*box, *label, *grid, r.text);
    return box;
}
