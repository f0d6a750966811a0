#include "FocusKeys.h"
#include "PlaneTestSupport.h"
#include "support/SavedText.h"

#include "dialogs/frmPrintPreview.h"
#include "dialogs/frmSingleExport.h"
#include "lines/Flow.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/MapPageReader.h"
#include "mainwin/NewObjects.h"
#include "mainwin/SettingsDocuments.h"
#include "objects/frmObjectStyle.h"
#include "platform/ModalRunner.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "toolbar/basOvrelIFceComp.h"
#include "toolbar/qvtToolbar.h"
#include "xml/XmlDocument.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A page file read back through the program's own reader into stores of its own.
StagedMapPage readPage(const QString& path)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.loadFile(path)) << path.toStdString();
    Objects objects;
    Flow flow;
    return MapPageReader::stage(doc, objects, flow);
}

// A user's session on the real window: settings in the test's own home, the platform's boxes and
// dialogs answered from scripts.
class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doubles.reset();
        home = dir.filePath(QStringLiteral("home.wvm"));
        second = dir.filePath(QStringLiteral("second.wvm"));
        ASSERT_TRUE(QFile::copy(NewObjects::templatePath(), home));
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner);
        GeneralOptions o;
        o.ShowSplashScreen = false;
        o.WindowState = 0;
        o.WindowTwips = {0, 0, 1024 * 15, 700 * 15};
        o.HomePage = home;
        o.XMLSaveGeneralOptions();

        w = makeWindow(&settings);
        ASSERT_TRUE(w->Load());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ASSERT_TRUE(FocusKeys::activate(*w));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->page().sCurrentDocument == home; }));
        w->RenderPage();
    }

    // A click on a toolbar button where the user sees it.
    void clickButton(qvtToolbar* tb, const QString& key)
    {
        ASSERT_TRUE(tb->ButtonEnabled(key)) << key.toStdString();
        // The toolbar tells its buttons' places in twips.
        const QPoint at(
            int((tb->ButtonClientLeft(key) + tb->ButtonClientWidth(key) / 2) / tb->twipsPerPixelX()),
            int((tb->ButtonClientTop(key) + tb->ButtonClientHeight(key) / 2) / tb->twipsPerPixelY()));
        // The toolbar asks the desktop where the pointer is; offscreen it is where the click is.
        basOvrelIFceComp::DesktopProbe& desk = basOvrelIFceComp::desktop();
        desk.cursorPos = [tb, at] { return tb->mapToGlobal(at); };
        desk.widgetAt = [tb](const QPoint&) -> QWidget* { return tb; };
        QTest::mouseMove(tb, at);
        QTest::mouseClick(tb, Qt::LeftButton, {}, at);
        basOvrelIFceComp::resetDesktopProbe();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { FocusKeys::click(k, mods); }
    QStringList recentFilesMenu() const
    {
        QStringList out;
        for (QAction* a : w->items().mnuRecentFiles->menu()->actions())
            out << a->text();
        return out;
    }
    ObjectPos pos(int index)
    {
        ObjectRef r;
        w->ObjectStorage().GetObjectData(index, r);
        return r.Pos;
    }
    QPoint centre(int index)
    {
        const ObjectPos p = pos(index);
        return pixel(p.Left + p.Width / 2, p.Top + p.Height / 2);
    }

    TestDoubles& doubles = testDoubles();
    ScopedHome scopedHome;
    QTemporaryDir dir;
    QString home, second;
    SettingsDocuments settings;
    std::unique_ptr<frmMainWin> w;
};

