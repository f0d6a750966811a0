/*
 * Tests the style windows of objects and links by opening them through the store and working their
 * real controls. A test queues steps in a DialogScript and calls show(); the script's modal runner
 * hands each dialog that appears to the next step, which checks it, edits it and usually clicks OK
 * or Cancel. When show() returns, the test compares the store's records and defaults, its modified
 * flag and the events the host wrote down. Steps must be queued before show(), because they run
 * inside it.
 */
#include "RecordingObjectsHost.h"

#include "objects/frmLink.h"
#include "objects/frmObjectStyle.h"
#include "platform/ColorSwatch.h"
#include "platform/CustomXmlPanel.h"
#include "platform/ModalRunner.h"
#include "platform/StyleWindowPlacement.h"
#include "support/DesktopPalettes.h"
#include "support/TestDoubles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Adds two callbacks to the recorded events, each as one line with the object's index first.
// Booleans are written as 1 or 0, so a resize of object 0 that is already loaded reads
// "MoveResizeObject 0 1 1".
class StyleWindowHost : public RecordingObjectsHost
{
public:
    void MoveResizeObject(ObjectRef& Obj, bool& Resize, bool& AlreadyLoaded) override
    {
        events
            << QStringLiteral("MoveResizeObject %1 %2 %3").arg(Obj.Bs.Index).arg(Resize).arg(AlreadyLoaded);
    }
    void ChangeObjectText(ObjectRef& Obj, QString& sNewText) override
    {
        events << QStringLiteral("ChangeObjectText %1 '%2'").arg(Obj.Bs.Index).arg(sNewText);
    }
};

// Works each dialog the style window shows, in order; a dialog left open is closed without OK.
class DialogScript
{
public:
    using Step = std::function<void(QDialog&)>;
    std::deque<Step> steps;
    int shown = 0;

private:
    // Declared last so that it is set up after the members its function uses and goes before they
    // do. The function holds a pointer to this object.
    ModalRunner::Scope m_scope{[this](QDialog& d) {
        ++shown;
        d.show();
        if (!steps.empty()) {
            // The step leaves the queue before it runs. A step that opens a second dialog comes
            // back into this function, and that dialog must get the following step, not the same
            // one again.
            Step step = steps.front();
            steps.pop_front();
            step(d);
        }
        // A dialog that its step has already closed is left as it is, with its result.
        if (d.isVisible())
            d.hide();
    }};
};

// The cast to a reference throws when the other kind of dialog came up, so a wrong window cannot
// go unnoticed. Steps that must handle both kinds use qobject_cast instead.
frmObjectStyle& objectDialog(QDialog& d)
{
    return dynamic_cast<frmObjectStyle&>(d);
}

frmLink& linkDialog(QDialog& d)
{
    return dynamic_cast<frmLink&>(d);
}

// A mouse click instead of a direct accept(), so a disabled button refuses it as it would refuse a
// user.
void ok(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

class StyleWindow : public ::testing::Test
{
protected:
    // The store is given the host's address, so the host comes first here and is destroyed after
    // the store.
    StyleWindowHost host;
    Objects store{&host};
    DialogScript script;

    void SetUp() override { store.Init(30000, 18000); }

    int create(int kind, ColorValue fill = Colors::White, ObjectPos pos = {3000, 2000, 1425, 630})
    {
        // The fill reaches the new object through the store's default text back colour, and stays
        // there as the default. Since each call sets it, an earlier fill does not carry over to
        // the next object.
        store.setObjectTextBackColor(fill);
        return store.CreateObject(kind, ObjectAttributeFlags::Shape, pos, false);
    }
    std::vector<ObjectRef> refs(std::initializer_list<int> indexes)
    {
        std::vector<ObjectRef> v;
        for (int i : indexes) {
            ObjectRef r;
            store.GetObjectData(i, r);
            v.push_back(r);
        }
        return v;
    }
    // Opens the window for a slot, or in a mode chosen by a negative index, and returns the
    // store's answer. The events are cleared first, so those of creating and filling the objects
    // are not counted with the window's own.
    bool show(int index, const std::vector<ObjectRef>& obj = {}, bool browser = false,
              const QString& addStr = {}, const QString& page = {}, bool customXml = true)
    {
        host.events.clear();
        return store.ShowObjectStyleWindow(index, obj, browser, 0, 0, addStr, page, customXml);
    }
    // Copies every slot, live or not, so that two snapshots compare equal only if no record
    // changed and none was added.
    std::vector<ObjectRecord> records() const
    {
        std::vector<ObjectRecord> v;
        for (int i = 0; i < store.SlotCount(); ++i)
            v.push_back(store.Slot(i));
        return v;
    }
};

} // namespace

