#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "PlaneTestSupport.h"

#include "commands/ProgramSearch.h"
#include "commands/RunCommand.h"
#include "commands/StartState.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "platform/CPath.h"
#include "xml/XmlDocument.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

const QString kMime = QStringLiteral("application/x-zenlattice");

// A page from the web with a run link and an open link, copied whole.
class ClipboardTrust : public LoadingWindow
{
protected:
    LoopbackServer server;
    QString run, web;
    TestDoubles& doubles = testDoubles();

    void SetUp() override
    {
        run = QStringLiteral("/usr/bin/touch ") + path(QStringLiteral("pwned"));
        server.routes[QStringLiteral("/page.wvm")] = {
            "200 OK", TestPages::page(TestPages::link(0, run, 1, 10) +
                                      TestPages::link(1, QStringLiteral("http://example.org/a"), 2, 200))};
        web = server.url(QStringLiteral("/page.wvm"));
        LoadResult r(loader);
        w->navigation().NavigateTo(web, PageTrust::Trusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait());
        ASSERT_TRUE(r.loaded);
        ASSERT_TRUE(loader.untrusted());
        focusPage(*w);
        w->items().mnuSelectAll->trigger();
        w->items().mnuCopy->trigger();
        doubles.msgBox.reset();
        doubles.shell.reset();
    }
    // The user clicks an empty spot of the page, taking the keyboard from the address box.
    static void focusPage(frmMainWin& win)
    {
        ASSERT_TRUE(FocusKeys::activate(win));
        QTest::mouseClick(win.drawPlane(), Qt::LeftButton, {}, QPoint(600, 400));
        ASSERT_FALSE(win.state().bTextBoxHasFocus);
    }
    static XmlNode fragmentRoot(XmlDocument& doc)
    {
        EXPECT_TRUE(doc.loadXml(QString::fromUtf8(QGuiApplication::clipboard()->mimeData()->data(kMime))));
        return doc.documentElement();
    }
    // Pastes into a window with the answer given to any question; whether one was asked.
    bool paste(frmMainWin& win, MsgBox::Answer answer)
    {
        doubles.msgBox.reset();
        doubles.msgBox.script.push_back(answer);
        win.items().mnuPaste->trigger();
        if (doubles.msgBox.shown.empty())
            return false;
        const MsgBox::Request& q = doubles.msgBox.shown[0];
        EXPECT_EQ(doubles.msgBox.shown.size(), 1u);
        EXPECT_TRUE(q.text.startsWith(QStringLiteral("WWW SECURITY WARNING:"))) << q.text.toStdString();
        EXPECT_TRUE(q.text.contains(QStringLiteral("1 run link and 1 open link"))) << q.text.toStdString();
        EXPECT_EQ(q.buttons, MsgBox::Buttons::YesNo);
        EXPECT_EQ(q.defaultButton, 1); // No
        return true;
    }
};

TEST_F(ClipboardTrust, CopiedFromTheWebAndPastedIntoANewPageAsksFirst)
{
    XmlDocument doc;
    EXPECT_EQ(fragmentRoot(doc).attribute(QStringLiteral("Untrusted")), QStringLiteral("1"));

    w->items().mnuNew->trigger();
    ASSERT_FALSE(loader.untrusted());
    ASSERT_TRUE(w->page().sCurrentDocument.isEmpty());
    Objects& store = w->ObjectStorage();

    // No pastes nothing.
    EXPECT_TRUE(paste(*w, MsgBox::Answer::No));
    EXPECT_EQ(store.GetNumberOfObjects(), 0);

    // Yes pastes, and the links are then the user's own: the run link runs on a double click.
    EXPECT_TRUE(paste(*w, MsgBox::Answer::Yes));
    ASSERT_EQ(linkTargets(store), (QStringList{run, QStringLiteral("http://example.org/a")}));
    doubles.msgBox.reset();
    const ObjectPos at = store.Slot(0).Obj.Pos;
    doubleClickOnPlane(*w, pixel(at.Left + at.Width / 2, at.Top + at.Height / 2));
    EXPECT_TRUE(doubles.msgBox.shown.empty());
    ASSERT_EQ(doubles.shell.calls.size(), 1u);
    EXPECT_EQ(doubles.shell.calls[0].kind, QStringLiteral("run"));
    EXPECT_EQ((QStringList{doubles.shell.calls[0].target} + doubles.shell.calls[0].arguments).join(' '), run);

    // What is copied from the trusted page now carries no mark and pastes without a question.
    w->items().mnuSelectAll->trigger();
    w->items().mnuCopy->trigger();
    EXPECT_FALSE(fragmentRoot(doc).hasAttribute(QStringLiteral("Untrusted")));
    EXPECT_FALSE(paste(*w, MsgBox::Answer::No));
    EXPECT_EQ(store.GetNumberOfObjects(), 4);
}