TEST_F(EndToEnd, DrawJoinLinkSaveFollowBackForwardExportPrintAndClose)
{
    Objects& store = w->ObjectStorage();
    ASSERT_EQ(store.GetNumberOfObjects(), 0);

    // Two objects drawn with the tool box, then joined from the connector spot of the first.
    clickTool(*w, 2);
    dragOnPlane(*w, pixel(3000, 3000), pixel(4500, 3750));
    clickTool(*w, 4);
    dragOnPlane(*w, pixel(7500, 3000), pixel(9000, 3750));
    ASSERT_EQ(store.GetNumberOfObjects(), 2);
    EXPECT_EQ(store.GetObjectType(0), ObjectKind::Rectangle);
    EXPECT_EQ(store.GetObjectType(1), ObjectKind::Ellipse);
    const ObjectPos a = pos(0);
    QWidget* plane = w->drawPlane();
    const QPoint spot = pixel(a.Left + a.Width / 2, a.Top + a.Height - 30);
    QTest::mousePress(plane, Qt::LeftButton, {}, spot);
    EXPECT_EQ(w->state().iActiveTool, 1);
    QTest::mouseMove(plane, (spot + centre(1)) / 2);
    QTest::mouseMove(plane, centre(1));
    QTest::mouseRelease(plane, Qt::LeftButton, {}, centre(1));
    ASSERT_EQ(w->Flow1().GetNumberOfLines(), 1);
    EXPECT_EQ(w->Flow1().Line(0).srcObj.Bs.Index, 0);
    EXPECT_EQ(w->Flow1().Line(0).dstObj.Bs.Index, 1);

    // A double click on the rectangle opens its properties; the text typed there is its text.
    {
        QString title;
        ModalRunner::Scope runner([&](QDialog& d) {
            title = d.windowTitle();
            auto& style = dynamic_cast<frmObjectStyle&>(d);
            style.txtLineText->setFocus();
            QTest::keyClicks(style.txtLineText, QStringLiteral("Start"));
            QTest::mouseClick(style.cmdOk, Qt::LeftButton);
        });
        doubleClickOnPlane(*w, centre(0));
        EXPECT_TRUE(title.endsWith(QStringLiteral("Object Properties"))) << title.toStdString();
    }
    EXPECT_EQ(store.GetText(ObjectKind::Rectangle, 0), QStringLiteral("Start"));

    // A new page made and linked with the new-page tool, beside the home page.
    doubles.dialogs.saveFiles.push_back(second);
    clickTool(*w, 7);
    dragOnPlane(*w, pixel(3000, 6000), pixel(3300, 6300));
    ASSERT_EQ(store.GetNumberOfObjects(), 3);
    ASSERT_EQ(store.GetObjectType(2), ObjectKind::Link);
    EXPECT_EQ(store.GetLink(2).Target, QStringLiteral("second.wvm"));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_TRUE(store.modified);

    // Saved from the toolbar.
    clickButton(w->Toolbar1(), QStringLiteral("Save"));
    EXPECT_FALSE(store.modified);
    {
        const StagedMapPage saved = readPage(home);
        const std::vector<ObjectRecord>& objects = saved.objects;
        ASSERT_EQ(objects.size(), 3u);
        EXPECT_EQ(objects[0].Obj.Bs.ObjectType, ObjectKind::Rectangle);
        EXPECT_EQ(objects[1].Obj.Bs.ObjectType, ObjectKind::Ellipse);
        EXPECT_EQ(objects[2].Obj.Bs.ObjectType, ObjectKind::Link);
        EXPECT_EQ(objects[2].LinkInfo.Target, QStringLiteral("second.wvm"));
        EXPECT_EQ(objects[0].Obj.Pos, pos(0));
        EXPECT_EQ(objects[0].Text, QStringLiteral("Start"));
        ASSERT_EQ(saved.lines.size(), 1u);
        EXPECT_EQ(saved.lines[0].srcObj.Bs.ID, objects[0].Obj.Bs.ID);
        EXPECT_EQ(saved.lines[0].dstObj.Bs.ID, objects[1].Obj.Bs.ID);
        EXPECT_TRUE(savedText(home).contains(QStringLiteral("<Address>second.wvm</Address>")));
        EXPECT_TRUE(readPage(second).objects.empty());
    }

    // The link followed with a double click, then Back from the toolbar and Forward by key; the
    // address box, the buttons and the menus follow each page.
    const auto shows = [&](const QString& page) {
        EXPECT_EQ(w->page().sCurrentDocument, page);
        EXPECT_EQ(w->LinkAddress()->currentText(), page);
        EXPECT_FALSE(store.modified);
    };
    doubleClickOnPlane(*w, centre(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->page().sCurrentDocument == second; }));
    shows(second);
    EXPECT_EQ(store.GetNumberOfObjects(), 0);
    // The keyboard stays with the page that was clicked, not with the filter box.
    EXPECT_EQ(QApplication::focusWidget(), w->drawPlane());
    EXPECT_TRUE(w->Toolbar1()->ButtonEnabled(QStringLiteral("Back")));
    EXPECT_FALSE(w->Toolbar1()->ButtonEnabled(QStringLiteral("Forward")));
    clickButton(w->Toolbar1(), QStringLiteral("Back"));
    shows(home);
    EXPECT_EQ(store.GetNumberOfObjects(), 3);
    EXPECT_EQ(store.GetLink(2).Target, QStringLiteral("second.wvm"));
    EXPECT_EQ(w->Flow1().GetNumberOfLines(), 1);
    EXPECT_TRUE(w->items().mnuForward->isEnabled());
    EXPECT_FALSE(w->items().mnuBack->isEnabled());
    key(Qt::Key_Right, Qt::AltModifier);
    shows(second);
    EXPECT_FALSE(w->Toolbar1()->ButtonEnabled(QStringLiteral("Forward")));
    key(Qt::Key_Left, Qt::AltModifier);
    shows(home);
    EXPECT_TRUE(doubles.msgBox.shown.empty());
    // Tab steps from object to object and the keyboard stays with the page.
    std::vector<int> stepped;
    for (int i = 0; i < 3; ++i) {
        key(Qt::Key_Tab);
        stepped.push_back(w->SelectStorage()->GetActiveObject().Bs.Index);
        EXPECT_EQ(QApplication::focusWidget(), w->drawPlane());
    }
    std::sort(stepped.begin(), stepped.end());
    EXPECT_EQ(stepped, (std::vector<int>{0, 1, 2}));
    w->SelectStorage()->ClearSelectedObjects();

    // Both pages are in the recent files menu.
    const QStringList recentMenu = recentFilesMenu();
    EXPECT_TRUE(recentMenu.contains(home)) << recentMenu.join(u',').toStdString();
    EXPECT_TRUE(recentMenu.contains(second)) << recentMenu.join(u',').toStdString();

    // SVG export through its dialog: the page's own export name, the link to the page's export.
    const QString svg = dir.filePath(QStringLiteral("home.svg"));
    {
        QString offered;
        ModalRunner::Scope runner([&](QDialog& d) {
            auto& e = dynamic_cast<frmSingleExport&>(d);
            offered = e.fileName();
            if (offered.isEmpty())
                e.txtFileName->setText(svg);
            QTest::mouseClick(e.cmdExport, Qt::LeftButton);
        });
        w->items().mnuExportSVG->trigger();
        EXPECT_EQ(offered, svg);
    }
    const QString exported = savedText(svg);
    EXPECT_TRUE(exported.contains(QStringLiteral("<svg")));
    EXPECT_TRUE(exported.contains(QStringLiteral("xlink:href=\"second.svg\"")));
    EXPECT_FALSE(exported.contains(QStringLiteral("href=\"second.wvm")));

    // Printed to a PDF chosen in the print dialog: the page fits one sheet.
    const QString pdf = dir.filePath(QStringLiteral("home.pdf"));
    doubles.dialogs.prints = {true};
    doubles.dialogs.onPrint = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    w->items().mnuPrint->trigger();
    EXPECT_EQ(pdfPages(pdf), 1);
    EXPECT_TRUE(doubles.msgBox.shown.empty());

    // A last change moves the ellipse; closing asks to save it and Yes saves.
    const ObjectPos before = pos(1);
    dragOnPlane(*w, centre(1), centre(1) + QPoint(0, 100));
    EXPECT_GT(pos(1).Top, before.Top);
    EXPECT_TRUE(store.modified);
    const ObjectPos moved = pos(1);
    doubles.msgBox.script = {MsgBox::Answer::Yes};
    w->items().mnuExit->trigger();
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_TRUE(doubles.msgBox.shown[0].text.endsWith(QStringLiteral("Do you want to save the changes?")));
    {
        const StagedMapPage saved = readPage(home);
        ASSERT_EQ(saved.objects.size(), 3u);
        // Pages keep places in whole pixels.
        const ObjectPos kept = saved.objects[1].Obj.Pos;
        EXPECT_LT(std::abs(kept.Left - moved.Left), 15);
        EXPECT_LT(std::abs(kept.Top - moved.Top), 15);
        EXPECT_GT(kept.Top, before.Top);
    }

    // The settings documents: the pages visited most recent first, the options with the home page.
    const QString user = doubles.system.user;
    const QString recent = savedText(scopedHome.path() + QStringLiteral("/MostRecentlyUsed") + user + ".xml");
    EXPECT_TRUE(recent.contains(home)) << recent.toStdString();
    EXPECT_TRUE(recent.contains(second)) << recent.toStdString();
    EXPECT_LT(recent.indexOf(home), recent.indexOf(second)) << recent.toStdString();
    GeneralOptions saved;
    saved.XMLReadGeneralOptions(false, false);
    EXPECT_EQ(saved.HomePage, home);
    EXPECT_FALSE(saved.ShowSplashScreen);
    EXPECT_TRUE(QFile::exists(scopedHome.path() + QStringLiteral("/Favorites") + user + ".xml"));

    // The next run starts on the saved home page with the recent files of this one.
    w.reset();
    w = makeWindow(&settings);
    ASSERT_TRUE(w->Load());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->page().sCurrentDocument == home; }));
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    EXPECT_EQ(w->Flow1().GetNumberOfLines(), 1);
    EXPECT_EQ(w->ObjectStorage().GetLink(2).Target, QStringLiteral("second.wvm"));
    EXPECT_EQ(recentFilesMenu().mid(0, 2), (QStringList{home, second}));
    w->state().bStartupFailed = true; // leave without writing
    w->close();
}