TEST(StyleWindowPlacement, Examples)
{
    struct Case
    {
        QPointF anchor;
        QRect main;
        QPoint at;
    };
    // Sizes are in twips, 15 to a pixel: the screen is 1024 x 768 pixels and the dialog 512 x 495.
    const QSize screen(15360, 11520);
    const QSize dialog(7680, 7425);
    const QRect full(0, 0, 15360, 11520);
    const auto objectAt = [&](int left, int top) {
        return StyleWindowPlacement::objectAnchor(0, 0, left, top, 1425, 630, dialog);
    };
    // The expected corners follow from the edges. In the second case the dialog ends at 3495 +
    // 7425 = 10920, 600 above the screen's bottom. In the fourth it ends at 7530 + 7680 = 15210
    // and 1425 + 7425 = 8850, 150 inside the right and bottom edges. In the sixth the main window
    // is smaller than the dialog, so both sides cannot fit and the top-left rule gives 2000 + 150.
    const Case cases[] = {
        {objectAt(3000, 2000), full, {1792, 459}},
        {objectAt(3000, 10000), full, {1792, 3495}},            // the screen's bottom
        {{1500, 1500}, full, {1500, 1500}},                     // the object default style
        {{10000, 5000}, {0, 0, 15360, 9000}, {7530, 1425}},     // screen's right, main window's bottom
        {{0, 0}, {1000, 1000, 15000, 11000}, {1150, 1150}},     // the main window's top-left
        {{2500, 2500}, {2000, 2000, 6000, 6000}, {2150, 2150}}, // top and left edges win
        {{-900, -900}, full, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StyleWindowPlacement::place(c.anchor.x(), c.anchor.y(), dialog, screen, c.main), c.at)
            << c.anchor.x() << "," << c.anchor.y();
}

TEST_F(StyleWindow, CaptionAndControlsOfEachMode)
{
    const int shape = create(ObjectKind::Rectangle);
    const int link = create(ObjectKind::Link);
    create(ObjectKind::Ellipse);
    // An index from 0 up is the slot of one object. The negative ones choose a mode: -1 and -4 the
    // object default style, -2 the objects passed in the list, -3 the link default style.
    struct Case
    {
        int index;
        bool browser;
        QString caption;
    };
    const Case cases[] = {
        {-1, false, QStringLiteral("Object Default Style")},
        {-4, true, QStringLiteral("Object Default Style [Browser Mode]")},
        {-2, false, QStringLiteral("Object Properties")},
        {shape, true, QStringLiteral("Object Properties [Browser Mode]")},
        {link, false, QStringLiteral("Link Properties")},
        {link, true, QStringLiteral("Link Properties [Browser Mode]")},
        {-3, false, QStringLiteral("Link Default Style")},
        {-3, true, QStringLiteral("Link Default Style [Browser Mode]")},
    };
    for (const Case& c : cases) {
        QString caption;
        bool okEnabled = false;
        // The captures by reference are good because the step runs inside the show() below, while
        // this pass of the loop is still going on.
        script.steps.push_back([&](QDialog& d) {
            caption = d.windowTitle();
            okEnabled = qobject_cast<frmLink*>(&d) ? linkDialog(d).cmdOk->isEnabled()
                                                   : objectDialog(d).cmdOk->isEnabled();
            if (auto* o = qobject_cast<frmObjectStyle*>(&d)) {
                const bool defaults = c.index == -1 || c.index == -4;
                const bool one = c.index >= 0;
                EXPECT_EQ(o->Tag, defaults ? QStringLiteral("D") : QString());
                EXPECT_EQ(o->tabObject->isTabVisible(frmObjectStyle::TabSize), defaults);
                EXPECT_EQ(o->tabObject->isTabVisible(frmObjectStyle::TabAdvanced), one);
                EXPECT_EQ(o->tabObject->isTabVisible(frmObjectStyle::TabCustomXml), one);
                // Comparing "hidden" with NE demands the opposite of the flag: with one object the
                // control must be shown, otherwise hidden. The font button two checks down follows
                // another rule and is hidden only for -2.
                EXPECT_NE(o->txtLineText->isHidden(), one);
                EXPECT_NE(o->cmdTimeStamp->isHidden(), one);
                EXPECT_NE(o->chkPreviewColor->isHidden(), one);
                EXPECT_NE(o->cmdFonts->isHidden(), c.index != -2);
                EXPECT_EQ(o->lblDefault->isHidden(), !defaults);
                EXPECT_EQ(o->picTool(ObjectKind::Link)->isHidden(), !defaults);
                // -4 shows the same default style as -1 but opens on the second tab.
                EXPECT_EQ(o->tabObject->currentIndex(), c.index == -4 ? 1 : 0);
                EXPECT_EQ(o->txtGuid->isHidden(), !one);
            } else {
                frmLink& l = linkDialog(d);
                const bool defaults = c.index == -3;
                EXPECT_EQ(l.txtLink->isHidden(), defaults);
                EXPECT_EQ(l.txtDescription->isHidden(), defaults);
                EXPECT_EQ(l.FrameBrowse->isHidden(), defaults);
                EXPECT_EQ(l.tabLink->isTabVisible(2), !defaults);
            }
        });
        // The list is passed in every mode, though the index decides which window comes up. With
        // -2 the list holds a shape and a link, and the object window serves both.
        show(c.index, refs({shape, link}), c.browser);
        // The caption stays empty if no dialog was shown, so this also proves that the step ran.
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(okEnabled, !c.browser) << c.caption.toStdString();
    }
}

TEST_F(StyleWindow, OkOnOneObjectAppliesAndRaisesTheThreeEvents)
{
    const int i = create(ObjectKind::Ellipse);
    store.SetText(0, i, QStringLiteral("hello"));
    // Cleared after the setup, so that the flag checked below can only come from the window.
    store.modified = false;
    const ObjectRecord before = store.Slot(i);
    script.steps.push_back([](QDialog& d) {
        frmObjectStyle& o = objectDialog(d);
        EXPECT_TRUE(o.shapeMarked(ObjectKind::Ellipse));
        EXPECT_EQ(o.lineText(), QStringLiteral("hello"));
        // 7680 x 7425 twips beside the object, on a screen of 12000 x 9000 twips.
        EXPECT_EQ(o.size(), QSize(512, 495));
        // The object stands where the first placement example has it, and the smaller screen does
        // not push the dialog. 1792 and 459 twips are 119.47 and 30.6 pixels, rounded to 119 and
        // 31.
        EXPECT_EQ(o.pos(), QPoint(119, 31));
        ok(o.cmdOk);
    });
    EXPECT_TRUE(show(i));
    EXPECT_TRUE(store.modified);
    // OK without an edit writes back equal values, yet it still counts as a modification and
    // raises the events.
    EXPECT_EQ(store.Slot(i), before);
    // An assertion that stops the test, since the lines below index into the list.
    ASSERT_EQ(host.events.size(), 3);
    EXPECT_EQ(host.events[0], QStringLiteral("MoveResizeObject 0 1 1"));
    EXPECT_TRUE(host.events[1].startsWith(QStringLiteral("ChangeObject 0 type=2")));
    EXPECT_EQ(host.events[2], QStringLiteral("ChangeObjectText 0 'hello'"));
}

TEST_F(StyleWindow, CancelChangesNothingButTheRememberedPreviewBoxes)
{
    const int i = create(ObjectKind::Rectangle);
    store.modified = false;
    const auto before = records();
    script.steps.push_back([](QDialog& d) {
        frmObjectStyle& o = objectDialog(d);
        // The box starts checked, so one click clears it. The preset and the text that follow are
        // there to be thrown away by Cancel.
        QTest::mouseClick(o.chkPreviewColor, Qt::LeftButton);
        o.applyPreset(5);
        o.setLineText(QStringLiteral("changed"));
        QTest::mouseClick(o.cmdCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(show(i));
    EXPECT_EQ(records(), before);
    EXPECT_FALSE(store.modified);
    EXPECT_TRUE(host.events.isEmpty());
    // The colour box was stored in spite of Cancel, and the font box, which was not touched, keeps
    // its 1.
    EXPECT_EQ(store.PreviewColor, 0);
    EXPECT_EQ(store.PreviewFont, 1);
    // A second window must start from the remembered value, not from the initial one.
    script.steps.push_back([](QDialog& d) { EXPECT_FALSE(objectDialog(d).chkPreviewColor->isChecked()); });
    show(i);
}

// The text preview shows an object's window text colour on its fill as the page does: on a dark
// desktop as readable as on a light one.
TEST_F(StyleWindow, TextPreviewStaysReadableOnDarkDesktops)
{
    // Opens the window on a new object each time, so the dialog is built under whatever palette is
    // in force at that moment.
    const auto measure = [this] {
        const int i = create(ObjectKind::Rectangle);
        store.SetText(ObjectKind::Rectangle, i, QStringLiteral("Sample"));
        // Stays -1 if the step does not run, which fails both comparisons below.
        int contrast = -1;
        script.steps.push_back([&contrast](QDialog& d) {
            // Grabbing the viewport leaves the frame of the edit box out of the picture.
            const QImage box = objectDialog(d).txtLineText->viewport()->grab().toImage();
            contrast = contrastIn(box, box.rect(), QPoint(box.width() - 1, box.height() - 1));
        });
        show(i);
        return contrast;
    };
    const int light = measure();
    // The light result is the yardstick for the dark ones, so it must be readable itself;
    // otherwise equally poor dark results would pass.
    ASSERT_GT(light, 128);
    for (const DesktopPalette& desktop : darkDesktopPalettes()) {
        ScopedPalette palette(desktop.palette);
        EXPECT_GE(measure(), light) << desktop.name;
    }
}

TEST_F(StyleWindow, SeveralObjectsKeepTheirDifferingColoursUnlessOneIsPicked)
{
    const int a = create(ObjectKind::Rectangle, Colors::rgb(255, 0, 0));
    const int b = create(ObjectKind::Ellipse, Colors::rgb(0, 0, 255));
    script.steps.push_back([](QDialog& d) {
        frmObjectStyle& o = objectDialog(d);
        // Fills that differ leave no common colour to show: the swatch is hidden and tagged "No
        // Color". OK must then leave each object's own fill alone. The same goes for the shape,
        // where neither of the two is marked.
        EXPECT_TRUE(o.picTextBackColor->isHidden());
        EXPECT_EQ(o.picTextBackColor->Tag, QStringLiteral("No Color"));
        EXPECT_FALSE(o.LineColor->isHidden()); // the borders agree
        EXPECT_EQ(o.LineColor->Tag, QString());
        EXPECT_FALSE(o.shapeMarked(0));
        EXPECT_FALSE(o.shapeMarked(2));
        ok(o.cmdOk);
    });
    EXPECT_TRUE(show(-2, refs({a, b})));
    EXPECT_EQ(store.Slot(a).BackColor, Colors::rgb(255, 0, 0));
    EXPECT_EQ(store.Slot(b).BackColor, Colors::rgb(0, 0, 255));
    EXPECT_EQ(store.Slot(a).Obj.Bs.ObjectType, ObjectKind::Rectangle);
    EXPECT_EQ(store.Slot(b).Obj.Bs.ObjectType, ObjectKind::Ellipse);
    // Three events for each of the two objects.
    EXPECT_EQ(host.events.size(), 6);

    // Queued before the window opens, as the answer for the colour dialog that the button brings
    // up.
    testDoubles().dialogs.colors.push_back(QColor(0, 255, 0));
    script.steps.push_back([](QDialog& d) {
        frmObjectStyle& o = objectDialog(d);
        QTest::mouseClick(o.cmdTextBackColor, Qt::LeftButton);
        ok(o.cmdOk);
    });
    // The references are fetched again, so the window starts from the objects as they are after
    // the first OK.
    EXPECT_TRUE(show(-2, refs({a, b})));
    EXPECT_EQ(store.Slot(a).BackColor, Colors::rgb(0, 255, 0));
    EXPECT_EQ(store.Slot(b).BackColor, Colors::rgb(0, 255, 0));
}

TEST_F(StyleWindow, ATileAndAShapeApplyToSeveralObjectsLinksIncluded)
{
    const int a = create(ObjectKind::Rectangle, Colors::rgb(255, 0, 0));
    const int l = create(ObjectKind::Link);
    script.steps.push_back([](QDialog& d) {
        frmObjectStyle& o = objectDialog(d);
        o.tabObject->setCurrentIndex(frmObjectStyle::TabTiles);
        // The index counts from 0, so this is the seventeenth tile. It sets fill, border and text
        // colour in one click, as checked below.
        QTest::mouseClick(o.picTileColors[16], Qt::LeftButton);
        o.tabObject->setCurrentIndex(frmObjectStyle::TabShapes);
        QTest::mouseClick(o.picTool(ObjectKind::Ellipse), Qt::LeftButton);
        ok(o.cmdOk);
    });
    EXPECT_TRUE(show(-2, refs({a, l})));
    for (int i : {a, l}) {
        // The link becomes an ellipse like the rectangle: a shape picked for several objects
        // replaces the type of each.
        EXPECT_EQ(store.Slot(i).Obj.Bs.ObjectType, ObjectKind::Ellipse);
        EXPECT_EQ(store.Slot(i).BackColor, Colors::rgb(0, 120, 215));
        EXPECT_EQ(store.Slot(i).BorderColor, Colors::rgb(0, 120, 215));
        EXPECT_EQ(store.Slot(i).ForeColor, Colors::White);
    }
}

TEST_F(StyleWindow, APresetAppliesToOneObject)
{
    const int i = create(ObjectKind::Text);
    script.steps.push_back([](QDialog& d) {
        frmObjectStyle& o = objectDialog(d);
        EXPECT_EQ(o.currentShape(), ObjectKind::Text);
        // A text object has no fill to choose, so the button is off until a preset or another
        // shape changes the type.
        EXPECT_FALSE(o.cmdTextBackColor->isEnabled());
        o.applyPreset(3);
        ok(o.cmdOk);
    });
    EXPECT_TRUE(show(i));
    const ObjectRecord& r = store.Slot(i);
    // The preset changes the type as well: the text object comes out as a rectangle, which can
    // show the preset's fill.
    EXPECT_EQ(r.Obj.Bs.ObjectType, ObjectKind::Rectangle);
    EXPECT_EQ(r.BorderColor, Colors::rgb(160, 160, 160));
    EXPECT_EQ(r.BackColor, Colors::rgb(192, 192, 192));
    EXPECT_EQ(r.ForeColor, Colors::rgb(255, 255, 255));
    EXPECT_EQ(r.BorderWidth, 2);
    EXPECT_EQ(r.TextAlignment, 0);
    // The bold setting is a float, and the preset turns it to -1, not 1.
    EXPECT_EQ(r.FontBold, -1.0f);
}

TEST_F(StyleWindow, TypeToEditChangesTheTextOrTheDescription)
{
    struct Case
    {
        int kind;
        const char* text;
        QString key;
        QString shown;
    };
    // The key is what was typed to open the window. Character 8 removes the last character, "ab"
    // becoming "a"; character 13 adds a line break to a shape's text but leaves a link's one-line
    // description as it was; other characters are added at the end.
    const Case cases[] = {
        {ObjectKind::Rectangle, "a", QString(QChar(8)), QString()},
        {ObjectKind::Rectangle, "ab", QString(QChar(8)), QStringLiteral("a")},
        {ObjectKind::Rectangle, "x", QString(QChar(13)), QStringLiteral("x\r\n")},
        {ObjectKind::Rectangle, "x", QStringLiteral("y"), QStringLiteral("xy")},
        {ObjectKind::Link, "x", QString(QChar(13)), QStringLiteral("x")},
        {ObjectKind::Link, "ab", QString(QChar(8)), QStringLiteral("a")},
        {ObjectKind::Link, "ab", QStringLiteral("c"), QStringLiteral("abc")},
    };
    for (const Case& c : cases) {
        const int i = create(c.kind);
        store.SetText(0, i, QString::fromUtf8(c.text));
        QString shown;
        script.steps.push_back([&](QDialog& d) {
            if (auto* o = qobject_cast<frmObjectStyle*>(&d))
                shown = o->lineText();
            else
                shown = linkDialog(d).txtDescription->text();
        });
        // The key goes in as addStr, and the step reads the text as the window first shows it.
        show(i, {}, false, c.key);
        EXPECT_EQ(shown, c.shown) << c.text << " " << c.key.toStdString();
    }
}

TEST_F(StyleWindow, LinkObjectResult)
{
    const int i = create(ObjectKind::Link);
    // 25 is the value with the icon drawn. Turning the icon off takes 8 away and gives the 17
    // expected below, and turning it on again brings 25 back.
    EXPECT_EQ(store.Slot(i).Obj.Bs.Attributes, 25);
    store.modified = false;
    script.steps.push_back([](QDialog& d) {
        frmLink& l = linkDialog(d);
        EXPECT_EQ(l.tabLink->isTabVisible(2), true);
        l.chkDrawIcon->setChecked(false);
        l.radRun->setChecked(true);
        l.txtLink->setText(QStringLiteral("tool.exe"));
        l.txtDescription->setText(QStringLiteral("Tool"));
        l.setTargetFrameAction(3);
        // The quotes and the characters <, > and | are dropped when an object's link is stored,
        // leaving main. The custom XML below loses only the blanks around it.
        l.txtTargetFrame->setText(QStringLiteral("\"main<>|\""));
        l.customXml->setText(QStringLiteral("  <a>1</a>  "));
        ok(l.cmdOk);
    });
    EXPECT_TRUE(show(i));
    const ObjectRecord& r = store.Slot(i);
    EXPECT_TRUE(store.modified);
    // The icon choice is kept twice, as a flag in the link type and in the object's attributes,
    // and both have to agree.
    EXPECT_EQ(r.LinkInfo.Type, LinkType::Run | LinkType::NoIcon);
    EXPECT_EQ(r.Obj.Bs.Attributes, 17);
    EXPECT_EQ(r.LinkInfo.Target, QStringLiteral("tool.exe"));
    EXPECT_EQ(r.Text, QStringLiteral("Tool"));
    EXPECT_EQ(r.LinkInfo.TargetFrame, QStringLiteral("main"));
    EXPECT_EQ(r.LinkInfo.TargetAction, 3);
    EXPECT_EQ(r.Custom, QStringLiteral("<a>1</a>"));
    EXPECT_TRUE(host.events.isEmpty()); // the link dialog raises no events

    // The second window checks that the stored values find their way back into the controls, then
    // undoes two of them.
    script.steps.push_back([](QDialog& d) {
        frmLink& l = linkDialog(d);
        EXPECT_FALSE(l.chkDrawIcon->isChecked());
        EXPECT_TRUE(l.radRun->isChecked());
        EXPECT_EQ(l.txtCustom->toPlainText(), QStringLiteral("<a>1</a>"));
        l.chkDrawIcon->setChecked(true);
        l.customXml->setText(QString());
        ok(l.cmdOk);
    });
    EXPECT_TRUE(show(i));
    EXPECT_EQ(store.Slot(i).Obj.Bs.Attributes, 25);
    EXPECT_EQ(store.Slot(i).Custom, QString()); // an emptied box removes the custom XML

    script.steps.push_back([](QDialog& d) { QTest::mouseClick(linkDialog(d).cmdCancel, Qt::LeftButton); });
    EXPECT_FALSE(show(i));
}

TEST_F(StyleWindow, EmptyingTheCustomXmlBoxOfAShapeClearsIt)
{
    const int i = create(ObjectKind::Rectangle);
    struct Case
    {
        QString typed;
        bool enabled;
        QString stored;
    };
    // The cases run in order on one object, each starting from what the last one stored. The first
    // stores the XML; the second has the tab switched off, so its text is ignored and the old XML
    // stays; the third holds only blanks, which count as empty and clear it.
    const Case cases[] = {{QStringLiteral("<b>x</b>"), true, QStringLiteral("<b>x</b>")},
                          {QStringLiteral("<c/>"), false, QStringLiteral("<b>x</b>")},
                          {QStringLiteral("   "), true, QString()}};
    for (const Case& c : cases) {
        script.steps.push_back([&](QDialog& d) {
            frmObjectStyle& o = objectDialog(d);
            EXPECT_EQ(o.tabObject->isTabVisible(frmObjectStyle::TabCustomXml), c.enabled);
            // Set even while the tab is hidden, to show that OK leaves the box out then.
            o.customXml->setText(c.typed);
            ok(o.cmdOk);
        });
        EXPECT_TRUE(show(i, {}, false, {}, {}, c.enabled));
        EXPECT_EQ(store.Slot(i).Custom, c.stored) << c.typed.toStdString();
    }
}

TEST_F(StyleWindow, ShapeAddressAndTheAddressEditor)
{
    QTemporaryDir dir;
    // Only the path matters, for the folder in it; the test creates no such file.
    const QString page = dir.filePath(QStringLiteral("page.wvm"));
    const int i = create(ObjectKind::Rectangle);
    // A copy taken before the window, to show that the type and target action outlive a change of
    // the address.
    const LinkData before = store.Slot(i).LinkInfo;
    // Confirming only the object dialog stores the typed address and nothing else of the link.
    script.steps.push_back([](QDialog& d) {
        frmObjectStyle& o = objectDialog(d);
        o.txtLink->setText(QStringLiteral("notes.txt"));
        ok(o.cmdOk);
    });
    EXPECT_TRUE(show(i, {}, false, {}, page));
    EXPECT_EQ(store.Slot(i).LinkInfo.Target, QStringLiteral("notes.txt"));
    EXPECT_EQ(store.Slot(i).LinkInfo.Type, before.Type);
    EXPECT_EQ(store.Slot(i).LinkInfo.TargetAction, before.TargetAction);

    // Both steps are queued together because the dialogs are nested. The click opens the link
    // window from inside the first step, the second step runs there, and only then does the first
    // go on to its own OK.
    script.steps.push_back([](QDialog& d) {
        frmObjectStyle& o = objectDialog(d);
        QTest::mouseClick(o.cmdLinkProperties, Qt::LeftButton);
        ok(o.cmdOk);
    });
    script.steps.push_back([&](QDialog& d) {
        frmLink& l = linkDialog(d);
        // The folder of the page, with a slash at its end.
        EXPECT_EQ(l.CurrentPath, dir.path() + QLatin1Char('/'));
        EXPECT_EQ(l.txtLink->text(), QStringLiteral("notes.txt"));
        l.radRun->setChecked(true);
        l.setTargetFrameAction(2);
        l.txtLink->setText(QStringLiteral("run.sh"));
        ok(l.cmdOk);
    });
    EXPECT_TRUE(show(i, {}, false, {}, page));
    // One dialog from the first show() and two from the second.
    EXPECT_EQ(script.shown, 3);
    EXPECT_EQ(store.Slot(i).LinkInfo.Target, QStringLiteral("run.sh"));
    EXPECT_EQ(store.Slot(i).LinkInfo.Type, LinkType::Run);
    EXPECT_EQ(store.Slot(i).LinkInfo.TargetAction, 2);
    // Editing the link through the address editor must not turn the shape into a link.
    EXPECT_EQ(store.Slot(i).Obj.Bs.Attributes, ObjectAttributeFlags::Shape);
}

TEST_F(StyleWindow, ObjectDefaultStyle)
{
    store.modified = false;
    script.steps.push_back([](QDialog& d) {
        frmObjectStyle& o = objectDialog(d);
        // The boxes show pixels of 15 twips: 1425 / 15 = 95 and 630 / 15 = 42.
        EXPECT_EQ(o.txtObjectDefaultWidth->text(), QStringLiteral("95"));
        EXPECT_EQ(o.txtObjectDefaultHeight->text(), QStringLiteral("42"));
        EXPECT_TRUE(o.shapeMarked(ObjectKind::Rectangle));
        o.txtObjectDefaultWidth->setText(QStringLiteral("200"));
        o.txtObjectDefaultHeight->setText(QStringLiteral("3"));
        o.tabObject->setCurrentIndex(frmObjectStyle::TabShapes);
        QTest::mouseClick(o.picTool(ObjectKind::Text), Qt::LeftButton);
        EXPECT_TRUE(o.cmdTextBackColor->isEnabled()); // the default style keeps them
        // Comes after the shape was picked and must not undo it: the default type stays Text while
        // fill, alignment and border are the note's.
        o.applyNote();
        ok(o.cmdOk);
    });
    EXPECT_TRUE(show(-1));
    EXPECT_TRUE(store.modified);
    EXPECT_TRUE(host.events.isEmpty());
    EXPECT_EQ(store.ObjectDefaultWidth(), 3000);
    // 200 pixels become 3000 twips, but 3 pixels would be only 45, so the height is raised to 150,
    // which is 10 pixels.
    EXPECT_EQ(store.ObjectDefaultHeight(), 150);
    EXPECT_EQ(store.ObjectDefaultType(), ObjectKind::Text);
    EXPECT_EQ(store.ObjectTextBackColor(), Colors::rgb(255, 255, 0));
    EXPECT_EQ(store.ObjectTextAlignment(), 0);
    EXPECT_EQ(store.ObjectBorderWidth(), 2);
}

TEST_F(StyleWindow, LinkDefaultStyleIsStoredButReportsNoChange)
{
    store.modified = false;
    script.steps.push_back([](QDialog& d) {
        frmLink& l = linkDialog(d);
        EXPECT_TRUE(l.chkDrawIcon->isChecked());
        EXPECT_TRUE(l.radOpen->isChecked());
        l.chkDrawIcon->setChecked(false);
        l.setTargetFrameAction(3);
        l.txtTargetFrame->setText(QStringLiteral("\"side\""));
        ok(l.cmdOk);
    });
    // OK stores the defaults here and still the answer is false and the modified flag stays clear,
    // unlike the object default style. A caller cannot tell from the result that something was
    // stored.
    EXPECT_FALSE(show(-3));
    EXPECT_FALSE(store.modified);
    EXPECT_EQ(store.LinkAttribute(), 17);
    // A link created afterwards shows that the new defaults are really used.
    const int i = create(ObjectKind::Link);
    EXPECT_EQ(store.Slot(i).Obj.Bs.Attributes, 17);
    EXPECT_EQ(store.Slot(i).LinkInfo.Type, LinkType::Open | LinkType::NoIcon);
    // The quotes stay in the default style, while a link object's own window strips them.
    EXPECT_EQ(store.Slot(i).LinkInfo.TargetFrame, QStringLiteral("\"side\""));
    EXPECT_EQ(store.Slot(i).LinkInfo.TargetAction, 3);
}

TEST_F(StyleWindow, BrowserModeRefusesEveryChange)
{
    const int shape = create(ObjectKind::Rectangle);
    const int link = create(ObjectKind::Link);
    store.modified = false;
    const auto before = records();
    const int attributes = store.LinkAttribute();
    // All six ways to open a window, so each kind of dialog is tried with both defaults and
    // objects.
    for (int index : {-1, -4, -2, -3, shape, link}) {
        script.steps.push_back([](QDialog& d) {
            if (auto* o = qobject_cast<frmObjectStyle*>(&d)) {
                o->applyPreset(9);
                o->setLineText(QStringLiteral("no"));
                ok(o->cmdOk);
                // The click on the disabled button has done nothing, so accept() closes the dialog
                // as if confirmed. The store must refuse the edits by itself in browser mode.
                o->accept(); // even a dialog closed some other way
            } else {
                frmLink& l = linkDialog(d);
                l.chkDrawIcon->setChecked(false);
                l.txtLink->setText(QStringLiteral("no"));
                ok(l.cmdOk);
                // Still open, since its OK button is disabled too; the script hides it after the
                // step.
                EXPECT_TRUE(l.isVisible());
            }
        });
        EXPECT_FALSE(show(index, refs({shape, link}), true)) << index;
    }
    EXPECT_EQ(records(), before);
    EXPECT_FALSE(store.modified);
    EXPECT_TRUE(host.events.isEmpty());
    EXPECT_EQ(store.LinkAttribute(), attributes);
    // White is the fill that create() set last, and the preset must not have replaced it.
    EXPECT_EQ(store.ObjectTextBackColor(), Colors::White);
    EXPECT_EQ(store.ObjectBorderWidth(), 1);
}

TEST_F(StyleWindow, APageWithoutAFolderOffersAbsoluteAddressesOnly)
{
    const int i = create(ObjectKind::Link);
    // Starts as true so that the test fails if no dialog comes up to change it.
    bool relative = true;
    script.steps.push_back([&](QDialog& d) { relative = linkDialog(d).optFileRelativePath->isEnabled(); });
    // The bare file name has no folder that an address could be relative to.
    show(i, {}, false, {}, QStringLiteral("a.wvm"));
    EXPECT_FALSE(relative);
}
