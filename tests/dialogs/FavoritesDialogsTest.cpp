/*
 * Drives the favorites dialogs through their buttons, list and fields and checks the state they
 * leave. In the organizer, names() and AddressList pair up by position alone, so the tests that
 * move or delete rows compare both. Its properties dialog is answered by a callback registered
 * with ModalRunner::Scope, which has to be in place before cmdProperties is clicked. The add
 * dialog stands apart and reports its outcome through cmdOkTag.
 */
#include "dialogs/frmAddFavorites.h"
#include "dialogs/frmFavoriteProperties.h"
#include "dialogs/frmOrganizeFavorites.h"
#include "platform/ModalRunner.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

class OrganizeDialog : public ::testing::Test
{
protected:
    frmOrganizeFavorites dlg;
    void SetUp() override
    {
        // Three rows are the fewest that give a first, a middle and a last one, each with its own
        // set of enabled buttons.
        dlg.setFavorites({"A", "B", "C"}, {"/a.wvm", "/b.wvm", "/c.wvm"});
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    // ClearAndSelect makes the selection follow the current row; -1 is no row, so it leaves
    // nothing selected.
    void select(int row) { dlg.lstFavorites->setCurrentRow(row, QItemSelectionModel::ClearAndSelect); }
    QStringList buttons() const
    {
        QStringList on;
        // The order of this list is the order of the result, so expected lists have to follow it.
        for (QPushButton* b : {dlg.cmdUp, dlg.cmdDown, dlg.cmdDelete, dlg.cmdProperties})
            if (b->isEnabled())
                on << (b == dlg.cmdUp ? "Up" : b == dlg.cmdDown ? "Down" : b->text());
        return on;
    }
};

} // namespace

TEST_F(OrganizeDialog, ButtonsFollowTheSelection)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Organize Favorites"));
    EXPECT_EQ(dlg.lblAddress->text(), QStringLiteral("Adress:"));
    // It opens with the first row selected.
    EXPECT_EQ(buttons(), (QStringList{"Down", "&Delete", "&Properties..."}));
    EXPECT_EQ(dlg.lblSelectedAddress->text(), QStringLiteral("/a.wvm"));
    select(-1);
    EXPECT_TRUE(buttons().isEmpty());
    EXPECT_EQ(dlg.lblSelectedAddress->text(), QStringLiteral("/a.wvm")); // kept without a selection
    select(1);
    EXPECT_EQ(buttons(), (QStringList{"Up", "Down", "&Delete", "&Properties..."}));
    select(2);
    EXPECT_EQ(buttons(), (QStringList{"Up", "&Delete", "&Properties..."}));
    EXPECT_EQ(dlg.lblSelectedAddress->text(), QStringLiteral("/c.wvm"));
}

TEST_F(OrganizeDialog, MovesKeepEveryNameWithItsAddress)
{
    select(0);
    dlg.cmdDown->click();
    EXPECT_EQ(dlg.names(), (QStringList{"B", "A", "C"}));
    EXPECT_EQ(dlg.AddressList, (QStringList{"/b.wvm", "/a.wvm", "/c.wvm"}));
    select(2);
    dlg.cmdUp->click();
    EXPECT_EQ(dlg.names(), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(dlg.AddressList, (QStringList{"/b.wvm", "/c.wvm", "/a.wvm"}));
    dlg.cmdUp->click(); // the moved row stays selected and goes first
    EXPECT_EQ(dlg.names(), (QStringList{"C", "B", "A"}));
    EXPECT_EQ(dlg.lstFavorites->currentRow(), 0);
    EXPECT_FALSE(dlg.cmdUp->isEnabled());
    EXPECT_EQ(dlg.lblSelectedAddress->text(), QStringLiteral("/c.wvm"));
}

TEST_F(OrganizeDialog, DeleteSelectsTheNextRowOrNothing)
{
    select(1);
    dlg.cmdDelete->click();
    EXPECT_EQ(dlg.names(), (QStringList{"A", "C"}));
    EXPECT_EQ(dlg.AddressList, (QStringList{"/a.wvm", "/c.wvm"}));
    EXPECT_EQ(dlg.lstFavorites->selectedItems().value(0)->text(), QStringLiteral("C"));
    // C slid up into row 1 and is now last, so deleting it leaves no next row to select.
    dlg.cmdDelete->click();
    EXPECT_TRUE(dlg.lstFavorites->selectedItems().isEmpty());
    select(0);
    dlg.cmdDelete->click();
    EXPECT_EQ(dlg.lstFavorites->count(), 0);
    EXPECT_TRUE(dlg.AddressList.isEmpty());
    EXPECT_TRUE(buttons().isEmpty());
}

TEST_F(OrganizeDialog, PropertiesEditTheRowInPlaceAndRefuseAnEmptyAddress)
{
    // The runner's lambda holds work by reference, so each click on Properties runs what was
    // assigned last; an empty function would throw.
    std::function<void(frmFavoriteProperties&)> work;
    ModalRunner::Scope runner([&](QDialog& d) {
        auto& p = dynamic_cast<frmFavoriteProperties&>(d);
        p.show();
        work(p);
        // Cancels when work left the dialog open, as the second one does; the address must then
        // still be the one from the first edit.
        if (p.isVisible())
            p.cmdCancel->click();
    });
    select(0);
    work = [](frmFavoriteProperties& p) {
        EXPECT_EQ(p.txtName->text(), QStringLiteral("A"));
        EXPECT_EQ(p.txtAddress->text(), QStringLiteral("/a.wvm"));
        p.txtName->setText(QStringLiteral("Alpha"));
        p.txtAddress->setText(QStringLiteral("/alpha.wvm"));
        p.cmdOk->click();
    };
    dlg.cmdProperties->click();
    EXPECT_EQ(dlg.names(), (QStringList{"Alpha", "B", "C"}));
    EXPECT_EQ(dlg.AddressList.front(), QStringLiteral("/alpha.wvm"));

    work = [](frmFavoriteProperties& p) {
        p.txtAddress->clear();
        EXPECT_FALSE(p.cmdOk->isEnabled());
        // The disabled button alone does not settle it, as Return in a field can also accept a
        // dialog.
        QTest::keyClick(p.txtAddress, Qt::Key_Return);
        EXPECT_TRUE(p.isVisible());
    };
    dlg.cmdProperties->click();
    EXPECT_EQ(dlg.AddressList.front(), QStringLiteral("/alpha.wvm"));
}

TEST(AddFavoriteDialog, OkSetsTheTagCancelAndEscClearIt)
{
    frmAddFavorites dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Add Favorite"));
    dlg.show();
    dlg.cmdOk->click();
    EXPECT_EQ(dlg.cmdOkTag, QStringLiteral("OK"));
    // The tag still holds OK from the first round, so the last check shows that it was reset.
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.cmdOkTag, QString());
}
