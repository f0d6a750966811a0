/*
 * Moves toolbar settings through a ToolbarPropertyBag: a bag is filled by hand or parsed from XML,
 * read into a qvtToolbar, and in the round trips written out again and compared. Values equal to
 * their default are left out, so an absent name means the default, while ButtonCount is stored
 * even at 0. Redraw stays off until InitProperties or ReadProperties has succeeded. Malformed
 * stores end in a ZlError, raised either by the XML parser or by the toolbar reading the values.
 * Further tests cover saving, the shared painter, resizing and the toolbars kept as resources.
 */
#include "ToolbarTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/QtPrinters.h"
#include "support/TestDoubles.h"
#include "toolbar/ToolbarPropertyBag.h"
#include "toolbar/basOvrelIFceComp.h"
#include "toolbar/qvpPaintEffects.h"

#include "base/ZlError.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The measurer and the size go in before ReadProperties, so that the layout made once the
// properties are in already uses them. A ZlError from the read passes through to the caller and
// the unique_ptr frees the toolbar, so a test that inspects a toolbar after a failed read has to
// build its own.
std::unique_ptr<qvtToolbar> readToolbar(const ToolbarPropertyBag& bag, int w = 200, int h = 28)
{
    auto tb = std::make_unique<qvtToolbar>();
    tb->setTextMeasurer(fixedWidthToolbarMeasurer());
    tb->resize(w, h);
    tb->ReadProperties(bag);
    return tb;
}

QImage solid(int w, int h, QRgb c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    // One odd pixel in the corner makes a flipped or shifted copy compare unequal, which a plain
    // fill would hide.
    img.setPixel(0, 0, qRgb(1, 2, 3));
    return img;
}

TEST(ToolbarPersistence, ANewToolbarIsNotDrawnUntilItsPropertiesAreIn)
{
    qvtToolbar tb;
    EXPECT_FALSE(tb.Redraw);
    tb.InitProperties();
    EXPECT_TRUE(tb.Redraw);
    EXPECT_EQ(tb.BorderStyle(), tbbsRaised);
    EXPECT_EQ(tb.BackColor(), 0x8000000Fu);
    EXPECT_EQ(tb.CaptionAlignment(), ifcaCaptionOnRight);
    EXPECT_EQ(tb.ButtonCount(), 0);
}

TEST(ToolbarPersistence, AnEmptyStoreGivesTheDefaultsAndNoButtons)
{
    auto tb = readToolbar(ToolbarPropertyBag());
    EXPECT_TRUE(tb->Redraw);
    EXPECT_EQ(tb->ButtonCount(), 0);
    EXPECT_TRUE(tb->DisabledText3D());
    EXPECT_EQ(tb->BorderStyle(), tbbsRaised);
    EXPECT_TRUE(tb->BorderLeft() && tb->BorderTop() && tb->BorderRight() && tb->BorderBottom());
    EXPECT_EQ(tb->TextColor(), 0x80000008u);
    EXPECT_EQ(tb->TextDisabledColor(), 0x80000011u);
    EXPECT_EQ(tb->HotTrackingColor(), 0x8000000Du);
    EXPECT_EQ(tb->CaptionOptions(), iftoShowLabels);
    EXPECT_EQ(tb->BackStyle(), 1);
    EXPECT_TRUE(tb->PlaySounds() && tb->ShowToolTips() && tb->Enabled());
    EXPECT_EQ(tb->Font().family(), QApplication::font().family());
    EXPECT_EQ(tb->ToolTipFont().family(), QApplication::font().family());
}

TEST(ToolbarPersistence, MissingButtonKeysGiveTheButtonDefaults)
{
    ToolbarPropertyBag bag;
    // The count alone decides how many buttons appear. Buttons 2 and 3 have no key of their own in
    // the bag and still come up, filled with defaults. Button keys end in the 1-based button
    // number.
    bag.writeInteger(QStringLiteral("ButtonCount"), 3, std::nullopt);
    bag.writeString(QStringLiteral("ButtonKey1"), QStringLiteral("Back"), {});
    auto tb = readToolbar(bag);
    ASSERT_EQ(tb->ButtonCount(), 3);
    EXPECT_EQ(tb->ButtonKey(1), QStringLiteral("Back"));
    for (int i = 2; i <= 3; ++i) {
        auto b = tb->Button(i);
        EXPECT_EQ(b->Key, QString());
        EXPECT_TRUE(b->Enabled && b->Visible && b->UseMaskColor);
        EXPECT_FALSE(b->Checked || b->AlwaysShowCaption);
        EXPECT_EQ(b->MaskColor, 0xFF00FFu);
        EXPECT_EQ(b->Style, tbbsButton);
        EXPECT_EQ(b->GroupID, 0);
        EXPECT_TRUE(b->APicture(0).isEmpty());
    }
}

