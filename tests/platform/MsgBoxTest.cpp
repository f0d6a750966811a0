#include "platform/MsgBox.h"

#include "support/RealMsgBox.h"
#include "support/TestDoubles.h"

#include <QScrollBar>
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
