#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "PlaneTestSupport.h"

#include "dialogs/frmSingleExport.h"
#include "files/AddressForms.h"
#include "mainwin/MainMenus.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageOutput.h"
#include "objects/ObjectTypes.h"
#include "platform/ModalRunner.h"

#include <QAction>
#include <QDir>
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

// Every SVG of a page from the web (File > Export SVG, Preview SVG, Auto Export after Save As)
// anchors only what its links open without a question or an error, each to the absolute address
// that was judged: a relative link leads to its web address, never to a file beside the SVG. A map
// page of this computer opens unasked but gets no anchor, on the web page as on a local page
// reached from the web: it would lead to the SVG beside that page, which nothing judged.
TEST_F(OutputFromTheWeb, EverySvgOfAWebPageAnchorsOnlyWhatOpensUnaskedAtTheAddressJudged)
{
    const QString site = server.url(QStringLiteral("/maps/"));
    const QString folder = path(QStringLiteral("mapped"));
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString& page :
         {local, path(QStringLiteral("other.wvm")), QDir(folder).filePath(AddressForms::kFolderMapName)})
        TestPages::write(page, TestPages::page());
    struct Case
    {
        QString link;
        int type;
        QString anchor; // empty: none
    };
    const Case cases[] = {
        // Run links that are refused or asked, open links that ask or open nothing.
        {QStringLiteral("javascript:alert(document.domain)"), LinkType::Run, {}},
        {QStringLiteral("data:text/html,<script>alert(1)</script>"), LinkType::Run, {}},
        {QStringLiteral("file:///usr/share/applications/app.desktop"), LinkType::Run, {}},
        {QStringLiteral("tool.sh x"), LinkType::Run, {}},
        {QStringLiteral("/bin/true"), LinkType::Run, {}},
        {QStringLiteral("javascript:alert(document.domain)"), LinkType::Open, {}},
        {QStringLiteral("file:///usr/share/applications/app.desktop"), LinkType::Open, {}},
        {QStringLiteral("https:/bank.example.com/login"), LinkType::Open, {}},
        {QStringLiteral("evil:/x"), LinkType::Open, {}},
        // What opens unasked.
        {QStringLiteral("https://example.com/a.htm"), LinkType::Open,
         QStringLiteral("https://example.com/a.htm")},
        {QStringLiteral("../../../../../../etc/passwd"), LinkType::Open,
         site + QStringLiteral("../../../../../../etc/passwd")},
        {QStringLiteral("evil.desktop"), LinkType::Open, site + QStringLiteral("evil.desktop")},
        {QStringLiteral("Downloads/"), LinkType::Open, site + QStringLiteral("Downloads/")},
        {QStringLiteral("other.wvm"), LinkType::Open, site + QStringLiteral("other.svg")},
        {QStringLiteral("mailto:a@example.com#?attach=/etc/passwd"), LinkType::Open,
         QStringLiteral("mailto:a@example.com")},
        {QStringLiteral("mailto:a@example.com?subject=x&attach%00=/etc/passwd"), LinkType::Open,
         QStringLiteral("mailto:a@example.com?subject=x")},
        {QStringLiteral("mailto:a@example.com&attach=/etc/passwd"), LinkType::Open,
         QStringLiteral("mailto:a@example.com%26attach%3D%2Fetc%2Fpasswd")},
        // Map pages of this computer: they load unasked, and get no anchor.
        {local, LinkType::Open, {}},
        {QUrl::fromLocalFile(local).toString(), LinkType::Open, {}},
        {folder, LinkType::Open, {}},
    };
    QString body;
    QStringList expected;
    int id = 0;
    for (const Case& c : cases) {
        body += TestPages::link(id, c.link, c.type, 10 + 115 * id);
        ++id;
        if (!c.anchor.isEmpty())
            expected << c.anchor;
    }
    const QByteArray links = TestPages::page(body);
    server.routes[QStringLiteral("/maps/links.wvm")] = {"200 OK", links};
    // The anchors' addresses, and how many elements are drawn.
    const auto exported = [&](const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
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

    open(site + QStringLiteral("links.wvm"), PageTrust::Trusted);
    ASSERT_TRUE(loader.untrusted());
    const QString file = path(QStringLiteral("out.svg"));
    exportSvg(file);
    const auto [anchors, drawn] = exported(file);
    EXPECT_EQ(anchors, expected);

    w->items().mnuWebPreviewSVG->trigger();
    ASSERT_FALSE(w->output().previewFiles().isEmpty());
    EXPECT_EQ(exported(w->output().previewFiles().constLast()).first, expected);

    // Auto Export writes beside the copy while the page is still the web page.
    w->options().AutoExportSVG = true;
    doubles.dialogs.saveFiles = {path(QStringLiteral("saved.wvm"))};
    w->items().mnuSaveAs->trigger();
    EXPECT_EQ(exported(path(QStringLiteral("saved.svg"))).first, expected);

    // The same links on a local page reached from the web: the relative ones now name files here,
    // which ask or, as "other.wvm", are map pages of this computer, or a web address written without
    // its scheme ("Downloads/", no file here). Only web and mail addresses keep their anchors, in
    // every SVG, the one View Exported SVG opens included.
    const QStringList offThisComputer = {
        QStringLiteral("https://example.com/a.htm"), QStringLiteral("http://downloads/"),
        QStringLiteral("mailto:a@example.com"), QStringLiteral("mailto:a@example.com?subject=x"),
        QStringLiteral("mailto:a@example.com%26attach%3D%2Fetc%2Fpasswd")};
    TestPages::write(path(QStringLiteral("links.wvm")), links);
    open(path(QStringLiteral("links.wvm")), PageTrust::Untrusted);
    ASSERT_TRUE(loader.untrusted());
    exportSvg(file);
    EXPECT_EQ(exported(file).first, offThisComputer);
    w->items().mnuWebPreviewSVG->trigger();
    EXPECT_EQ(exported(w->output().previewFiles().constLast()).first, offThisComputer);
    exportSvg();
    viewExportedSvg();
    EXPECT_TRUE(doubles.msgBox.shown.empty());
    ASSERT_EQ(doubles.shell.calls.size(), 1u);
    EXPECT_EQ(doubles.shell.calls[0].target,
              QUrl::fromLocalFile(path(QStringLiteral("links.svg"))).toString());
    EXPECT_EQ(exported(path(QStringLiteral("links.svg"))).first, offThisComputer);
    doubles.dialogs.saveFiles = {path(QStringLiteral("saved-here.wvm"))};
    w->items().mnuSaveAs->trigger();
    EXPECT_EQ(exported(path(QStringLiteral("saved-here.svg"))).first, offThisComputer);

    // A trusted page keeps every anchor, and a link without one is drawn all the same.
    open(path(QStringLiteral("links.wvm")), PageTrust::Trusted);
    ASSERT_FALSE(loader.untrusted());
    exportSvg(file);
    const auto [trustedAnchors, trustedDrawn] = exported(file);
    EXPECT_EQ(trustedAnchors.size(), qsizetype(std::size(cases)));
    EXPECT_EQ(trustedAnchors.first(), QStringLiteral("javascript:alert(document.domain)"));
    EXPECT_EQ(drawn, trustedDrawn);
}

} // namespace