TEST(ToolbarPersistence, KeysAreFoundWhateverTheirCase)
{
    ToolbarPropertyBag bag;
    bag.writeInteger(QStringLiteral("BUTTONCOUNT"), 1, std::nullopt);
    bag.writeString(QStringLiteral("buttonkey1"), QStringLiteral("Go"), {});
    bag.writeColor(QStringLiteral("backcolor"), 0x123456u, 0x8000000Fu);
    auto tb = readToolbar(bag);
    EXPECT_EQ(tb->ButtonKey(1), QStringLiteral("Go"));
    EXPECT_EQ(tb->BackColor(), 0x123456u);
    // Writing under another spelling replaces the value.
    bag.writeColor(QStringLiteral("BackColor"), 0x8000000Fu, 0x8000000Fu);
    EXPECT_FALSE(bag.contains(QStringLiteral("BACKCOLOR")));
}

TEST(ToolbarPersistence, ANewToolbarStoresOnlyItsButtonCount)
{
    qvtToolbar tb;
    tb.InitProperties();
    ToolbarPropertyBag bag;
    tb.WriteProperties(bag);
    EXPECT_EQ(bag.names(), QStringList({"ButtonCount"}));
    // The fallback of -1 differs from the stored 0, so this shows that the value was really found.
    EXPECT_EQ(bag.readInteger(QStringLiteral("ButtonCount"), -1), 0);
}

