#include "EditingTestSupport.h"

#include "dialogs/frmFind.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/FindCommands.h"
#include "platform/ModalRunner.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class Find : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        a = make(ObjectKind::Rectangle, {1500, 1500, 1425, 630}, QStringLiteral("apple"));
        b = make(ObjectKind::Rectangle, {4500, 1500, 1425, 630}, QStringLiteral("pear"));
        c = make(ObjectKind::Rectangle, {7500, 1500, 1425, 630}, QStringLiteral("Apple pie"));
        flow().DrawLine(321, ref(a), ref(b), false, false);
        flow().SetLineText(0, QStringLiteral("apple road"));
    }
    // Find with the window answered: the text typed, the Lines box as given, then Find Next.
    void find(const QString& text, bool lines = false, bool cancel = false)
    {
        ModalRunner::Scope runner([&](QDialog& d) {
            auto& f = dynamic_cast<frmFind&>(d);
            d.show();
            f.txtFindWhat->setText(text);
            f.chkSearchForLines->setChecked(lines);
            QTest::mouseClick(cancel ? f.btnCancel : f.cmdFindNext, Qt::LeftButton);
        });
        w->items().mnuFind->trigger();
    }
    int a = 0, b = 0, c = 0;
};

TEST_F(Find, FindsInSlotOrderAndWrapsRound)
{
    find(QStringLiteral("apple"));
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
    w->items().mnuFindNext->trigger();
    EXPECT_EQ(selectedIndexes(), std::vector<int>{c});
    w->items().mnuFindNext->trigger();
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

TEST_F(Find, SearchesLineTextsWhenAsked)
{
    find(QStringLiteral("road"));
    EXPECT_EQ(testDoubles().msgBox.shown.size(), 1u);
    find(QStringLiteral("road"), true);
    EXPECT_TRUE(selectedIndexes().empty());
    ASSERT_EQ(flow().GetNumberOfSelectedLines(), 1);
    EXPECT_EQ(flow().SelectedLines().front(), 0);
    // From the line the round goes on to the objects.
    find(QStringLiteral("apple"), true);
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
    w->items().mnuFindNext->trigger();
    w->items().mnuFindNext->trigger();
    EXPECT_TRUE(selectedIndexes().empty());
    EXPECT_EQ(flow().GetNumberOfSelectedLines(), 1);
    w->items().mnuFindNext->trigger();
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
}

TEST_F(Find, SaysWhenNothingIsFoundAndCancelChangesNothing)
{
    selectOnly({b});
    find(QStringLiteral("plum"));
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(testDoubles().msgBox.shown[0].text, QStringLiteral("Can not find \"plum\""));
    EXPECT_EQ(selectedIndexes(), std::vector<int>{b});
    find(QStringLiteral("apple"), false, true);
    EXPECT_EQ(selectedIndexes(), std::vector<int>{b});
    // The window kept the text; with nothing selected Find Next does nothing.
    EXPECT_EQ(w->find().findWindow().txtFindWhat->text(), QStringLiteral("apple"));
    select().ClearSelectedObjects();
    w->items().mnuFindNext->trigger();
    EXPECT_TRUE(selectedIndexes().empty());
}

// The page is larger than the view: what Find selects off screen is scrolled into view, what it
// selects on screen leaves the page where it is.
TEST_F(Find, ScrollsWhatItFindsIntoViewOnlyWhenItIsOutOfView)
{
    const int far = make(ObjectKind::Rectangle, {26000, 15500, 1425, 630}, QStringLiteral("far pear"));
    const int farther = make(ObjectKind::Rectangle, {21000, 13000, 1425, 630});
    flow().DrawLine(322, ref(farther), ref(far), false, false);
    flow().SetLineText(1, QStringLiteral("back road"));
    QScrollBar* h = w->DrawBase()->HScroll();
    QScrollBar* v = w->DrawBase()->VScroll();
    ASSERT_GT(h->maximum(), 0);
    ASSERT_GT(v->maximum(), 0);
    // The part of the page the viewport shows, in page pixels.
    const auto visible = [&] {
        const QRect view(0, 0, v->geometry().left(), h->geometry().top());
        return view.translated(-w->drawPlane()->pos());
    };
    const auto shown = [&](int index) {
        const ObjectPos p = store().Slot(index).Obj.Pos;
        return visible().contains(QRect(p.Left / 15, p.Top / 15, p.Width / 15, p.Height / 15));
    };
    ASSERT_TRUE(shown(b));
    ASSERT_FALSE(shown(far));

    find(QStringLiteral("far"));
    EXPECT_EQ(selectedIndexes(), std::vector<int>{far});
    EXPECT_TRUE(shown(far));

    // Found where the view already shows it: the view stays.
    scrollTo(1500, 900);
    ASSERT_TRUE(shown(b));
    find(QStringLiteral("pear"));
    EXPECT_EQ(selectedIndexes(), std::vector<int>{b});
    EXPECT_EQ(h->value(), 1500);
    EXPECT_EQ(v->value(), 900);

    // Find Next goes on to the object out of view, and back; a found line is shown too.
    w->items().mnuFindNext->trigger();
    EXPECT_EQ(selectedIndexes(), std::vector<int>{far});
    EXPECT_TRUE(shown(far));
    w->items().mnuFindNext->trigger();
    EXPECT_EQ(selectedIndexes(), std::vector<int>{b});
    EXPECT_TRUE(shown(b));
    scrollTo(0, 0);
    find(QStringLiteral("back road"), true);
    ASSERT_EQ(flow().SelectedLines(), std::vector<int>{1});
    const PointPair& p = flow().Line(1).points;
    EXPECT_TRUE(
        visible().contains(QRect(QPoint(p.X1 / 15, p.Y1 / 15), QPoint(p.X2 / 15, p.Y2 / 15)).normalized()));
}

TEST_F(Find, FindNextNeedsText)
{
    frmFind& f = w->find().findWindow();
    EXPECT_FALSE(f.cmdFindNext->isEnabled());
    f.txtFindWhat->setText(QStringLiteral("x"));
    EXPECT_TRUE(f.cmdFindNext->isEnabled());
    EXPECT_TRUE(f.chkSearchForText->isChecked());
    EXPECT_EQ(f.chkSearchForText->text(), QStringLiteral("Object && Link &Text"));
}

} // namespace