TEST_F(EndToEnd, LeavingAChangedPageAsksAndHonoursTheAnswer)
{
    Objects& store = w->ObjectStorage();
    ASSERT_TRUE(QFile::copy(NewObjects::templatePath(), second));
    QFile::setPermissions(second, QFile::ReadOwner | QFile::WriteOwner);
    clickTool(*w, 2);
    dragOnPlane(*w, pixel(3000, 3000), pixel(4500, 3750));
    ASSERT_TRUE(store.modified);

    // The second page typed into the address box: Cancel stays, No leaves the change behind.
    QLineEdit* edit = w->LinkAddress()->lineEdit();
    const auto typeAddress = [&](const QString& address) {
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        FocusKeys::type(address);
        FocusKeys::click(Qt::Key_Return);
    };
    doubles.msgBox.script = {MsgBox::Answer::Cancel};
    typeAddress(second);
    EXPECT_EQ(w->page().sCurrentDocument, home);
    EXPECT_EQ(store.GetNumberOfObjects(), 1);
    EXPECT_TRUE(store.modified);
    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_TRUE(doubles.msgBox.shown[0].text.startsWith(QStringLiteral("The document has been changed.")));
    EXPECT_EQ(w->LinkAddress()->currentText(), second); // what was typed stays in the box

    doubles.msgBox.script = {MsgBox::Answer::No};
    typeAddress(second);
    EXPECT_EQ(w->page().sCurrentDocument, second);
    EXPECT_EQ(store.GetNumberOfObjects(), 0);
    EXPECT_EQ(readPage(home).objects.size(), 0u);
    // The load left the keyboard on the page, as a click on a link does.
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->drawPlane()));

    // A change on the second page, then Back by key with Yes: saved, then the home page shows.
    clickTool(*w, 4);
    dragOnPlane(*w, pixel(3000, 3000), pixel(4500, 3750));
    doubles.msgBox.script = {MsgBox::Answer::Yes};
    EXPECT_FALSE(w->state().bTextBoxHasFocus);
    key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w->page().sCurrentDocument, home);
    EXPECT_EQ(store.GetNumberOfObjects(), 0);
    EXPECT_EQ(doubles.msgBox.shown.size(), 3u);
    ASSERT_EQ(readPage(second).objects.size(), 1u);
    EXPECT_EQ(readPage(second).objects[0].Obj.Bs.ObjectType, ObjectKind::Ellipse);
    EXPECT_FALSE(store.modified);
    w->items().mnuExit->trigger();
    EXPECT_EQ(doubles.msgBox.shown.size(), 3u);
}

