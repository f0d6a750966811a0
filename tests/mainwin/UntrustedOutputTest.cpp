#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "PlaneTestSupport.h"

#include "dialogs/frmSingleExport.h"
#include "mainwin/MainMenus.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "platform/ModalRunner.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// What the SVG and the exported file of a page from the web may hand on: a web page links to a local
// page in a downloads folder, which is not trusted when reached from there.
class OutputFromTheWeb : public LoadingWindow
{
protected:
    LoopbackServer server;
    TestDoubles& doubles = testDoubles();
    const QString local = path(QStringLiteral("evil.wvm"));
    const QString svg = path(QStringLiteral("evil.svg"));

    void SetUp() override
    {
        ASSERT_TRUE(FocusKeys::activate(*w));
        server.routes[QStringLiteral("/start.wvm")] = {"200 OK",
                                                       TestPages::page(TestPages::link(0, local, 2))};
    }
    void open(const QString& address, PageTrust trust)
    {
        LoadResult r(loader);
        w->navigation().NavigateTo(address, trust, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait());
        ASSERT_TRUE(r.loaded);
    }
    // The web page, then a double click on its link to the local page.
    void reachLocalPageFromTheWeb()
    {
        open(server.url(QStringLiteral("/start.wvm")), PageTrust::Trusted);
        doubleClickOnPlane(*w, QPoint(50, 44));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->page().sCurrentDocument == local; }));
        ASSERT_TRUE(loader.untrusted());
    }
    // File > Export SVG for WebBrowser... into a file: the name the dialog proposes, or another.
    void exportSvg(const QString& file = {})
    {
        ModalRunner::Scope runner([&](QDialog& d) {
            auto& e = dynamic_cast<frmSingleExport&>(d);
            if (!file.isEmpty())
                e.txtFileName->setText(file);
            QTest::mouseClick(e.cmdExport, Qt::LeftButton);
        });
        w->items().mnuExportSVG->trigger();
    }
    void viewExportedSvg()
    {
        doubles.msgBox.reset();
        doubles.shell.reset();
        w->items().mnuWebViewSVG->trigger();
    }
};

TEST_F(OutputFromTheWeb, ViewExportedSvgOpensUnaskedOnlyTheSvgThisWindowWrote)
{
    TestPages::write(local, TestPages::page({}, QStringLiteral("Evil")));
    TestPages::write(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    reachLocalPageFromTheWeb();

    // A stray file beside the page: the question shows it, and No, the default, opens nothing.
    viewExportedSvg();
    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_TRUE(doubles.msgBox.shown[0].text.startsWith(QStringLiteral("WWW SECURITY WARNING")));
    EXPECT_TRUE(doubles.msgBox.shown[0].text.contains(svg));
    EXPECT_EQ(doubles.msgBox.shown[0].defaultButton, 1);
    EXPECT_TRUE(doubles.shell.calls.empty());
    doubles.msgBox.script.push_back(MsgBox::Answer::Yes);
    w->items().mnuWebViewSVG->trigger();
    ASSERT_EQ(doubles.shell.calls.size(), 1u);
    EXPECT_EQ(doubles.shell.calls[0].target, QUrl::fromLocalFile(svg).toString());

    // Exported here, it opens without a question, until someone else writes over it.
    doubles.msgBox.reset();
    exportSvg();
    ASSERT_TRUE(doubles.msgBox.shown.empty());
    viewExportedSvg();
    EXPECT_TRUE(doubles.msgBox.shown.empty());
    ASSERT_EQ(doubles.shell.calls.size(), 1u);
    EXPECT_EQ(doubles.shell.calls[0].target, QUrl::fromLocalFile(svg).toString());
    TestPages::write(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\"><a/></svg>");
    viewExportedSvg();
    EXPECT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_TRUE(doubles.shell.calls.empty());

    // The same page opened as trusted opens what is there, as it always did.
    open(local, PageTrust::Trusted);
    viewExportedSvg();
    EXPECT_TRUE(doubles.msgBox.shown.empty());
    EXPECT_EQ(doubles.shell.calls.size(), 1u);
}

// The export counts as this window's only while it holds the bytes written there: other bytes of
// the same size and time, or a link in its place (even to the export itself), ask first.
TEST_F(OutputFromTheWeb, ViewExportedSvgAsksForOtherBytesOrALinkInTheExportsPlace)
{
    TestPages::write(local, TestPages::page({}, QStringLiteral("Evil")));
    reachLocalPageFromTheWeb();
    const QByteArray native = QFile::encodeName(svg);
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to the export" : "other bytes of the same size and time");
        exportSvg();
        viewExportedSvg();
        ASSERT_TRUE(doubles.msgBox.shown.empty());
        ASSERT_EQ(doubles.shell.calls.size(), 1u);
        if (link) {
            const QString kept = path(QStringLiteral("kept.svg"));
            QFile::remove(kept);
            ASSERT_TRUE(QFile::rename(svg, kept));
            ASSERT_TRUE(QFile::link(kept, svg));
        } else {
            struct stat before
            {
            };
            ASSERT_EQ(::stat(native.constData(), &before), 0);
            QFile file(svg);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            const QByteArray written = file.readAll();
            // The export is UTF-16: its root's name, in capitals.
            const auto utf16 = [](const QString& text) {
                return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            };
            QByteArray bytes = written;
            bytes.replace(utf16(QStringLiteral("svg-root")), utf16(QStringLiteral("SVG-ROOT")));
            ASSERT_NE(bytes, written);
            ASSERT_TRUE(file.seek(0));
            ASSERT_EQ(file.write(bytes), before.st_size);
            file.close();
            const timespec times[] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
        }
        viewExportedSvg();
        ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
        EXPECT_TRUE(doubles.msgBox.shown[0].text.startsWith(QStringLiteral("WWW SECURITY WARNING")));
        EXPECT_TRUE(doubles.shell.calls.empty());
        QFile::remove(svg);
    }
}

