/*
 * Opens each style window through StyleWindows and checks what is left afterwards: the repaint
 * flag, the Undo caption and the selection. A ModalRunner::Scope plays the user: its callback gets
 * the dialog and cancels it through Tag or clicks OK. The scope therefore has to exist before the
 * call that opens a window.
 */
#include "EditingTestSupport.h"

#include "lines/frmLineStyle.h"
#include "mainwin/PageRenderer.h"
#include "mainwin/PaintSuspender.h"
#include "mainwin/StyleWindows.h"
#include "objects/frmObjectStyle.h"
#include "platform/ModalRunner.h"

#include <QPushButton>
#include <functional>
#include <optional>

namespace {

class StyleWindowsTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        a = make(ObjectKind::Rectangle, {3000, 3000, 1425, 630}, QStringLiteral("a"));
        b = make(ObjectKind::Rectangle, {9000, 3000, 1425, 630}, QStringLiteral("b"));
        windows.emplace(
            StyleWindows::Parts{w->state(), store(), w->lines(), select(), w->renderer(), w->commands(), *w});
    }

    int a = 0;
    int b = 0;
    std::optional<StyleWindows> windows;
};

// Each window holds painting while it is open and gives back what was there: inside another
// suspension the page stays suspended after it, and a cancelled window changes nothing.
TEST_F(StyleWindowsTest, PaintingIsHeldWhileOpenAndGivenBackAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void(StyleWindows&)> open;
    };
    const Case cases[] = {
        {"object", [this](StyleWindows& s) { s.showObject(a, {ref(a)}, false); }},
        {"several objects",
         [this](StyleWindows& s) {
             s.showObject(-2, {ref(a), ref(b)}, false);
         }},
        {"object defaults", [](StyleWindows& s) { s.showObjectDefaults(-1, false); }},
        {"lines", [](StyleWindows& s) { s.showLines(false); }},
        {"line defaults", [](StyleWindows& s) { s.showLineDefaults(false); }},
    };
    flow().DrawLine(321, ref(a), ref(b), true, false);
    for (const Case& c : cases) {
        for (const bool suspendedBefore : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (suspendedBefore ? " inside a suspension" : ""));
            selectOnly({a});
            flow().LineClickOperations(0, 1, false);
            int opened = 0;
            // Starts as true so that a callback that never ran fails the check below instead of
            // passing it.
            bool paintingWhileOpen = true;
            ModalRunner::Scope runner([&](QDialog& d) {
                ++opened;
                paintingWhileOpen = w->state().bRepaintEnabled;
                if (auto* o = dynamic_cast<frmObjectStyle*>(&d))
                    o->Tag = QStringLiteral("CANCEL");
            });
            // Lives for one pass only: its end lifts the outer suspension, so the next pass starts
            // with painting enabled.
            std::optional<PaintSuspender> outer;
            if (suspendedBefore)
                outer.emplace(w->state());
            c.open(*windows);
            EXPECT_EQ(opened, 1);
            EXPECT_FALSE(paintingWhileOpen);
            // With an outer suspension the flag must still be false here; without one it must be
            // true again.
            EXPECT_EQ(w->state().bRepaintEnabled, !suspendedBefore);
        }
    }
    // The last pass ran inside a suspension, so this also shows that the outer one let go.
    EXPECT_TRUE(w->state().bRepaintEnabled);
}

// A window that applied its change ends the one level of Undo, and the object comes back selected
// when asked for.
TEST_F(StyleWindowsTest, AnAppliedChangeEndsUndoAndReselects)
{
    // Deleting b first gives Undo something to lose; without it, "Can't Undo" at the end would
    // prove nothing. The window then opens on a, which still exists.
    selectOnly({b});
    edit().Delete();
    ASSERT_EQ(undoCaption(), QStringLiteral("&Undo Delete"));
    ModalRunner::Scope runner([](QDialog& d) {
        if (auto* o = dynamic_cast<frmObjectStyle*>(&d))
            o->cmdOk->click();
    });
    selectOnly({a});
    EXPECT_TRUE(windows->showObject(a, {ref(a)}, false, QString(), true));
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));
    EXPECT_FALSE(w->items().mnuUndo->isEnabled());
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
    EXPECT_TRUE(w->state().bRepaintEnabled);
}

} // namespace
