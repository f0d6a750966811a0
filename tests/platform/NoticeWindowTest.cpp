/*
 * Checks two timed notice windows: their look, their lifetime, reuse of an open note and centring
 * over another window. Expected measures are written in twips and pass through px, so they are
 * compared in the pixels the widgets report. A note's timer runs from the moment get returns it,
 * before it is shown. Tests therefore either spin the event loop until the timer has closed and
 * deleted the note, or end with closeNow, because a note left open could be handed to the next
 * test.
 */
#include "platform/WindowsHelpers.h"
#include "platform/frmAutoSave.h"
#include "platform/frmQuickNote.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

int px(int twips)
{
    return NoticeWindow::toPixels(twips);
}

void checkLabel(const QLabel* label, const QString& text, int leftTwips, int topTwips, QRgb color,
                const QString& family, double points, bool bold)
{
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(label->text(), text);
    EXPECT_EQ(label->pos(), QPoint(px(leftTwips), px(topTwips)));
    // QColor built from a QRgb ignores the alpha byte, so 0xE0E0E0 compares as an opaque grey.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(color));
    EXPECT_EQ(label->font().family(), family);
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), points);
    EXPECT_EQ(label->font().bold(), bold);
    EXPECT_FALSE(label->autoFillBackground());
}

// Closes a note and lets it be deleted, so the next test starts with none.
void closeNow(NoticeWindow* note)
{
    note->close();
    // A deferred delete normally waits for the event loop, which these test bodies do not return
    // to. Sending it here destroys the note at once, so the caller's raw pointer is dangling
    // afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(NoticeWindow, BothNotesAreBorderlessTranslucentAndCloseThemselves)
{
    const struct
    {
        const char* name;
        std::function<NoticeWindow*()> load;
        int widthTwips, heightTwips, intervalMs;
    } cases[] = {
        {"auto save", [] { return frmAutoSave::get(); }, 3210, 1200, 750},
        {"quick note", [] { return frmQuickNote::get(); }, 3510, 1035, 800},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        // Started before the note is loaded, since its timer is already running when get returns;
        // starting at show would measure too short a time.
        clock.start();
        QPointer<NoticeWindow> note = c.load();
        EXPECT_EQ(note->size(), QSize(px(c.widthTwips), px(c.heightTwips)));
        const Qt::WindowFlags flags = note->windowFlags();
        for (Qt::WindowType f :
             {Qt::FramelessWindowHint, Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus})
            EXPECT_TRUE(flags.testFlag(f));
        // Window types share bits, so testFlag(Qt::Tool) would also accept a splash screen; the
        // masked value has to match exactly.
        EXPECT_TRUE((flags & Qt::WindowType_Mask) == Qt::Tool); // no taskbar entry
        EXPECT_TRUE(GeneralFunctions::IsWindowLayered(note));
        EXPECT_EQ(qRound(note->windowOpacity() * 255), 140);
        EXPECT_EQ(note->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(note->windowTitle(), QStringLiteral("Form1"));
        EXPECT_TRUE(note->timerCloseWindow().isActive());
        EXPECT_TRUE(note->timerCloseWindow().isSingleShot());
        EXPECT_EQ(note->timerCloseWindow().interval(), c.intervalMs);

        note->show();
        // Waits for deletion, not just hiding: the QPointer turns null only once the object is
        // destroyed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return note.isNull(); }, 10000));
        EXPECT_GE(clock.elapsed(), c.intervalMs);
    }
}

TEST(NoticeWindow, AutoSaveNoteShowsTheExportLineOnlyWhenTall)
{
    frmAutoSave* note = frmAutoSave::get();
    checkLabel(note->lblNote(), QStringLiteral("Auto Saved"), 720, 120, 0xE0E0E0, QStringLiteral("Segoe UI"),
               18, false);
    checkLabel(note->lblAutoExportHtmlFlashSvg(), QStringLiteral("Auto Export SVG"), 120, 720, 0xFFFFFF,
               QStringLiteral("Segoe UI"), 8.25, true);
    EXPECT_EQ(note->lblAutoExportHtmlFlashSvg()->size(), QSize(px(3015), px(255)));
    EXPECT_EQ(note->lblAutoExportHtmlFlashSvg()->alignment(), Qt::AlignCenter);

    // The line spans 720 to 975 twips from the top. A height of 700 ends above it, while 1530
    // holds it whole.
    const struct
    {
        int heightTwips;
        bool exportLineShows;
    } cases[] = {{700, false}, {1530, true}};
    for (const auto& c : cases) {
        note->setHeight(c.heightTwips);
        EXPECT_EQ(note->height(), px(c.heightTwips));
        const QRect line = note->lblAutoExportHtmlFlashSvg()->geometry();
        EXPECT_EQ(note->rect().contains(line), c.exportLineShows) << c.heightTwips;
        // Together with the contains check this rules out a line that is partly cut off.
        EXPECT_EQ(note->rect().intersects(line), c.exportLineShows) << c.heightTwips;
        EXPECT_TRUE(note->rect().contains(note->lblNote()->geometry()));
    }
    closeNow(note);
}

TEST(NoticeWindow, SecondAutoSaveReusesTheOpenNoteWithoutRestartingItsTime)
{
    QPointer<frmAutoSave> first = frmAutoSave::get();
    first->setHeight(1530);
    const int remaining = first->timerCloseWindow().remainingTime();
    QTest::qWait(50);
    frmAutoSave* second = frmAutoSave::get();
    EXPECT_EQ(second, first.data());
    EXPECT_EQ(second->height(), px(1530));
    // A restarted timer would be back near its full 750 ms; one left alone has lost about the 50
    // ms waited.
    EXPECT_LT(second->timerCloseWindow().remainingTime(), remaining);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }, 10000));
    EXPECT_EQ(frmAutoSave::current(), nullptr);
    frmAutoSave* fresh = frmAutoSave::get();
    // The 1530 set on the earlier note is not carried over to a new one.
    EXPECT_EQ(fresh->height(), px(1200));
    closeNow(fresh);
}