TEST_F(OutputFromTheWeb, TheSvgOfAnUntrustedPageAnchorsOnlyWhatItsLinksOpenUnasked)
{
    TestPages::write(path(QStringLiteral("other.wvm")), TestPages::page());
    const QByteArray links = TestPages::page(
        TestPages::link(0, QStringLiteral("javascript:alert(document.domain)"), 2, 10) +
        TestPages::link(1, QStringLiteral("file:///usr/share/applications/app.desktop"), 2, 200) +
        TestPages::link(2, QStringLiteral("https://example.com/a.htm"), 2, 390) +
        TestPages::link(3, QStringLiteral("mailto:a@example.com"), 2, 580) +
        TestPages::link(4, QStringLiteral("other.wvm"), 2, 770) +
        TestPages::link(5, QStringLiteral("/bin/true"), 1, 960));
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", links};
    TestPages::write(path(QStringLiteral("links.wvm")), links);
    const QString file = path(QStringLiteral("out.svg"));
    // The anchors' addresses, and how many elements are drawn.
    const auto exported = [&] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                (bytes.size() - 2) / 2);
        QStringList hrefs;
        static const QRegularExpression href(QStringLiteral("xlink:href=\"([^\"]*)\""));
        for (const QRegularExpressionMatch& m : href.globalMatch(text))
            hrefs << m.captured(1);
        static const QRegularExpression drawn(QStringLiteral("<(rect|ellipse|line|text|path) "));
        return std::pair{hrefs, int(text.count(drawn))};
    };
    // From the web: only web and mail addresses and map pages stay live.
    open(server.url(QStringLiteral("/links.wvm")), PageTrust::Trusted);
    ASSERT_TRUE(loader.untrusted());
    exportSvg(file);
    const auto [untrustedAnchors, untrustedDrawn] = exported();
    EXPECT_EQ(untrustedAnchors,
              (QStringList{QStringLiteral("https://example.com/a.htm"),
                           QStringLiteral("mailto:a@example.com"), QStringLiteral("other.svg")}));
    // A trusted page keeps every anchor.
    open(path(QStringLiteral("links.wvm")), PageTrust::Trusted);
    ASSERT_FALSE(loader.untrusted());
    exportSvg(file);
    const auto [trustedAnchors, trustedDrawn] = exported();
    EXPECT_EQ(trustedAnchors, (QStringList{QStringLiteral("javascript:alert(document.domain)"),
                                           QStringLiteral("file:///usr/share/applications/app.desktop"),
                                           QStringLiteral("https://example.com/a.htm"),
                                           QStringLiteral("mailto:a@example.com"),
                                           QStringLiteral("other.svg"), QStringLiteral("/bin/true")}));
    // A link without an anchor is drawn all the same, icon and text.
    EXPECT_GT(trustedDrawn, 6);
    EXPECT_EQ(untrustedDrawn, trustedDrawn);
}

} // namespace