TEST(ToolbarPersistence, ARoundTripThroughTheDocumentKeepsSettingsButtonsAndPictures)
{
    auto tb = makeToolbar(300, 30);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    arial.setItalic(true);
    tb->setFont(arial);
    tb->setToolTipFont(arial);
    tb->setAppearance(ifcaFlat);
    tb->setButtonGap(4);
    tb->setShowSeparators(true);
    tb->setHotTracking(true);
    // 23.5, like 12.75 and 8.25 elsewhere in this test, has an exact binary form, so the values
    // can be compared for equality after passing through text.
    tb->setFixedSize(23.5f);
    tb->setDoubleTopBorder(true);
    // Angle brackets, ampersand and quotes have a meaning in XML and come back intact only if the
    // writer escapes them.
    tb->AddButtonEx(QStringLiteral("Back"), tbbsButton, TbPicture::fromBitmap(solid(20, 20, qRgb(255, 0, 0))),
                    QStringLiteral("Back <&> \"quoted\""), 0xFFu);
    tb->setButtonPictureOver(1, TbPicture::fromBitmap(solid(20, 20, qRgb(0, 200, 0))));
    // Half-transparent pixels need the alpha channel to survive saving; a format without alpha
    // would lose the 128.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(qRgba(0, 0, 255, 128));
    tb->AddButtonEx(QStringLiteral("Gap"), tbbsPlaceholder, TbPicture::fromIcon(icon));
    tb->setButtonPlaceholderWidth(2, 12.75f);
    tb->setButtonGroupID(2, 3);
    tb->setButtonChecked(2, true);
    // The outer blanks must survive, so neither writer nor parser may trim text values.
    tb->setButtonCaption(2, QStringLiteral("  spaced  "));
    tb->setButtonEnabled(2, false);

    ToolbarPropertyBag bag;
    // The placement belongs to the bag and is set here by hand, apart from the properties that the
    // toolbar writes.
    bag.placement = QRect(10800, 0, 495, 495);
    tb->WriteProperties(bag);
    // Only the differences are stored.
    EXPECT_FALSE(bag.contains(QStringLiteral("ButtonEnabled1")));
    EXPECT_FALSE(bag.contains(QStringLiteral("ButtonStyle1")));
    EXPECT_FALSE(bag.contains(QStringLiteral("ButtonPictureDown1")));
    EXPECT_TRUE(bag.contains(QStringLiteral("ButtonEnabled2")));
    EXPECT_FALSE(bag.contains(QStringLiteral("PlaySounds")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tb.xml"));
    ASSERT_TRUE(bag.saveFile(path));
    const ToolbarPropertyBag back = ToolbarPropertyBag::loadFile(path);
    // A comparison of lists, so the order of the names has to survive as well as the names.
    EXPECT_EQ(back.names(), bag.names());
    EXPECT_EQ(back.placement, bag.placement);

    // From here on the values come from the file alone: the copy is a fresh toolbar that has never
    // seen the first one.
    auto copy = readToolbar(back, 300, 30);
    EXPECT_EQ(copy->Font().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(copy->Font().pointSizeF(), 8.25);
    EXPECT_TRUE(copy->Font().italic());
    EXPECT_TRUE(copy->ToolTipFont().italic());
    EXPECT_EQ(copy->Appearance(), ifcaFlat);
    EXPECT_EQ(copy->ButtonGap(), 4);
    EXPECT_TRUE(copy->ShowSeparators() && copy->HotTracking() && copy->DoubleTopBorder());
    EXPECT_EQ(copy->FixedSize(), 23.5f);
    EXPECT_EQ(copy->BackColor(), tbc::Back);
    EXPECT_EQ(copy->BorderStyle(), tbbsNone);
    ASSERT_EQ(copy->ButtonCount(), 2);
    for (int i = 1; i <= 2; ++i) {
        const auto a = tb->Button(i), b = copy->Button(i);
        EXPECT_EQ(b->Key, a->Key);
        EXPECT_EQ(b->ToolTipText, a->ToolTipText);
        EXPECT_EQ(b->Caption, a->Caption);
        EXPECT_EQ(b->MaskColor, a->MaskColor);
        EXPECT_EQ(b->Style, a->Style);
        EXPECT_EQ(b->PlaceholderSize, a->PlaceholderSize);
        EXPECT_EQ(b->GroupID, a->GroupID);
        EXPECT_EQ(b->Checked, a->Checked);
        EXPECT_EQ(b->Enabled, a->Enabled);
        // Pictures that were never set are compared too and must come back empty.
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(b->APicture(p), a->APicture(p)) << i << " " << p;
    }
    // The kind has to be kept apart from the pixels, because icons are blended when painted while
    // bitmaps are copied.
    EXPECT_EQ(copy->Button(2)->APicture(0).type(), TbPicture::Icon);
}

TEST(ToolbarPersistence, AStoreThatDoesNotFitOnTheDiskLeavesTheOldOneAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tb.xml"));
    ASSERT_TRUE(putFileBytes(path, "old store"));
    ToolbarPropertyBag bag;
    // Forty captions of at least 19 characters make 760 or more, well past the limit of 100 set
    // below, so the save cannot complete.
    for (int i = 1; i <= 40; ++i)
        bag.writeString(QStringLiteral("ButtonCaption%1").arg(i),
                        QStringLiteral("Caption of button %1").arg(i), {});
    QString error;
    // The conditional binds last: the code is 0 only if saveFile returned false and also filled in
    // the error text.
    const int code =
        runWithFileSizeLimit(100, [&] { return !bag.saveFile(path, &error) && !error.isEmpty() ? 0 : 1; });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fileBytes(path), QByteArray("old store"));
    // The old store is still whole and no partly written file is left beside it.
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("tb.xml")});
}

