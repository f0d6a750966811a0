#include "MsgBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>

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

// A label wraps only between words and is as wide as the box allows: a longer word or a text
// taller than a screen would be cut.
bool needsScrolling(const QString& text)
{
    constexpr qsizetype kLongestWord = 48, kLongestText = 1200;
    constexpr qsizetype kMostLines = 24;
    if (text.size() > kLongestText || text.count(QLatin1Char('\n')) > kMostLines)
        return true;
    qsizetype word = 0;
    for (const QChar c : text) {
        word = c.isSpace() ? 0 : word + 1;
        if (word > kLongestWord)
            return true;
    }
    return false;
}

// The text moves into a read-only box in the label's place, wrapping at any character and
// scrolling, so every part of it can be read.
void showScrolling(QMessageBox& box, const QString& text)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const int at = grid && label ? grid->indexOf(label) : -1;
    if (at < 0)
        return;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    auto* whole = new QPlainTextEdit(&box);
    whole->setObjectName(QStringLiteral("msgBoxWholeText"));
    whole->setReadOnly(true);
    whole->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    whole->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // A message's line ends are CR LF; the box breaks lines at LF alone.
    whole->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    whole->setMinimumSize(480, 220);
    label->clear();
    label->hide();
    grid->addWidget(whole, row, column, rows, columns);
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
    if (needsScrolling(r.text))
        showScrolling(*box, r.text);
    return box;
}
