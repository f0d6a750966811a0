#include "platform/MsgBox.h"

#include "support/RealMsgBox.h"
#include "support/TestDoubles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

MsgBox::Request request(const QString& text)
{
    MsgBox::Request r;
    r.text = text;
    r.buttons = MsgBox::Buttons::YesNoCancel;
    r.icon = MsgBox::Icon::Exclamation;
    r.title = QStringLiteral("zenLattice");
    r.defaultButton = 1;
    return r;
}

// Markup in a message is shown as the characters it is made of, and a click on it opens nothing,
// in the label of a short text as in the box of a long one.
TEST(RealMsgBox, MarkupIsTextAndOpensNothing)
{
    const QString texts[] = {
        QStringLiteral("<a href=\"file:///x.desktop\"><h1>OPEN</h1></a>\nThe specified path was not found."),
        QStringLiteral("/nonexistent/<a href=\"file:///home/user/Downloads/evil.desktop\"><h1>OPEN THE MOVED "
                       "REPORT HERE</h1></a>\nThe specified path was not found."),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        DesktopOpens desktop;
        {
            ShownRealBox shown(request(text));
            EXPECT_EQ(shown.box().textFormat(), Qt::PlainText);
            ASSERT_NE(shown.label(), nullptr);
            EXPECT_EQ(shown.label()->textFormat(), Qt::PlainText);
            EXPECT_EQ(shown.shownText(), text);
            shown.clickText();
        }
        EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(u' ').toStdString();
        EXPECT_TRUE(testDoubles().shell.calls.empty());
    }
}

// Whether every part of the text is on screen: in the label, as the label itself lays the text out
// at the size it was given, no line is wider and the lines are no taller than it; in the read-only
// box, the text a user copies from it is the text as it came, every line fits its width and the rest
// is a scroll away. Either way the box fits the screen.
void expectShownWhole(ShownRealBox& shown, const QString& text)
{
    const QRect screen = shown.box().screen()->availableGeometry();
    EXPECT_LE(shown.box().width(), screen.width());
    EXPECT_LE(shown.box().height(), screen.height());
    if (QPlainTextEdit* whole = shown.whole()) {
        EXPECT_TRUE(whole->isVisible());
        EXPECT_TRUE(shown.label()->text().isEmpty());
        EXPECT_TRUE(shown.shownText() == text);
        EXPECT_EQ(whole->horizontalScrollBar()->maximum(), 0);
        return;
    }
    QLabel* label = shown.label();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), text);
    // A wrapping label needs its widest unbreakable part across and its lines at its width down;
    // one that does not wrap, its one size.
    const QSize needed = label->wordWrap()
                             ? QSize(label->minimumSizeHint().width(), label->heightForWidth(label->width()))
                             : label->sizeHint();
    EXPECT_LE(needed.width(), label->width());
    EXPECT_LE(needed.height(), label->height());
    EXPECT_TRUE(shown.box().rect().contains(label->geometry()));
}

// Whatever its words are made of, a question or message is shown whole: a word of wide characters,
// a file name whose words are joined by no-break spaces, marks written out, a sentence that wraps.
TEST(RealMsgBox, EveryTextIsShownWhole)
{
    const QString question =
        QStringLiteral("WWW SECURITY WARNING:\r\n\r\nDo you really want to run or open \r\n");
    const auto joined = [](QChar join) {
        QStringList words;
        for (int i = 0; i < 24; ++i)
            words << QStringLiteral("report%1").arg(i);
        return QStringLiteral("/home/me/Downloads/") + words.join(join) + QStringLiteral(".txt") +
               QStringLiteral("\nThe specified file was not found.");
    };
    const QString texts[] = {
        QStringLiteral("The specified file was not found."),
        QStringLiteral(
            "Error sending mail. Make sure that you have your email client correctly installed and "
            "configured. ")
            .repeated(4),
        question + QStringLiteral("\"/bin/sh\" -c \"x=") + QString(39, QChar(0x2E3B)) +
            QStringLiteral(";reboot\" ?"),
        question + QStringLiteral("\"/bin/sh\" -c \"x=") + QString(120, QChar(0xFDFD)) +
            QStringLiteral(";reboot\" ?"),
        question + QStringLiteral("sh -c \"x") + QStringLiteral("<U+0301>").repeated(40) +
            QStringLiteral(";reboot\" ?"),
        joined(QChar(0x00A0)),
        joined(QChar(0x202F)),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        ShownRealBox shown(request(text));
        expectShownWhole(shown, text);
    }
}