TEST(ToolbarPersistence, StoredValuesThatDoNotFitTheirKeyEndTheRead)
{
    // The numbers fall into groups: 13 for content that cannot be turned into the key's type, 6
    // for a number too large for it, 9 for a negative button count. The key's own type decides,
    // not the Type attribute: 40000 is declared Long but exceeds the 32767 of a 16-bit Integer,
    // and 1e300 is beyond a Single.
    struct Case
    {
        const char* xml;
        long number;
    } cases[] = {
        {R"(<Property Name="ButtonGap" Type="Integer">abc</Property>)", 13},
        {R"(<Property Name="ButtonGap" Type="Long">40000</Property>)", 6},
        {R"(<Property Name="ButtonCount" Type="Integer">-1</Property>)", 9},
        {R"(<Property Name="Font" Type="String">Arial</Property>)", 13},
        {R"(<Property Name="MouseIcon" Type="Picture" Kind="Bitmap">not a png</Property>)", 13},
        {R"(<Property Name="FixedSize" Type="Single">1e300</Property>)", 6},
        {R"(<Property Name="BackStyle" Type="Boolean">maybe</Property>)", 13},
    };
    for (const Case& c : cases) {
        // Each document starts with a count of 2. In the case with -1 the same name appears twice,
        // and the expected error needs the later entry to win.
        const QByteArray doc =
            QByteArray("<ToolbarProperties><Property Name=\"ButtonCount\" Type=\"Integer\">2</Property>") +
            c.xml + "</ToolbarProperties>";
        // Parsing stands outside the try block on purpose of the check: these documents are well
        // formed, and the error has to come from ReadProperties.
        const ToolbarPropertyBag bag = ToolbarPropertyBag::fromXml(doc);
        // Built here and not by readToolbar, since the toolbar must outlive the exception to be
        // examined below.
        auto tb = std::make_unique<qvtToolbar>();
        tb->resize(100, 20);
        try {
            tb->ReadProperties(bag);
            ADD_FAILURE() << "no error for " << c.xml;
        } catch (const ZlError& e) {
            EXPECT_EQ(e.number, c.number) << c.xml;
        }
        // Nothing was laid out or painted.
        EXPECT_FALSE(tb->Redraw) << c.xml;
        EXPECT_TRUE(tb->hDC().isNull()) << c.xml;
    }
}

TEST(ToolbarPersistence, DocumentsThatAreNoToolbarStoreAreRefused)
{
    // These fail on structure, so fromXml itself throws and no toolbar is needed: no document, a
    // foreign root, an unknown element, a property without a name, an unknown type, a width that
    // is no number, and a tag cut short.
    for (const char* doc :
         {"", "<Page/>", "<ToolbarProperties><Other/></ToolbarProperties>",
          "<ToolbarProperties><Property Type=\"Long\">1</Property></ToolbarProperties>",
          "<ToolbarProperties><Property Name=\"A\" Type=\"Double\">1</Property></ToolbarProperties>",
          "<ToolbarProperties Width=\"x\"/>", "<ToolbarProperties"}) {
        EXPECT_THROW(ToolbarPropertyBag::fromXml(QByteArray(doc)), ZlError) << doc;
    }
    EXPECT_THROW(ToolbarPropertyBag::loadFile(QStringLiteral("/nonexistent/tb.xml")), ZlError);
}

TEST(ToolbarPersistence, StoredCodesAreTakenAsTheyAreAndAutoSizeYieldsToAlignment)
{
    ToolbarPropertyBag bag;
    bag.writeLong(QStringLiteral("BorderStyle"), 7, 2);
    bag.writeBool(QStringLiteral("AutoSize"), true, false);
    auto tb = std::make_unique<qvtToolbar>();
    // The alignment has to be in place before the read, because it makes the stored AutoSize of
    // true come out as false. The last line reads the same bag without setting an alignment and
    // gets true.
    tb->setAlign(1);
    tb->resize(100, 20);
    tb->ReadProperties(bag);
    EXPECT_EQ(tb->BorderStyle(), 7);
    EXPECT_FALSE(tb->AutoSize());
    EXPECT_TRUE(readToolbar(bag)->AutoSize());
}

TEST(ToolbarPersistence, TheLastToolbarToEndReleasesTheSharedPainter)
{
    // The count is shared by the whole process, so a toolbar left alive by an earlier test would
    // show up here.
    ASSERT_EQ(basOvrelIFceComp::ToolbarInstanceCount(), 0);
    auto first = makeToolbar(50, 20);
    auto second = makeToolbar(50, 20);
    ASSERT_NE(basOvrelIFceComp::SharedPaintEffects(), nullptr);
    // With one of two toolbars gone the painter must stay, as the second still uses it; only the
    // count reaching 0 releases it.
    first.reset();
    EXPECT_NE(basOvrelIFceComp::SharedPaintEffects(), nullptr);
    second.reset();
    EXPECT_EQ(basOvrelIFceComp::SharedPaintEffects(), nullptr);
    EXPECT_EQ(basOvrelIFceComp::ToolbarInstanceCount(), 0);
}

