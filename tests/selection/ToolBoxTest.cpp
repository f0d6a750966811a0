/*
 * Drives a ToolBox with synthetic mouse events and direct calls, then checks what it reports,
 * which tool is active and how its frames look. The fixture connects a recording host to a freshly
 * initialised box, so every test starts with the pointer tool active. Reports gather in the host's
 * log until take() empties it, which lets a test check one gesture at a time. Events are delivered
 * synchronously, so results can be read right after each call. Tests of stored properties build
 * further boxes and leave out Init, because Init would overwrite the tool just read.
 */
#include "selection/ToolBox.h"
#include "platform/PropertyBag.h"
#include "selection/SelectionTypes.h"
#include "selection/ToolPicture.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

class RecordingToolBoxHost : public ToolBoxEvents
{
public:
    QStringList log;
    // Runs inside the callback, so a test can look at the box's state at the moment of the report.
    std::function<void()> onEvent;

    void ToolClicked(int toolId, int Button) override
    {
        log << QStringLiteral("ToolClicked(%1,%2)").arg(toolId).arg(Button);
        if (onEvent)
            onEvent();
    }
    void ToolDoubleClicked(int& toolId, int& Button) override
    {
        log << QStringLiteral("ToolDoubleClicked(%1,%2)").arg(toolId).arg(Button);
        if (onEvent)
            onEvent();
    }
    // Empties the log as it returns it, so each expectation covers only the events since the
    // previous call.
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
};

// A mouse event at a point in the picture's own twips.
void sendMouse(QWidget* w, QEvent::Type type, QPointF twips, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Fifteen twips make one pixel, so {200, 200} lands at about (13.33, 13.33). The fraction is
    // kept, which lets tests place points less than a pixel apart.
    const QPointF local = twips / 15.0;
    // The button is the one that changed and held is the set down after the event: a move passes
    // NoButton with the held set, a release passes its button with NoButton held.
    QMouseEvent event(type, local, w->mapToGlobal(local), button, held, modifiers);
    QApplication::sendEvent(w, &event);
}

class ToolBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box.setEvents(&host);
        box.InitProperties();
        box.Init();
    }
    QWidget* tool(int k) { return box.toolPicture(k); }

    // Declared before the box, so it is destroyed after it and the pointer given to setEvents
    // stays valid for the box's whole life.
    RecordingToolBoxHost host;
    ToolBox box;
};

TEST_F(ToolBoxTest, InitClearsTheFramesAndMakesThePointerActive)
{
    // Moves off the pointer first, so that Init has something to undo.
    box.setActiveTool(ToolId::Ellipse);
    box.Init();
    EXPECT_EQ(box.ActiveTool(), ToolId::Pointer);
    for (int k = 0; k < ToolBox::ToolCount; ++k) {
        EXPECT_EQ(box.frameFilled(k), k == 0) << k;
        EXPECT_FALSE(box.frameBorderShown(k)) << k;
    }
}