// A window without a home page: a new page saved as, exported after each save, previewed and
// left through Open with the changes saved on the way.
class NewPageSession : public EndToEnd
{
protected:
    void SetUp() override
    {
        doubles.reset();
        writeLaterRunOptions();
        w = makeWindow(&settings);
        ASSERT_TRUE(w->Load());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        QApplication::setActiveWindow(w.get());
    }
};

TEST_F(NewPageSession, SaveAsAutoExportPreviewAndAutoSaveOnOpen)
{
    Objects& store = w->ObjectStorage();
    EXPECT_TRUE(w->page().sCurrentDocument.isEmpty());
    w->items().mnuAutoExportSVG->trigger();
    w->items().mnuAutoSave->trigger();
    EXPECT_FALSE(w->items().mnuWebViewSVG->isEnabled());
    clickTool(*w, 2);
    dragOnPlane(*w, pixel(1500, 1500), pixel(3000, 2250));
    ASSERT_EQ(store.GetNumberOfObjects(), 1);

    // Save on a new page asks for the name; the export follows beside it.
    const QString page = dir.filePath(QStringLiteral("new.wvm"));
    doubles.dialogs.saveFiles.push_back(page);
    clickButton(w->Toolbar1(), QStringLiteral("Save"));
    ASSERT_EQ(w->page().sCurrentDocument, page);
    EXPECT_EQ(w->LinkAddress()->currentText(), page);
    EXPECT_FALSE(store.modified);
    EXPECT_EQ(readPage(page).objects.size(), 1u);
    const QString svg = dir.filePath(QStringLiteral("new.svg"));
    EXPECT_TRUE(savedText(svg).contains(QStringLiteral("<rect")));
    EXPECT_TRUE(recentFilesMenu().contains(page));
    ASSERT_TRUE(w->items().mnuWebViewSVG->isEnabled());
    w->items().mnuWebViewSVG->trigger();
    ASSERT_EQ(doubles.shell.calls.size(), 1u);
    EXPECT_EQ(doubles.shell.calls[0].kind, QStringLiteral("openUrl"));
    EXPECT_EQ(doubles.shell.calls[0].target, QUrl::fromLocalFile(svg).toString());

    // The print preview shows the page; Ctrl+P prints it.
    QStringList titles;
    {
        ModalRunner::Scope runner([&](QDialog& d) {
            titles << d.windowTitle();
            EXPECT_NE(dynamic_cast<frmPrintPreview*>(&d), nullptr);
            d.reject();
        });
        w->items().mnuPrintPreview->trigger();
    }
    EXPECT_EQ(titles.size(), 1);
    const QString pdf = dir.filePath(QStringLiteral("new.pdf"));
    doubles.dialogs.prints = {true};
    doubles.dialogs.onPrint = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(pdfPages(pdf), 1);

    // A change, then another page opened: saved without a question, export included.
    clickTool(*w, 4);
    dragOnPlane(*w, pixel(4500, 1500), pixel(6000, 2250));
    ASSERT_TRUE(store.modified);
    const QString other = dir.filePath(QStringLiteral("other.wvm"));
    ASSERT_TRUE(QFile::copy(NewObjects::templatePath(), other));
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    doubles.dialogs.openFiles.push_back(other);
    clickButton(w->Toolbar1(), QStringLiteral("Open"));
    ASSERT_EQ(w->page().sCurrentDocument, other);
    EXPECT_TRUE(doubles.msgBox.shown.empty());
    EXPECT_EQ(readPage(page).objects.size(), 2u);
    EXPECT_TRUE(savedText(svg).contains(QStringLiteral("<ellipse")));
    clickButton(w->Toolbar1(), QStringLiteral("Back"));
    EXPECT_EQ(w->page().sCurrentDocument, page);
    EXPECT_EQ(store.GetNumberOfObjects(), 2);

    w->items().mnuExit->trigger();
    EXPECT_TRUE(doubles.msgBox.shown.empty());
    GeneralOptions saved;
    saved.XMLReadGeneralOptions(false, false);
    EXPECT_TRUE(saved.AutoExportSVG);
    EXPECT_TRUE(saved.AutoSaveChanges);
    const QString recent =
        savedText(scopedHome.path() + QStringLiteral("/MostRecentlyUsed") + doubles.system.user + ".xml");
    EXPECT_LT(recent.indexOf(page), recent.indexOf(other)) << recent.toStdString();
}

} // namespace
