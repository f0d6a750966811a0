/*
 * Checks that scoped busy pointers nest: each guard sets the application's override cursor, and
 * its end, by normal exit or by exception, brings back the one before, down to none at all.
 */
#include "platform/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

int shown()
{
    // Without an override the pointer is null. That gives -1, because 0 is the arrow's own shape
    // value.
    const QCursor* c = QGuiApplication::overrideCursor();
    return c ? int(c->shape()) : -1;
}

} // namespace

TEST(BusyPointer, NestedGuardsGiveBackWhatShowedBeforeOnEveryWayOut)
{
    ASSERT_EQ(shown(), -1);
    {
        const BusyPointer busy;
        EXPECT_EQ(shown(), int(Qt::WaitCursor));
        {
            // A question in the middle of a busy task shows the arrow, then the hourglass again.
            const BusyPointer arrow(Qt::ArrowCursor);
            EXPECT_EQ(shown(), int(Qt::ArrowCursor));
        }
        EXPECT_EQ(shown(), int(Qt::WaitCursor));
        try {
            const BusyPointer inner(Qt::BusyCursor);
            EXPECT_EQ(shown(), int(Qt::BusyCursor));
            throw std::runtime_error("failed");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(shown(), int(Qt::WaitCursor));
    }
    EXPECT_EQ(shown(), -1);
}