TEST_F(ToolBoxTest, ALeftClickMovesTheFillBeforeReportingTheClick)
{
    bool filledAtEvent = false;
    host.onEvent = [&] {
        // Sampled during the callback; a look after the click could not tell whether the fill
        // moved before or after the report.
        filledAtEvent = box.frameFilled(ToolId::Ellipse) && !box.frameFilled(ToolId::Pointer);
    };
    QTest::mouseClick(tool(ToolId::Ellipse), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(host.take(), QStringList{"ToolClicked(4,1)"});
    EXPECT_TRUE(filledAtEvent);
    EXPECT_EQ(box.ActiveTool(), ToolId::Ellipse);
}

TEST_F(ToolBoxTest, OtherButtonsReportTheClickWithoutChangingTheTool)
{
    QTest::mouseClick(tool(ToolId::Rectangle), Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseClick(tool(ToolId::Link), Qt::MiddleButton, {}, QPoint(10, 10));
    // The second number is the button: 1 is left, 2 right and 4 middle.
    EXPECT_EQ(host.take(), (QStringList{"ToolClicked(2,2)", "ToolClicked(6,4)"}));
    EXPECT_EQ(box.ActiveTool(), ToolId::Pointer);
    EXPECT_TRUE(box.frameFilled(ToolId::Pointer));
}

TEST_F(ToolBoxTest, ADoubleClickReportsAClickThenADoubleClick)
{
    QWidget* t = tool(ToolId::RoundRectangle);
    QTest::mousePress(t, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(t, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(t, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(t, Qt::LeftButton, {}, QPoint(10, 10));
    // The release that ends the double click adds no second ToolClicked.
    EXPECT_EQ(host.take(), (QStringList{"ToolClicked(3,1)", "ToolDoubleClicked(3,1)"}));
    // A fresh click reports again, so the suppression does not outlast the double click.
    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(host.take(), QStringList{"ToolClicked(3,1)"});
}

TEST_F(ToolBoxTest, ALeftDragOutOfAToolReportsADoubleClickOnEveryMove)
{
    QWidget* t = tool(ToolId::Text);
    sendMouse(t, QEvent::MouseButtonPress, {200, 200}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(t, QEvent::MouseMove, {230, 200}, Qt::NoButton, Qt::LeftButton); // y has not moved
    // A drag needs more than one pixel of travel on both axes. The move before went 30 twips in x
    // but none in y; this one goes 15 on each, which is not yet enough.
    sendMouse(t, QEvent::MouseMove, {215, 215}, Qt::NoButton, Qt::LeftButton); // exactly one pixel
    EXPECT_EQ(host.take(), QStringList{});
    // Thirty twips, or two pixels, on each axis start the drag, although the point is still inside
    // the picture. The tool becomes active while the button is down.
    sendMouse(t, QEvent::MouseMove, {230, 230}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(box.ActiveTool(), ToolId::Text);
    sendMouse(t, QEvent::MouseMove, {500, 900}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(host.take(), (QStringList{"ToolDoubleClicked(5,1)", "ToolDoubleClicked(5,1)"}));
    sendMouse(t, QEvent::MouseButtonRelease, {500, 900}, Qt::LeftButton, Qt::NoButton);
    // Drops whatever the release reported, so the last check sees only the later move.
    host.take();

    // After the release, moves are no drag.
    sendMouse(t, QEvent::MouseMove, {900, 900}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(host.take(), QStringList{});
}

TEST_F(ToolBoxTest, APressOnThePicturesEdgeNeverStartsADrag)
{
    // A press at coordinate 0 on either axis starts no drag, and 0.4 twips, about 0.03 pixel,
    // counts as 0 too. The 300 twip move that follows would otherwise be far enough, yet only the
    // release's click is reported.
    for (QPointF press : {QPointF(0, 200), QPointF(200, 0), QPointF(0.4, 200)}) {
        QWidget* t = tool(ToolId::Ellipse);
        sendMouse(t, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        sendMouse(t, QEvent::MouseMove, press + QPointF(300, 300), Qt::NoButton, Qt::LeftButton);
        sendMouse(t, QEvent::MouseButtonRelease, press + QPointF(300, 300), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(host.take(), QStringList{"ToolClicked(4,1)"});
    }
    // Nor does a drag with another button.
    QWidget* t = tool(ToolId::Link);
    sendMouse(t, QEvent::MouseButtonPress, {200, 200}, Qt::RightButton, Qt::RightButton);
    sendMouse(t, QEvent::MouseMove, {400, 400}, Qt::NoButton, Qt::RightButton);
    // Checked before the release, so that only the moves are covered.
    EXPECT_EQ(host.take(), QStringList{});
    sendMouse(t, QEvent::MouseButtonRelease, {400, 400}, Qt::RightButton, Qt::NoButton);
}

TEST_F(ToolBoxTest, CtrlAtTheReleaseIsRememberedUntilTheNextRelease)
{
    QTest::mouseClick(tool(ToolId::Rectangle), Qt::LeftButton, Qt::ControlModifier, QPoint(10, 10));
    EXPECT_TRUE(box.CtrlDown());
    // A press without Ctrl leaves the remembered state alone; only the release below replaces it.
    QTest::mousePress(tool(ToolId::Rectangle), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(box.CtrlDown());
    QTest::mouseRelease(tool(ToolId::Rectangle), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(box.CtrlDown());
}

TEST_F(ToolBoxTest, ADisabledPaletteReportsNothingButTheToolCanStillBeSet)
{
    box.EnableToolbox(false);
    QTest::mouseClick(tool(ToolId::Ellipse), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(host.take(), QStringList{});
    EXPECT_EQ(box.ActiveTool(), ToolId::Pointer);
    // Disabling stops the mouse, not the code: setActiveTool still moves the fill.
    box.setActiveTool(ToolId::Line);
    EXPECT_TRUE(box.frameFilled(ToolId::Line));
    box.EnableToolbox(true);
    QTest::mouseClick(tool(ToolId::Ellipse), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(host.take(), QStringList{"ToolClicked(4,1)"});
}

TEST_F(ToolBoxTest, SettingTheActiveToolMarksThePropertyOnlyWhenItChanges)
{
    QSignalSpy changed(&box, &ToolBox::propertyChanged);
    // Init has already made the pointer active, so this is no change and emits nothing.
    box.setActiveTool(ToolId::Pointer);
    EXPECT_EQ(changed.size(), 0);
    box.setActiveTool(ToolId::NewDocumentLink);
    // Must stop the test on failure, since the next line indexes the first emission.
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("ActiveTool"));
    EXPECT_FALSE(box.frameFilled(ToolId::Pointer));
    EXPECT_TRUE(box.frameFilled(ToolId::NewDocumentLink));
}

TEST_F(ToolBoxTest, TheActiveToolIsPersistedAndReadWithoutTouchingTheFrames)
{
    PropertyBag bag;
    box.WriteProperties(bag);
    // The pointer is the default and is not written, so the bag stays empty.
    EXPECT_TRUE(bag.values().isEmpty());
    box.setActiveTool(ToolId::Link);
    box.WriteProperties(bag);
    EXPECT_EQ(bag.values().value("ActiveTool").toInt(), ToolId::Link);

    ToolBox restored;
    restored.ReadProperties(bag);
    EXPECT_EQ(restored.ActiveTool(), ToolId::Link);
    // Reading sets the active tool alone; no frame is filled until Init or setActiveTool runs.
    EXPECT_FALSE(restored.frameFilled(ToolId::Link));
    restored.Init(); // the host's start-up brings the pointer back
    EXPECT_EQ(restored.ActiveTool(), ToolId::Pointer);
    EXPECT_TRUE(restored.frameFilled(ToolId::Pointer));
}

TEST_F(ToolBoxTest, AStoredToolThatNamesNoToolFallsBackToThePointer)
{
    // Valid ids run from 0 to 7, so 8 is the first one past the end. Text is converted where it
    // holds a number: "3" gives tool 3, while "x" falls back to the pointer.
    const struct
    {
        QVariant stored;
        int expected;
    } rows[] = {
        {12, ToolId::Pointer},  {8, ToolId::Pointer},         {-1, ToolId::Pointer},
        {"x", ToolId::Pointer}, {7, ToolId::NewDocumentLink}, {"3", ToolId::RoundRectangle},
    };
    for (const auto& row : rows) {
        PropertyBag bag;
        bag.setValues({{QStringLiteral("ActiveTool"), row.stored}});
        ToolBox restored;
        restored.ReadProperties(bag);
        EXPECT_EQ(restored.ActiveTool(), row.expected) << row.stored.toString().toStdString();
        restored.setActiveTool(ToolId::Ellipse);
        EXPECT_TRUE(restored.frameFilled(ToolId::Ellipse));
        // No row expects the ellipse, so this checks that the tool read from the bag holds no fill
        // once another is set.
        EXPECT_EQ(restored.frameFilled(row.expected), row.expected == ToolId::Ellipse);
    }
}

TEST_F(ToolBoxTest, IdsOutsideTheToolsHaveNoFrameAndCannotBecomeActive)
{
    for (int id : {-1, ToolBox::ToolCount, 12}) {
        EXPECT_FALSE(box.frameFilled(id)) << id;
        EXPECT_FALSE(box.frameBorderShown(id)) << id;
        EXPECT_EQ(box.frameBorderColor(id), ToolBox::FrameGrey) << id;
        EXPECT_EQ(box.toolPicture(id), nullptr) << id;
        // An id outside the range is ignored, and the pointer keeps both its active state and its
        // fill.
        box.setActiveTool(id);
        EXPECT_EQ(box.ActiveTool(), ToolId::Pointer) << id;
        EXPECT_TRUE(box.frameFilled(ToolId::Pointer)) << id;
    }
}

TEST_F(ToolBoxTest, HoverLightsTheFrameUnderThePointerAndTheBackgroundResetsAll)
{
    sendMouse(tool(ToolId::Rectangle), QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(box.frameBorderColor(ToolId::Rectangle), ToolBox::FrameHover);
    sendMouse(tool(ToolId::Ellipse), QEvent::MouseMove, {100, 100}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(box.frameBorderColor(ToolId::Rectangle), ToolBox::FrameGrey);
    EXPECT_EQ(box.frameBorderColor(ToolId::Ellipse), ToolBox::FrameHover);
    // The tool named in the call keeps its hover colour.
    box.ResetShadow(ToolId::Ellipse);
    EXPECT_EQ(box.frameBorderColor(ToolId::Ellipse), ToolBox::FrameHover);
    QMouseEvent background(QEvent::MouseMove, QPointF(2, 2), box.mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    // Sent to the box itself, not to a picture, which is what turns the last lit frame grey.
    QApplication::sendEvent(&box, &background);
    EXPECT_EQ(box.frameBorderColor(ToolId::Ellipse), ToolBox::FrameGrey);
}

TEST_F(ToolBoxTest, PicturesCarryTheirTooltipsAndArtwork)
{
    const QStringList tips = {"Pointer tool",
                              "Line between objects tool. Right click for line defaults",
                              "Rectangle tool. Right click for object defaults",
                              "Rounded rectangle tool. Right click for object defaults",
                              "Ellipse tool. Right click for object defaults",
                              "Text  tool. Right click for object defaults",
                              "Link tool (files, folders, Web etc)",
                              "New zenLattice document and a link to it"};
    QList<QImage> images;
    for (int k = 0; k < ToolBox::ToolCount; ++k) {
        EXPECT_EQ(tool(k)->toolTip(), tips[k]);
        // The line tool's picture is one pixel narrower than the others.
        EXPECT_EQ(tool(k)->size(), k == ToolId::Line ? QSize(37, 38) : QSize(38, 38));
        QImage image(tool(k)->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        // DrawChildren alone leaves out the window background, so pixels the picture does not draw
        // stay transparent and the count below measures artwork.
        tool(k)->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(painted, 60) << "tool " << k;
        images.append(image);
    }
    // Compares each pair once, cropped to the common 37 by 38 area; otherwise the narrower line
    // picture would differ by size alone.
    for (int a = 0; a < images.size(); ++a)
        for (int b = a + 1; b < images.size(); ++b)
            EXPECT_NE(images[a].copy(0, 0, 37, 38), images[b].copy(0, 0, 37, 38)) << a << " and " << b;
}

} // namespace
