#include "FocusKeys.h"
#include "LoadingTestSupport.h"

#include "mainwin/MapPageDocuments.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStyleOptionComboBox>
#include <gtest/gtest.h>

namespace {

// The address box of a window showing a local page, with the focus in it as a user's click leaves it.
class AddressBoxAsTyped : public LoadingWindow
{
protected:
    QComboBox* box = w->LinkAddress();
    QLineEdit* edit = box->lineEdit();
    QString page;

    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        TestPages::write(path(QStringLiteral("sub/b.wvm")), TestPages::page({}, QStringLiteral("B")));
        page = path(QStringLiteral("a.wvm"));
        TestPages::write(page, TestPages::page({}, QStringLiteral("A")));
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        ASSERT_TRUE(FocusKeys::activate(*w));
        clickIntoBox();
        testDoubles().msgBox.reset();
    }
    void clickIntoBox()
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    }
};

TEST_F(AddressBoxAsTyped, ANameWithSlashesBesideTheLocalPageOpensThatFile)
{
    for (const char* typed : {"sub/b.wvm", "sub\\b.wvm"}) {
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        clickIntoBox();
        edit->selectAll();
        FocusKeys::type(QString::fromLatin1(typed));
        FocusKeys::click(Qt::Key_Return);
        EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("sub/b.wvm"))) << typed;
        EXPECT_FALSE(loader.isDownloading()) << typed;
        EXPECT_TRUE(testDoubles().msgBox.shown.empty()) << typed; // no "Can not access data"
    }
}

TEST_F(AddressBoxAsTyped, TheBoxIsASingleLineTextBoxWithoutAnArrow)
{
    // The text field takes the whole box: no arrow stands at its end.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    EXPECT_LE(arrow.width(), 0);
    EXPECT_GE(edit->geometry().right(), box->width() - 4);

    // The keys and the click that open a drop-down list open nothing and leave the text alone.
    const QString shown = box->currentText();
    FocusKeys::click(Qt::Key_Down, Qt::AltModifier);
    FocusKeys::click(Qt::Key_F4);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(box->currentText(), shown);
}

} // namespace