// A word wider than the box, or a text taller than it, is read whole in a box that wraps anywhere
// and scrolls; nothing of it is cut.
TEST(RealMsgBox, ALongWordOrTextIsReadWhole)
{
    const QString word =
        QStringLiteral("x=") + QString(6000, QLatin1Char('A')) + QStringLiteral(";touch ~/PWNED");
    const QString lines = QStringLiteral("line\n").repeated(80) + QStringLiteral("last");
    for (const QString& text : {QStringLiteral("Do you really want to run or open \r\n") + word, lines}) {
        ShownRealBox shown(request(text));
        QPlainTextEdit* whole = shown.whole();
        ASSERT_NE(whole, nullptr);
        EXPECT_TRUE(whole->isVisible());
        EXPECT_TRUE(whole->isReadOnly());
        EXPECT_EQ(shown.shownText(), text);
        EXPECT_EQ(whole->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Every line fits the width; the rest is a scroll away.
        EXPECT_EQ(whole->horizontalScrollBar()->maximum(), 0);
        EXPECT_GT(whole->verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(shown.label()->isVisible());
        EXPECT_TRUE(shown.label()->text().isEmpty());
    }
}

// What the box holds is copied as it came, every character of it: all of it or a part selected in
// the scrolling box, or the whole text by Ctrl+C on the box itself, which carries the text for
// screen readers too while its label stays empty.
TEST(RealMsgBox, CopyGivesTheTextAsItCame)
{
    const QString ends = QStringLiteral("a") + QChar(QChar::ParagraphSeparator) + QStringLiteral("b") +
                         QChar(0xFDD0) + QStringLiteral("c") + QChar(0xFDD1) + QStringLiteral("d\re\r\n\nf") +
                         QChar(QChar::LineSeparator) + QStringLiteral("g\n") + QString(1500, u'h') +
                         QStringLiteral("\r\n");
    const QString texts[] = {
        QStringLiteral("The specified file was not found.\r\n/home/me/a.wvm"),
        ends.repeated(100),
        QStringLiteral("x") + QString(5000, QChar(QChar::ParagraphSeparator)) + QChar(0xFDD0),
    };
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        ShownRealBox shown(request(text));
        EXPECT_EQ(shown.shownText(), text);
        if (QPlainTextEdit* whole = shown.whole()) {
            EXPECT_TRUE(shown.label()->text().isEmpty());
            EXPECT_EQ(shown.box().accessibleDescription(), text);
            if (text.startsWith(ends)) {
                // From the "b" to the "g" of the first round.
                QTextCursor part(whole->document());
                part.setPosition(whole->document()->find(QStringLiteral("b")).selectionStart());
                part.setPosition(whole->document()->find(QStringLiteral("g")).selectionEnd(),
                                 QTextCursor::KeepAnchor);
                whole->setTextCursor(part);
                clipboard->clear();
                QTest::keyClick(whole, Qt::Key_C, Qt::ControlModifier);
                const qsizetype b = text.indexOf(u'b');
                EXPECT_EQ(clipboard->text(), text.mid(b, text.indexOf(u'g') + 1 - b));
            }
        } else {
            EXPECT_EQ(shown.box().text(), text);
        }
        // Ctrl+C on the box, its button having the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown.box()));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_NE(qobject_cast<QAbstractButton*>(focus), nullptr);
        clipboard->clear();
        QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(clipboard->text(), text);
        clipboard->clear();
    }
}

// Texts that reach a box from a page or a server, however long and whatever they are made of, are
// held whole: a command with a huge argument as its question shows it, megabytes of words, a letter
// carrying a hundred thousand marks or a mere two thousand, lines without end.
TEST(RealMsgBox, HugeTextsAreHeldWhole)
{
    const QString question =
        QStringLiteral("WWW SECURITY WARNING:\r\n\r\nDo you really want to run or open \r\n");
    QString words;
    for (int i = 0; words.size() < 1024 * 1024; ++i)
        words += QStringLiteral("w%1 ").arg(i % 97);
    struct Case
    {
        const char* name;
        QString text;
    };
    const Case cases[] = {
        {"1 MB argument",
         question + QStringLiteral("/usr/bin/printf ") + QString(1024 * 1024, u'A') + QStringLiteral(" ?")},
        {"250 KB argument",
         question + QStringLiteral("/usr/bin/printf ") + QString(250 * 1024, u'A') + QStringLiteral(" ?")},
        {"1 MB of short words", words},
        {"a letter with 100,000 marks", QStringLiteral("/home/me/x") + QString(100000, QChar(0x0301)) +
                                            QStringLiteral("\nThe specified file was not found.")},
        {"a letter with 2,000 marks", QStringLiteral("x") + QString(2000, QChar(0x0301))},
        {"marks between surrogate pairs",
         (QStringLiteral("\U0001D400") + QString(3, QChar(0x0301)) + QStringLiteral("\U0001F600"))
             .repeated(40000)},
        {"900 KB of lines", QStringLiteral("note\r\n").repeated(150 * 1024)},
        {"1 MB of line ends", QStringLiteral("\n").repeated(1024 * 1024)},
        {"line ends of every kind, long lines between",
         (QStringLiteral("a\r\n\nb") + QChar(QChar::LineSeparator) + QStringLiteral("c\n") +
          QString(1500, u'd') + QChar(QChar::LineSeparator) + QString(999, u'e') + u'\n')
             .repeated(400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownRealBox shown(request(c.text));
        expectShownWhole(shown, c.text);
        // Far more than a screen holds: the rest is a scroll away.
        if (c.text.size() > 100000) {
            ASSERT_NE(shown.whole(), nullptr);
            EXPECT_GT(shown.whole()->verticalScrollBar()->maximum(), 0);
        }
    }
}

} // namespace

namespace {

// The box shown on the program's own account, while it is on screen.
QMessageBox* shownOnItsOwn()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// A box that comes on its own blocks no window and is not to be activated; it answers once, with
// the button the user clicked, or as closed when it goes with its window.
TEST(RealMsgBox, ABoxShownOnItsOwnBlocksNothingAndAnswersOnce)
{
    const std::unique_ptr<MsgBox> real = MsgBox::createReal();
    struct Case
    {
        const char* name;
        std::function<void(QMessageBox&, std::unique_ptr<QWidget>&)> close;
        MsgBox::Answer answer;
    };
    const Case cases[] = {
        {"Yes clicked",
         [](QMessageBox& b, auto&) { QTest::mouseClick(b.button(QMessageBox::Yes), Qt::LeftButton); },
         MsgBox::Answer::Yes},
        {"No clicked",
         [](QMessageBox& b, auto&) { QTest::mouseClick(b.button(QMessageBox::No), Qt::LeftButton); },
         MsgBox::Answer::No},
        {"gone with its window", [](QMessageBox&, auto& owner) { owner.reset(); }, MsgBox::Answer::No},
        {"closed by the user", [](QMessageBox& b, auto&) { b.close(); }, MsgBox::Answer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = std::make_unique<QWidget>();
        owner->show();
        std::vector<MsgBox::Answer> answers;
        MsgBox::Request r = request(QStringLiteral("New version?"));
        r.buttons = MsgBox::Buttons::YesNo;
        r.parent = owner.get();
        real->showOnItsOwn(r, [&](MsgBox::Answer a) { answers.push_back(a); });
        QMessageBox* box = shownOnItsOwn();
        ASSERT_NE(box, nullptr);
        const auto closed = qScopeGuard([&] {
            if (QMessageBox* left = shownOnItsOwn())
                left->close();
        });
        EXPECT_EQ(box->windowModality(), Qt::NonModal);
        EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
        EXPECT_TRUE(answers.empty());
        c.close(*box, owner);
        // Also once the closed box is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(shownOnItsOwn(), nullptr);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.answer);
    }
}

// Asked for again, a box that came on its own comes to the front and takes the keyboard: a key the
// user types then answers it. Once it has closed, asking for it does nothing.
TEST(RealMsgBox, ABoxShownOnItsOwnComesToTheFrontWhenAskedFor)
{
    const std::unique_ptr<MsgBox> real = MsgBox::createReal();
    QWidget owner;
    owner.show();
    std::vector<MsgBox::Answer> answers;
    MsgBox::Request r = request(QStringLiteral("New version?"));
    r.buttons = MsgBox::Buttons::YesNo;
    r.defaultButton = 0;
    r.parent = &owner;
    const MsgBox::ToFront toFront = real->showOnItsOwn(r, [&](MsgBox::Answer a) { answers.push_back(a); });
    QMessageBox* box = shownOnItsOwn();
    ASSERT_NE(box, nullptr);
    const auto closed = qScopeGuard([&] {
        if (QMessageBox* left = shownOnItsOwn())
            left->close();
    });
    // The user is in the window behind it. (A box counts as active while its owner is: the
    // application's active window tells them apart.)
    const auto active = [](QWidget* w) {
        return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
    };
    owner.activateWindow();
    ASSERT_TRUE(active(&owner));
    ASSERT_TRUE(toFront);
    toFront();
    ASSERT_TRUE(active(box));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), box);
    QTest::keyClick(focus, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownOnItsOwn(), nullptr);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], MsgBox::Answer::Yes);

    owner.activateWindow();
    ASSERT_TRUE(active(&owner));
    toFront();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownOnItsOwn(), nullptr);
    EXPECT_EQ(QApplication::activeWindow(), &owner);
}

} // namespace
