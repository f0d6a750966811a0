#include "FocusKeys.h"
#include "NavigationTestSupport.h"
#include "PlaneTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/SearchFilter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// What a closed modal dialog leaves behind on the desktop: while it was up the window lost the
// keyboard to it, and now that it is gone the system has not yet given the window its activation
// back, so no widget has the keyboard.
void leaveAsAClosedModal()
{
    QDialog dialog(QApplication::activeWindow());
    auto* box = new QLineEdit(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    dialog.hide();
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(nullptr);
}

// The platform's open-file dialog and message box, answered from the scripts of the test doubles
// after showing a window of their own as the real ones do.
class ClosingFileDialog : public FakeCommonDialog
{
public:
    std::optional<QString> openFile(const FileRequest& r) override
    {
        leaveAsAClosedModal();
        return FakeCommonDialog::openFile(r);
    }
};

class ClosingMsgBox : public FakeMsgBox
{
public:
    Answer show(const Request& r) override
    {
        leaveAsAClosedModal();
        return FakeMsgBox::show(r);
    }
};

// Page A is open in the active window; page B is opened from it in the ways a user has, through a
// dialog of the system each time; the keys that follow are sent where the keyboard is.
class FocusAfterLoads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = startedWindow();
        ASSERT_TRUE(FocusKeys::activate(*w));
        a = folder.page(QStringLiteral("a.wvm"));
        b = folder.page(QStringLiteral("b.wvm"));
        testDoubles().dialogs.openFiles.push_back(a);
        clickPage();
        FocusKeys::click(Qt::Key_O, Qt::ControlModifier);
        ASSERT_EQ(w->page().sCurrentDocument, a);
        ASSERT_EQ(QApplication::focusWidget(), w->drawPlane());
        fileDialogScope.emplace(fileDialog);
        msgBoxScope.emplace(msgBox);
    }

    void clickPage() { QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, QPoint(20, 20)); }
    // The system activates the window again, now that the dialog has gone.
    void activateAgain()
    {
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(FocusKeys::activate(*w));
    }
    // A change on page A, so that leaving it asks first.
    void change() { addObject(*w, ObjectKind::Rectangle, {6000, 6000, 1425, 630}); }

    PageFolder folder;
    QString a, b;
    std::unique_ptr<frmMainWin> w;
    ClosingFileDialog fileDialog;
    ClosingMsgBox msgBox;
    std::optional<ScopedService<CommonDialog>> fileDialogScope;
    std::optional<ScopedService<MsgBox>> msgBoxScope;
};

TEST_F(FocusAfterLoads, AfterALoadFromADialogTheKeysReachThePage)
{
    struct Case
    {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"File > Open",
         [&] {
             clickPage();
             fileDialog.openFiles.push_back(b);
             FocusKeys::click(Qt::Key_O, Qt::ControlModifier);
         }},
        {"following a link after the save question",
         [&] {
             const int link = addObject(*w, ObjectKind::Link, {3000, 3000, 1215, 1035}, QStringLiteral("b"));
             w->ObjectStorage().SetLink(ObjectKind::Link, link, b);
             msgBox.script = {MsgBox::Answer::No};
             doubleClickOnPlane(*w, pixel(3000 + 600, 3000 + 500));
         }},
        {"Enter in the address box after the save question",
         [&] {
             change();
             QLineEdit* edit = w->LinkAddress()->lineEdit();
             QTest::mouseClick(edit, Qt::LeftButton);
             edit->selectAll();
             FocusKeys::type(b);
             msgBox.script = {MsgBox::Answer::No};
             FocusKeys::click(Qt::Key_Return);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        ASSERT_EQ(w->page().sCurrentDocument, b);
        activateAgain();
        EXPECT_EQ(QApplication::focusWidget(), w->drawPlane());
        FocusKeys::click(Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(w->page().sCurrentDocument, a);
        // Page A as it was saved, unchanged, for the next way.
        EXPECT_FALSE(w->ObjectStorage().modified);
    }
}

// A load that no dialog started keeps the keyboard where the user had it, also in a box; only Enter
// in the address box hands it to the page it loaded.
TEST_F(FocusAfterLoads, WithoutADialogTheKeyboardStaysWhereItWas)
{
    QLineEdit* edit = w->LinkAddress()->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    FocusKeys::type(b);
    FocusKeys::click(Qt::Key_Return);
    ASSERT_EQ(w->page().sCurrentDocument, b);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->drawPlane()));

    QLineEdit* filter = w->filter().txtFilter();
    QTest::mouseClick(filter, Qt::LeftButton);
    ASSERT_TRUE(filter->hasFocus());
    w->items().mnuBack->trigger();
    ASSERT_EQ(w->page().sCurrentDocument, a);
    EXPECT_EQ(QApplication::focusWidget(), filter);
    EXPECT_TRUE(w->state().bTextBoxHasFocus);
}

} // namespace