TEST(ToolbarPersistence, AResizeLaysOutAgainAndReportsTheNewInnerSize)
{
    auto tb = makeToolbar(100, 28);
    tb->AddButton();
    tb->show();
    // Qt holds back resize events for hidden widgets, so the window has to be showing first.
    // Attaching the spy after the wait also keeps the signals of the first showing out of the
    // count.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tb.get()));
    QSignalSpy resized(tb.get(), &qvtToolbar::Resize);
    tb->resize(120, 40);
    ASSERT_EQ(resized.count(), 1);
    EXPECT_EQ(resized.at(0).at(0).toFloat(), 120.0f);
    EXPECT_EQ(resized.at(0).at(1).toFloat(), 40.0f);
    EXPECT_EQ(tb->hDC().size(), QSize(120, 40));
    // The button is 4 less than the toolbar's height, here 36. A value of 24 would mean the layout
    // was still that of the old height of 28.
    EXPECT_EQ(tb->Button(1)->ClientHeight, 40.0f - 4);
}

TEST(ToolbarPersistence, DamagedStoresEndInAnErrorOrAToolbarNeverInACrash)
{
    QFile file(ToolbarPropertyBag::mainToolbarResource(QStringLiteral("Toolbar2")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // A fixed seed makes every run produce the same damaged documents, so a failure can be
    // repeated.
    quint32 seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator modulo 2^32 repeat after short cycles, so they are
        // shifted away before the remainder is taken.
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        QByteArray doc = good;
        if (round % 3 == 0) {
            // The remainder lies between 0 and size - 1, so at least one byte is cut and the
            // document may end up empty. This happens in 100 of the 300 rounds.
            doc.truncate(static_cast<qsizetype>(next() % static_cast<quint32>(good.size())));
        } else {
            for (int k = 0; k < 3; ++k)
                doc[static_cast<qsizetype>(next() % static_cast<quint32>(doc.size()))] =
                    static_cast<char>("0123456789-.<>\"aZ \xff"[next() % 17]);
        }
        // Either outcome will do, but an exception of another type is not caught here and fails
        // the test. Writing the toolbar back out also exercises values that were damaged yet still
        // readable.
        try {
            auto tb = readToolbar(ToolbarPropertyBag::fromXml(doc));
            ToolbarPropertyBag out;
            tb->WriteProperties(out);
        } catch (const ZlError&) {
            // Refused with a numbered error: as it should be.
        }
    }
}

// --- the main window's toolbars ---

TEST(MainToolbars, LoadFromTheirResourcesWithTheirKeysAndTooltips)
{
    struct Case
    {
        const char* name;
        QRect placement;
        QStringList keys, tips;
        // False means that every button of the toolbar is disabled; the expected mask colour and
        // picture size below depend on it as well.
        bool enabled;
        // Tells whether the buttons carry a second picture, checked below as APicture(1).
        bool hover;
    } cases[] = {
        {"Toolbar1",
         {0, 0, 3540, 495},
         {"Back", "Forward", "Up", "Stop", "Refresh", "Home", "Open", "Save"},
         {"Back", "Forward", "Up", "Stop", "Refresh", "Home", "Open", "Save"},
         true,
         true},
        {"Toolbar2", {10800, 0, 495, 495}, {"Go"}, {"Go"}, true, true},
        {"tbDirections0",
         {0, 0, 1095, 390},
         {"NW", "N", "NE"},
         {"Line and object Ctrl+7", "Line and object Ctrl+8", "Line and object Ctrl+9"},
         false,
         false},
        {"tbDirections1", {0, 360, 495, 390}, {"W"}, {"Line and object Ctrl+4"}, false, false},
        {"tbDirections2", {660, 360, 495, 390}, {"E"}, {"Line and object Ctrl+6"}, false, false},
        {"tbDirections3",
         {0, 720, 1095, 390},
         {"SW", "S", "SE"},
         {"Line and object Ctrl+1", "Line and object Ctrl+2", "Line and object Ctrl+3"},
         false,
         false},
    };
    // Ties the table to the list of resources: a toolbar added to the list without a case here is
    // noticed.
    EXPECT_EQ(ToolbarPropertyBag::mainToolbarNames().size(), 6);
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.name);
        const ToolbarPropertyBag bag = ToolbarPropertyBag::loadMainToolbar(name);
        EXPECT_EQ(bag.placement, c.placement) << c.name;
        // 15 placement units make one pixel, so Toolbar1 with 3540 by 495 becomes 236 by 33
        // pixels.
        auto tb = readToolbar(bag, c.placement.width() / 15, c.placement.height() / 15);
        EXPECT_EQ(tb->BorderStyle(), tbbsNone) << c.name;
        EXPECT_EQ(tb->BackColor(), 0xF8F8F8u) << c.name;
        EXPECT_EQ(tb->Appearance(), ifcaFlat) << c.name;
        EXPECT_EQ(tb->Font().family(), QStringLiteral("Arial")) << c.name;
        EXPECT_DOUBLE_EQ(tb->ToolTipFont().pointSizeF(), 8.25) << c.name;
        EXPECT_EQ(tb->HighlightColor(), name == QLatin1String("tbDirections2") ? 0x80000014u : 0xFFFFFFu);
        // ASSERT and not EXPECT, because the loop below indexes keys and tips by button number and
        // would run past their end if the toolbar had more buttons.
        ASSERT_EQ(tb->ButtonCount(), c.keys.size()) << c.name;
        for (int i = 1; i <= tb->ButtonCount(); ++i) {
            const auto b = tb->Button(i);
            EXPECT_EQ(b->Key, c.keys[i - 1]) << c.name;
            EXPECT_EQ(b->ToolTipText, c.tips[i - 1]) << c.name;
            EXPECT_TRUE(b->Caption.isEmpty()) << c.name;
            // Back and Forward start disabled even in the toolbar whose other buttons are enabled.
            const bool disabled =
                !c.enabled || b->Key == QLatin1String("Back") || b->Key == QLatin1String("Forward");
            EXPECT_EQ(b->Enabled, !disabled) << c.name << " " << i;
            const bool red = !c.enabled || QStringList({"Back", "Forward", "Up", "Save"}).contains(b->Key);
            EXPECT_EQ(b->MaskColor, red ? 0xFFu : 0xFF00FFu) << c.name << " " << i;
            // The names are tested first, then the toolbar: Up is 20 x 24, Open and Save are 19 x
            // 20, other buttons are 20 x 20 in the enabled toolbars and 16 x 16 in the direction
            // ones.
            const QSize size = b->Key == QLatin1String("Up") ? QSize(20, 24)
                               : (b->Key == QLatin1String("Open") || b->Key == QLatin1String("Save"))
                                   ? QSize(19, 20)
                               : c.enabled ? QSize(20, 20)
                                           : QSize(16, 16);
            const TbPicture& normal = b->APicture(0);
            EXPECT_EQ(QSize(normal.width(), normal.height()), size) << c.name << " " << i;
            EXPECT_EQ(b->APicture(1).isEmpty(), !c.hover) << c.name << " " << i;
            // The mask colour shows around the drawing.
            EXPECT_EQ(normal.image().pixel(0, 0) & 0xFFFFFF, rgbOf(b->MaskColor) & 0xFFFFFF)
                << c.name << " " << i;
        }
    }
    // Read and written back, each store comes out as shipped.
    for (const QString& name : ToolbarPropertyBag::mainToolbarNames()) {
        QFile file(ToolbarPropertyBag::mainToolbarResource(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray shipped = file.readAll();
        const ToolbarPropertyBag bag = ToolbarPropertyBag::fromXml(shipped);
        // Read at the default 200 x 28 and not at the placement's size, so the comparison below
        // also shows that the toolbar's size does not leak into the store.
        auto tb = readToolbar(bag);
        ToolbarPropertyBag again;
        // The toolbar does not carry the placement, so it is handed over by hand; without this the
        // documents would differ.
        again.placement = bag.placement;
        tb->WriteProperties(again);
        // The comparison is byte for byte. A change to the defaults, the order of the properties
        // or the XML layout therefore also calls for new resource files.
        EXPECT_EQ(again.toXml(), shipped) << name.toStdString();
    }
    const ToolbarPropertyBag d0 = ToolbarPropertyBag::loadMainToolbar(QStringLiteral("tbDirections0"));
    auto tb = readToolbar(d0);
    EXPECT_EQ(tb->TextDisabledColor(), 0x800000u);
    EXPECT_EQ(tb->HighlightDarkColor(), 0x80000014u);
    EXPECT_EQ(tb->ShadowDarkColor(), 0x400000u);
}

} // namespace