TEST(NoticeWindow, QuickNoteTakesItsTextAndTheNextStartsFromItsDesign)
{
    QPointer<frmQuickNote> note = frmQuickNote::get();
    checkLabel(note->lblNote(), QStringLiteral("Link updated"), 360, 240, 0xFFFFFF,
               QStringLiteral("MS Sans Serif"), 24, false);
    note->setNoteText(QStringLiteral("Text Updated"));
    EXPECT_EQ(note->lblNote()->text(), QStringLiteral("Text Updated"));
    // The label has to be resized along with its new text, or a longer text would be cut off.
    EXPECT_EQ(note->lblNote()->size(), note->lblNote()->sizeHint());
    note->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note.isNull(); }, 10000));
    frmQuickNote* next = frmQuickNote::get();
    EXPECT_EQ(next->lblNote()->text(), QStringLiteral("Link updated"));
    closeNow(next);
}

// The note is 3510 by 1035 twips, at 15 to the pixel 234 by 69, so half is 117 by 34.5. The odd
// height rounds toward the top: 215.5 becomes 215 and -34.5 becomes -35, where truncation would
// give -34. The second case also shows that the position is not clamped to the screen.
TEST(NoticeWindow, CentresOverTheWindowEvenOffTheScreen)
{
    const struct
    {
        QRect window;
        QPoint expected; // pixels
    } cases[] = {
        {QRect(100, 50, 600, 400), QPoint(100 + 300 - 117, 50 + 200 - 35)},
        {QRect(-300, -200, 600, 400), QPoint(-300 + 300 - 117, -200 + 200 - 35)},
    };
    for (const auto& c : cases) {
        QWidget window;
        window.setGeometry(c.window);
        frmQuickNote* note = frmQuickNote::get();
        note->centerOver(&window);
        EXPECT_EQ(note->pos(), c.expected);
        EXPECT_EQ(note->Left(), c.expected.x() * 15);
        closeNow(note);
    }
}

} // namespace
