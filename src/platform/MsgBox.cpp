#include "MsgBox.h"

#include <QMessageBox>

namespace {

class QtMsgBox : public MsgBox
{
public:
    Answer show(const Request& r) override
    {
        QMessageBox box(r.parent);
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.icon) {
        case Icon::None:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case Icon::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Icon::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Icon::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Icon::Information:
            box.setIcon(QMessageBox::Information);
            break;
        }
        QList<QPair<QMessageBox::StandardButton, Answer>> buttons;
        switch (r.buttons) {
        case Buttons::Ok:
            buttons = {{QMessageBox::Ok, Answer::Ok}};
            break;
        case Buttons::OkCancel:
            buttons = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Buttons::AbortRetryIgnore:
            buttons = {{QMessageBox::Abort, Answer::Abort},
                       {QMessageBox::Retry, Answer::Retry},
                       {QMessageBox::Ignore, Answer::Ignore}};
            break;
        case Buttons::YesNoCancel:
            buttons = {{QMessageBox::Yes, Answer::Yes},
                       {QMessageBox::No, Answer::No},
                       {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case Buttons::YesNo:
            buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}};
            break;
        case Buttons::RetryCancel:
            buttons = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
            break;
        }
        QMessageBox::StandardButtons all;
        for (const auto& b : buttons)
            all |= b.first;
        box.setStandardButtons(all);
        if (r.defaultButton >= 0 && r.defaultButton < buttons.size())
            box.setDefaultButton(buttons[r.defaultButton].first);
        const int clicked = box.exec();
        for (const auto& b : buttons)
            if (b.first == clicked)
                return b.second;
        // Closing the box without a button counts as its cancel answer.
        for (const auto& b : buttons)
            if (b.second == Answer::Cancel)
                return Answer::Cancel;
        return buttons.size() == 2 && r.buttons == Buttons::YesNo ? Answer::No : buttons.front().second;
    }
};

} // namespace

std::unique_ptr<MsgBox> MsgBox::createReal()
{
    return std::make_unique<QtMsgBox>();
}
