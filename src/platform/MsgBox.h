#pragma once

#include "base/ProgramTexts.h"
#include "base/Service.h"
#include <QString>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

// Message boxes. Every box of the program goes through here so tests can answer it.
class MsgBox
{
public:
    enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
    enum class Icon { None, Critical, Question, Exclamation, Information };
    enum class Answer { Ok = 1, Cancel, Abort, Retry, Ignore, Yes, No };

    struct Request
    {
        QString text;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        QString title;
        int defaultButton = 0; // 0 the first button, 1 the second, ...
        QWidget* parent = nullptr;
    };

    using Answered = std::function<void(Answer)>;
    // Brings a box shown on its own to the front and gives it the keyboard, for when the user asks
    // for it again; nothing once the box has closed.
    using ToFront = std::function<void()>;

    virtual ~MsgBox() = default;
    virtual Answer show(const Request& request) = 0;
    // A box that came on the program's own account (see UnaskedWindows): it blocks no window and
    // takes the keyboard only from the user, who clicks it or moves to it, or asks for it again
    // (ToFront). `answered` is called once, when the box closes, with the button chosen. A box
    // that answers at once (a double that answers every box alike) answers it as it answers `show`.
    virtual ToFront showOnItsOwn(const Request& request, Answered answered)
    {
        const Answer answer = show(request);
        if (answered)
            answered(answer);
        return {};
    }

    static Answer ask(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                      const QString& title = ProgramTexts::kProgram, int defaultButton = 0,
                      QWidget* parent = nullptr)
    {
        return Service<MsgBox>::get().show({text, buttons, icon, title, defaultButton, parent});
    }
    static ToFront tell(const Request& request, Answered answered = {})
    {
        return Service<MsgBox>::get().showOnItsOwn(request, std::move(answered));
    }
    // The answer of a box closed without a button: its Cancel, else No, else its only button.
    static Answer closedAnswer(Buttons buttons);
    static std::unique_ptr<MsgBox> createReal();
    // The real box of a request, built but not shown. Its text is plain text whatever it holds, so
    // nothing in it is markup or a link; a text too long for the box, or with a word wider than it,
    // sits in a read-only text box that wraps anywhere and scrolls, so nothing is cut. Either way it
    // is laid out in bounded time whatever its length. What is copied from the text box, and Ctrl+C
    // on the box itself, give the text as it came; the box carries it for screen readers too.
    static std::unique_ptr<QMessageBox> createRealBox(const Request& request);
};
