#include "platform/MsgBox.h"

#include "support/RealMsgBox.h"
#include "support/TestDoubles.h"

#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <gtest/gtest.h>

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

// Whether every part of the text is on screen: in the label, laid out with the label's font at its
// width, no line is wider and the lines are no taller than the label; in the read-only box, every
// line fits its width and the rest is a scroll away. Either way the box fits the screen.
void expectShownWhole(ShownRealBox& shown, const QString& text)
{
    const QRect screen = shown.box().screen()->availableGeometry();
    EXPECT_LE(shown.box().width(), screen.width());
    EXPECT_LE(shown.box().height(), screen.height());
    if (QPlainTextEdit* whole = shown.whole()) {
        EXPECT_TRUE(whole->isVisible());
        // As the characters stand: the plain text of a document has blanks for no-break spaces.
        const QString raw = whole->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
        EXPECT_EQ(raw, QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(whole->horizontalScrollBar()->maximum(), 0);
        return;
    }
    QLabel* label = shown.label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    const QRect area = label->contentsRect();
    QTextDocument laidOut;
    laidOut.setDocumentMargin(0);
    laidOut.setDefaultFont(label->font());
    QTextOption option = laidOut.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    laidOut.setDefaultTextOption(option);
    laidOut.setPlainText(text);
    laidOut.setTextWidth(area.width());
    EXPECT_LE(laidOut.idealWidth(), area.width());
    EXPECT_LE(laidOut.size().height(), area.height());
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
        EXPECT_EQ(whole->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(whole->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Every line fits the width; the rest is a scroll away.
        EXPECT_EQ(whole->horizontalScrollBar()->maximum(), 0);
        EXPECT_GT(whole->verticalScrollBar()->maximum(), 0);
        EXPECT_FALSE(shown.label()->isVisible());
        EXPECT_TRUE(shown.label()->text().isEmpty());
    }
}

} // namespace
