#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "PlaneTestSupport.h"
#include "support/FileSizeLimit.h"

#include "dialogs/frmSingleExport.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/frmOpenError.h"
#include "platform/ModalRunner.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray kOld = "<kept/>";

// A page's text as the writer puts it: UTF-16 after its mark.
QString pageText(const QString& file)
{
    const QByteArray bytes = fileBytes(file);
    if (!bytes.startsWith("\xFF\xFE"))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// A folder "a" whose files the same names would reach, were the "\" in them a separator.
class NamesOfThisSystem : public LoadingWindow
{
protected:
    const QStringList kept = {QStringLiteral("a/b.wvm"), QStringLiteral("a/b.svg"), QStringLiteral("a/e.svg"),
                              QStringLiteral("a/n.wvm")};

    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
        for (const QString& name : kept)
            ASSERT_TRUE(putFileBytes(path(name), kOld));
        const QString page = path(QStringLiteral("open.wvm"));
        TestPages::write(page, TestPages::page(TestPages::link(0, QStringLiteral("elsewhere.wvm"), 2),
                                               QStringLiteral("Open")));
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        ASSERT_TRUE(FocusKeys::activate(*w));
        testDoubles().dialogs.reset();
        testDoubles().msgBox.reset();
    }
    void expectKept() const
    {
        for (const QString& name : kept)
            EXPECT_EQ(fileBytes(path(name)), kOld) << name.toStdString();
    }
};

// Save As, Export SVG and the new-page tool write the file whose name the user gave, a "\" in it
// part of the name; the files beside it that the name would reach with "\" read as a separator
// stay byte for byte. So does a later Save with its export.
TEST_F(NamesOfThisSystem, AGivenNameIsWrittenAsItStands)
{
    struct Case
    {
        const char* name;
        QString made;
        std::function<void(const QString&)> give;
    };
    const Case cases[] = {
        {"Save As", path(QStringLiteral("a\\b.wvm")),
         [&](const QString& made) {
             testDoubles().dialogs.saveFiles = {made};
             w->items().mnuSaveAs->trigger();
         }},
        {"Export SVG", path(QStringLiteral("a\\e.svg")),
         [&](const QString& made) {
             testDoubles().dialogs.saveFiles = {made};
             ModalRunner::Scope runner([&](QDialog& d) {
                 auto& e = dynamic_cast<frmSingleExport&>(d);
                 QTest::mouseClick(e.cmdBrowse, Qt::LeftButton);
                 EXPECT_EQ(e.fileName(), made);
                 QTest::mouseClick(e.cmdExport, Qt::LeftButton);
             });
             w->items().mnuExportSVG->trigger();
         }},
        {"new page", path(QStringLiteral("a\\n.wvm")),
         [&](const QString& made) {
             testDoubles().dialogs.saveFiles = {made};
             clickTool(*w, 7);
             dragOnPlane(*w, pixel(6000, 4500), pixel(6300, 4800));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.give(c.made);
        EXPECT_EQ(testDoubles().dialogs.calls, std::vector<QString>{QStringLiteral("saveFile")});
        testDoubles().dialogs.reset();
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
        EXPECT_TRUE(QFileInfo(c.made).isFile());
        EXPECT_NE(fileBytes(c.made), kOld);
        expectKept();
    }
    EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("a\\b.wvm")));

    // Saved again under that name, with its SVG beside it.
    w->items().mnuAutoExportSVG->trigger();
    ASSERT_TRUE(w->items().mnuAutoExportSVG->isChecked());
    w->page().PageGeneralData.Description = QStringLiteral("Saved again");
    w->ObjectStorage().modified = true;
    w->items().mnuSave->trigger();
    EXPECT_TRUE(testDoubles().dialogs.calls.empty());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    EXPECT_FALSE(w->page().isModified());
    EXPECT_TRUE(pageText(path(QStringLiteral("a\\b.wvm"))).contains(QStringLiteral("Saved again")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a\\b.svg"))).isFile());
    expectKept();
}

// An address stored in a page reads "\" as a separator or as part of a name, whichever reading
// finds the whole path: beside a folder named "x\y" and a folder "x" holding "y", the link opens
// the one page there is, in either of them.
TEST(NamesInPages, ALinkOpensThePageThatExistsUnderEitherReading)
{
    for (const char* folder : {"x/y", "x\\y"}) {
        SCOPED_TRACE(folder);
        if (frmOpenError* n = frmOpenError::current())
            n->close();
        auto w = startedWindow();
        const auto leave = qScopeGuard([&] { w->state().bStartupFailed = true; });
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("x/y")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("x\\y")));
        TestPages::write(dir.filePath(QString::fromLatin1(folder) + QStringLiteral("/p.wvm")),
                         TestPages::page({}, QStringLiteral("Found")));
        const QString page = dir.filePath(QStringLiteral("links.wvm"));
        const QString target = dir.path() + QStringLiteral("/x\\y\\p.wvm");
        TestPages::write(page, TestPages::page(TestPages::link(0, target, 2)));
        ASSERT_TRUE(w->loader().LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        ASSERT_TRUE(FocusKeys::activate(*w));
        doubleClickOnPlane(*w, QPoint(50, 50));
        EXPECT_EQ(w->page().sCurrentDocument, target);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Found - zenLattice"));
        EXPECT_EQ(frmOpenError::current(), nullptr);
    }
}

} // namespace
