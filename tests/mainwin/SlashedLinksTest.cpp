#include "LoadingTestSupport.h"
#include "PlaneTestSupport.h"

#include "mainwin/MapPageDocuments.h"
#include "mainwin/frmOpenError.h"
#include "selection/Select.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Links written with "/" as users of this system write them, on a page beside what they name.
class SlashedLinks : public LoadingWindow
{
protected:
    QString page;

    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("docs")));
        TestPages::write(path(QStringLiteral("sub/b.wvm")), TestPages::page({}, QStringLiteral("B")));
        TestPages::write(path(QStringLiteral("docs/x.txt")), "x");
        page = path(QStringLiteral("links.wvm"));
        QString body;
        int id = 0;
        for (const char* target :
             {"sub/b.wvm", "docs/x.txt", "docs/y.txt", "sub/gone.wvm", "nowhere/gone.wvm"}) {
            body += QStringLiteral("<Link><ID>%1</ID><X>%2</X><Y>40</Y><Width>80</Width><Height>60</Height>"
                                   "<Address>%3</Address><LinkType>2</LinkType><Text>%3</Text></Link>")
                        .arg(id)
                        .arg(40 + 160 * id)
                        .arg(QLatin1String(target));
            ++id;
        }
        TestPages::write(page, TestPages::page(body));
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        testDoubles().shell.reset();
        testDoubles().msgBox.shown.clear();
    }
    // The middle of the n-th link on the plane; the page stores places in pixels.
    static QPoint linkCentre(int n) { return QPoint(40 + 160 * n + 40, 40 + 30); }
    QString shellCalls() const
    {
        QStringList out;
        for (const auto& c : testDoubles().shell.calls)
            out << c.kind + QLatin1Char(':') + c.target;
        return out.join(QLatin1Char('|'));
    }
};

TEST_F(SlashedLinks, APageInAFolderBesideOpensInTheWindow)
{
    doubleClickOnPlane(*w, linkCentre(0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->page().sCurrentDocument != page; }));
    EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("sub/b.wvm")));
    EXPECT_EQ(shellCalls(), QString());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

TEST_F(SlashedLinks, AFileBesideOpensThroughTheShellAndAMissingOneIsAWebAddress)
{
    doubleClickOnPlane(*w, linkCentre(1));
    EXPECT_EQ(shellCalls(), QStringLiteral("openUrl:") +
                                QUrl::fromLocalFile(path(QStringLiteral("docs/x.txt"))).toString());

    // The same from the keyboard: the link selected with a click, then Enter where the focus is.
    testDoubles().shell.reset();
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, linkCentre(1));
    ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Return);
    EXPECT_EQ(shellCalls(), QStringLiteral("openUrl:") +
                                QUrl::fromLocalFile(path(QStringLiteral("docs/x.txt"))).toString());

    // Nothing of that name beside the page: it stays a web address.
    testDoubles().shell.reset();
    doubleClickOnPlane(*w, linkCentre(2));
    EXPECT_EQ(shellCalls(), QStringLiteral("openUrl:http://docs/y.txt"));
    EXPECT_EQ(w->page().sCurrentDocument, page);
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

// A page named beside the page is looked for there, also when its folder is missing: that it is not
// found is said as for any missing page, never by a web address that names no host.
TEST_F(SlashedLinks, AMissingPageBesideSaysTheFileIsNotFound)
{
    const struct
    {
        int link;
        const char* file;
    } cases[] = {{3, "sub/gone.wvm"}, {4, "nowhere/gone.wvm"}};
    const auto closeNotice = [] {
        if (frmOpenError* n = frmOpenError::current())
            n->close();
    };
    const auto closedAtTheEnd = qScopeGuard(closeNotice);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        closeNotice();
        doubleClickOnPlane(*w, linkCentre(c.link));
        const frmOpenError* notice = frmOpenError::current();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->lblAddress()->text(), path(QString::fromLatin1(c.file)));
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
        EXPECT_FALSE(w->state().bDownloading);
        EXPECT_EQ(w->page().sCurrentDocument, page);
    }
}

} // namespace