TEST_F(ClipboardTrust, TheMarkTravelsToOtherWindowsAndOnlyTrustedPagesAsk)
{
    // Onto a page that is not trusted itself, with browser mode switched off so that it can be
    // edited: no question, its links ask when followed.
    w->items().mnuBrowserMode->trigger();
    ASSERT_FALSE(w->state().bBrowserMode());
    ASSERT_TRUE(loader.untrusted());
    EXPECT_FALSE(paste(*w, MsgBox::Answer::No));
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 4);

    auto other = startedWindow();
    other->state().bStartupFailed = true; // closes without writing settings
    focusPage(*other);
    EXPECT_TRUE(paste(*other, MsgBox::Answer::No));
    EXPECT_EQ(other->ObjectStorage().GetNumberOfObjects(), 0);
    EXPECT_TRUE(paste(*other, MsgBox::Answer::Yes));
    EXPECT_EQ(other->ObjectStorage().GetNumberOfObjects(), 2);

    // A fragment from a page that is not trusted but without links brings nothing to ask about.
    const QString plain = QStringLiteral(
        "<MapPage Untrusted=\"1\"><Object><ID>0</ID><X>4</X><Y>4</Y><Width>95</Width><Height>42</Height>"
        "</Object></MapPage>");
    auto* data = new QMimeData;
    data->setData(kMime, plain.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(paste(*other, MsgBox::Answer::No));
    EXPECT_EQ(other->ObjectStorage().GetNumberOfObjects(), 3);
}

// A rectangle, an ellipse and a text carry links as well as link objects do: copied from a page
// from the web, or from a local page reached from one, they are counted by the paste question, and
// the targets that name a place travel as absolute addresses; a run link's command stays as it is.
TEST_F(ClipboardTrust, ShapesAndTextsCarryingRunLinksAskBeforeTheyArePasted)
{
    const QString tool = path(QStringLiteral("tool.sh"));
    TestPages::write(tool, "#!/bin/sh\n");
    const auto shape = [](int id, int type, const QString& address, int x, int linkType) {
        return QStringLiteral("<Object><ID>%1</ID><Type>%2</Type><X>%3</X><Y>20</Y><Width>60</Width>"
                              "<Height>40</Height><Address>%4</Address><LinkType>%5</LinkType></Object>")
            .arg(id)
            .arg(type)
            .arg(x)
            .arg(address.toHtmlEscaped())
            .arg(linkType);
    };
    const QString command = QStringLiteral("\"sh\" -c \"id > ") + path(QStringLiteral("PWNED")) + u'"';
    const QString shapes = shape(0, ObjectKind::Rectangle, command, 20, 1) +
                           shape(1, ObjectKind::Ellipse, QStringLiteral("tool.sh"), 120, 2) +
                           shape(2, ObjectKind::Text, command, 220, 1);
    const QString local = path(QStringLiteral("local.wvm"));
    TestPages::write(local, TestPages::page(shapes));
    server.routes[QStringLiteral("/shapes.wvm")] = {"200 OK", TestPages::page(shapes)};
    server.routes[QStringLiteral("/to-local.wvm")] = {"200 OK",
                                                      TestPages::page(TestPages::link(0, local, 2))};

    for (const bool fromLocal : {false, true}) {
        SCOPED_TRACE(fromLocal ? "a local page reached from the web" : "a page from the web");
        doubles.shell.reset();
        doubles.msgBox.reset();
        doubles.msgBox.script.push_back(MsgBox::Answer::No); // the pasted page is not saved
        LoadResult r(loader);
        w->navigation().NavigateTo(
            server.url(fromLocal ? QStringLiteral("/to-local.wvm") : QStringLiteral("/shapes.wvm")),
            PageTrust::Trusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait());
        if (fromLocal) {
            w->links().OpenObjectLink(0);
            ASSERT_EQ(w->page().sCurrentDocument, local);
        }
        ASSERT_TRUE(loader.untrusted());
        focusPage(*w);
        w->items().mnuSelectAll->trigger();
        w->items().mnuCopy->trigger();
        if (fromLocal) {
            XmlDocument doc;
            EXPECT_TRUE(fragmentRoot(doc).xml().contains(tool.toHtmlEscaped()));
        }
        w->items().mnuNew->trigger();
        ASSERT_FALSE(loader.untrusted());
        Objects& store = w->ObjectStorage();

        doubles.msgBox.reset();
        doubles.msgBox.script.push_back(MsgBox::Answer::No);
        w->items().mnuPaste->trigger();
        ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
        EXPECT_TRUE(doubles.msgBox.shown[0].text.contains(QStringLiteral("2 run links and 1 open link")))
            << doubles.msgBox.shown[0].text.toStdString();
        EXPECT_EQ(store.GetNumberOfObjects(), 0);
        EXPECT_TRUE(doubles.shell.calls.empty());

        // Yes makes them the user's own: a double click then runs what the rectangle carries.
        doubles.msgBox.reset();
        doubles.msgBox.script.push_back(MsgBox::Answer::Yes);
        w->items().mnuPaste->trigger();
        ASSERT_EQ(store.GetNumberOfObjects(), 3);
        doubles.msgBox.reset();
        doubles.shell.reset();
        QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, QPoint(600, 400)); // the selection ends
        const ObjectPos at = store.Slot(0).Obj.Pos;
        doubleClickOnPlane(*w, pixel(at.Left + at.Width / 2, at.Top + at.Height / 2));
        ASSERT_EQ(doubles.shell.calls.size(), 1u);
        EXPECT_EQ(doubles.shell.calls[0].kind, QStringLiteral("run"));
        // A bare name is the search path's program, by its full path, on a new page too.
        EXPECT_EQ(doubles.shell.calls[0].target,
                  ProgramSearch::find(StartState::current(), QStringLiteral("sh"), true));
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("PWNED"))));
    }
}

} // namespace
