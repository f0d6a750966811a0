#include "ObjectPageFixture.h"

#include "base/ZlError.h"
#include "platform/SystemColors.h"
#include "render/cDraw.h"
#include "support/FixedWidthTextMeasurer.h"
#include "support/PdfPens.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr ColorValue Red = 0x0000FF;
constexpr ColorValue Blue = 0xFF0000;
constexpr ColorValue Green = 0x00FF00;

ColorValue at(const QImage& img, int x, int y)
{
    return Colors::fromQColor(img.pixelColor(x, y));
}

bool anyPixel(const QImage& img, const QRect& area, const std::function<bool(ColorValue)>& test)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(at(img, x, y)))
                return true;
    return false;
}

class Painting : public ObjectPage
{
protected:
    FixedWidthTextMeasurer measurer;
    QImage image{700, 400, QImage::Format_RGB32};

    void SetUp() override
    {
        ObjectPage::SetUp();
        image.fill(Qt::white);
    }
    ObjectRecord& edit(int i) { return const_cast<ObjectRecord&>(store.Slot(i)); }

    // The drawing properties a pass leaves behind.
    struct Left
    {
        ColorValue fore = 0, fill = 0;
        int width = 0, style = 0;
        QFont font;
        bool operator==(const Left&) const = default;
    };

    Left paint(QImage& target, bool aids = false, const QRect& clip = {}, bool onlySelected = false,
               const std::vector<ObjectRef>& selected = {}, int modX = 0, int modY = 0)
    {
        QPainter painter(&target);
        if (!clip.isNull())
            painter.setClipRect(clip);
        cDraw d;
        d.setTextMeasurer(&measurer);
        d.BeginDraw(DrawTargetDevice, 0, DeviceContext(&painter), QString(), 0, 0, nullptr, 1.0);
        d.bDrawScreenTipsAndShortcuts = aids;
        store.PrintObjects(d, onlySelected, selected, modX, modY, false);
        const Left left{d.ForeColor(), d.FillColor(), d.DrawWidth(), d.DrawStyle(), d.CurrentFont()};
        d.EndDraw();
        return left;
    }
    // The calls a script drawing records for the objects.
    QString script(bool aids, int target = DrawTargetScript)
    {
        cDraw d;
        d.setTextMeasurer(&measurer);
        d.BeginDraw(target, 0, nullptr, QString(), 0, 0, nullptr, 1.0);
        d.bDrawScreenTipsAndShortcuts = aids;
        store.PrintObjects(d, false, {}, 0, 0, false);
        return d.EndDraw();
    }
};

} // namespace

TEST_F(Painting, TextBoxesOfEveryShape)
{
    struct Case
    {
        int kind;
        bool linkNoIcon;
        ObjectPos pos, box;
    } cases[] = {
        {ObjectKind::Rectangle, false, {1500, 3000, 1425, 630}, {1574, 3075, 1275, 480}},
        {ObjectKind::Ellipse, false, {1500, 3000, 1425, 630}, {1737, 3105, 950, 420}},
        {ObjectKind::RoundRectangle, false, {1500, 3000, 1425, 630}, {1570, 3032, 1283, 567}},
        {ObjectKind::Link, false, {1500, 3000, 1425, 630}, {1500, 3540, 1425, 90}},
        {ObjectKind::Link, true, {1500, 3000, 1425, 630}, {1500, 3000, 1425, 630}},
        {ObjectKind::Text, false, {1500, 3000, 1425, 630}, {1500, 3000, 1425, 630}},
        {ObjectKind::Rectangle, false, {1500, 3000, 10, 10}, {1498, 2998, 15, 15}},
        {ObjectKind::Link, false, {1500, 3000, 1425, 300}, {1500, 3540, 1425, -240}}, // under 540: negative
        {ObjectKind::Rectangle, false, {2147483000, 0, 2147483647, 600}, {1073741898, 75, 2147483497, 450}},
    };
    for (const Case& c : cases) {
        ObjectPos box;
        store.PositionText(c.kind, c.pos, box, c.linkNoIcon);
        EXPECT_EQ(box, c.box) << c.kind << " " << c.pos.Width;
    }
}

TEST_F(Painting, ThePageOnAnImage)
{
    // A rectangle at pixels (100, 100)-(200, 160): red border, blue fill, black text at the left
    // of its text box; a mail link beside it with its icon on top and its text below the band.
    const int r = add(ObjectKind::Rectangle, {1500, 1500, 1500, 900}, QStringLiteral("WWWW"));
    edit(r).BorderColor = Red;
    edit(r).BackColor = Blue;
    edit(r).ForeColor = 0;
    edit(r).TextAlignment = 0;
    const int l = add(ObjectKind::Link, {4500, 1500, 1425, 900}, QStringLiteral("MMMM"),
                      QStringLiteral("mailto:a@b.c"));
    edit(l).ForeColor = Green;
    paint(image);

    EXPECT_EQ(at(image, 100, 130), Red); // left border
    EXPECT_EQ(at(image, 150, 100), Red); // top border
    EXPECT_EQ(at(image, 199, 130), Red); // right border
    EXPECT_EQ(at(image, 200, 130), Colors::White);
    EXPECT_EQ(at(image, 180, 150), Blue); // fill
    EXPECT_EQ(at(image, 101, 101), Blue);
    // The text: its box starts at 1575 twips (105 px), one line centred from 1725 (115 px).
    EXPECT_TRUE(anyPixel(image, QRect(105, 115, 32, 14), [](ColorValue c) { return c != Blue; }));
    EXPECT_FALSE(anyPixel(image, QRect(101, 101, 3, 50), [](ColorValue c) { return c != Blue; }));
    // The icon, 32 pixels centred on the link's box at its top edge; the text below the band.
    EXPECT_TRUE(anyPixel(image, QRect(332, 100, 32, 32), [](ColorValue c) { return c != Colors::White; }));
    EXPECT_TRUE(anyPixel(image, QRect(300, 136, 95, 24), [](ColorValue c) {
        return SystemColors::toQColor(c).green() > 150 && SystemColors::toQColor(c).red() < 100;
    }));
    EXPECT_FALSE(anyPixel(image, QRect(300, 100, 30, 35), [](ColorValue c) { return c != Colors::White; }));
}

TEST_F(Painting, BorderStyleZeroHidesTheOutlineInTheFill)
{
    const int r = add(ObjectKind::Ellipse, {1500, 1500, 1500, 900});
    edit(r).BorderStyle = 0;
    edit(r).BorderColor = Red;
    edit(r).BackColor = Blue;
    const int e = add(ObjectKind::RoundRectangle, {4500, 1500, 1500, 900});
    edit(e).BorderStyle = 0;
    edit(e).BorderColor = Red;
    edit(e).BackColor = Green;
    paint(image);
    EXPECT_FALSE(anyPixel(image, QRect(95, 95, 110, 70), [](ColorValue c) { return c == Red; }));
    EXPECT_FALSE(anyPixel(image, QRect(295, 95, 110, 70), [](ColorValue c) { return c == Red; }));
    EXPECT_EQ(at(image, 150, 100), Blue); // top of the ellipse
    EXPECT_EQ(at(image, 300, 130), Green);
}

TEST_F(Painting, OffsetsAndSelectionOrder)
{
    const int a = add(ObjectKind::Rectangle, {3000, 4500, 1500, 1500});
    const int b = add(ObjectKind::Rectangle, {3750, 5250, 1500, 1500});
    edit(a).BackColor = Red;
    edit(b).BackColor = Blue;
    store.ObjectsDeleted(refs({b}), 1);
    store.Undo();
    // Painted with the selection in the order b, a, and a free slot: a ends on top.
    ObjectRef free, outside;
    free.Bs.Index = store.SlotCount() - 1;
    outside.Bs.Index = 999;
    paint(image, false, {}, true, {ref(b), ref(a), free, outside}, 3000, 4500);
    EXPECT_EQ(at(image, 0, 0), store.Slot(a).BorderColor); // the box begins at (0, 0)
    EXPECT_EQ(at(image, 75, 75), Red);                     // the overlap
    EXPECT_EQ(at(image, 120, 120), Blue);
    image.fill(Qt::white);
    paint(image, false, {}, false, {}, 3000, 4500);
    EXPECT_EQ(at(image, 75, 75), Blue); // slot order: b on top
}

TEST_F(Painting, PlaceholdersAndScreenAids)
{
    add(ObjectKind::Text, {1500, 1500, 1500, 900});                                     // empty text
    add(ObjectKind::Link, {4500, 1500, 4500, 900});                                     // empty link
    add(ObjectKind::Rectangle, {0, 3000, 1500, 900}, {}, QStringLiteral("http://a.b")); // linked, no text
    const QString withAids = script(true);
    const QString without = script(false);
    EXPECT_TRUE(withAids.contains(QStringLiteral("\"[ Text ]\"")));
    EXPECT_FALSE(without.contains(QStringLiteral("[ Text ]")));
    EXPECT_TRUE(withAids.contains(QStringLiteral("[ Empty Link ] Double Click")));
    EXPECT_TRUE(without.contains(QStringLiteral("[ Empty Link ] Double Click"))); // on every target

    // On the screen: the link marker above the linked rectangle, the empty text's placeholder.
    paint(image, true);
    EXPECT_TRUE(
        anyPixel(image, QRect(0, 192, 15, 6), [](ColorValue c) { return c == Colors::rgb(89, 160, 232); }));
    EXPECT_TRUE(anyPixel(image, QRect(100, 100, 100, 60), [](ColorValue c) { return c != Colors::White; }));
    QImage plain(image.size(), QImage::Format_RGB32);
    plain.fill(Qt::white);
    paint(plain, false);
    EXPECT_FALSE(
        anyPixel(plain, QRect(0, 192, 15, 6), [](ColorValue c) { return c == Colors::rgb(89, 160, 232); }));
    EXPECT_FALSE(anyPixel(plain, QRect(100, 100, 100, 60), [](ColorValue c) { return c != Colors::White; }));
}

TEST_F(Painting, LinkedRectangleBecomesOneLinkElementInSvg)
{
    add(ObjectKind::Rectangle, {1500, 1500, 1500, 900}, QStringLiteral("Go there"),
        QStringLiteral("http://a.b/c.htm"));
    add(ObjectKind::Text, {1500, 4500, 1500, 900}); // empty: invisible in SVG
    add(ObjectKind::Link, {4500, 1500, 1425, 900}, {}, QStringLiteral("http://a.b/d.htm"));
    cDraw d;
    d.setTextMeasurer(&measurer);
    ASSERT_TRUE(d.BeginDraw(DrawTargetSvg, 1, nullptr, {}, 600, 400, nullptr, 1.0));
    store.PrintObjects(d, false, {}, 0, 0, false);
    d.EndDraw();
    const XmlNode root = d.docSVG.documentElement();
    std::vector<XmlNode> anchors;
    for (const XmlNode& c : root.children())
        if (c.name() == QLatin1String("a"))
            anchors.push_back(c);
    ASSERT_EQ(anchors.size(), 2u);
    const QString first = anchors[0].xml();
    EXPECT_TRUE(first.contains(QStringLiteral("<rect"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Go"))) << first.toStdString();
    EXPECT_FALSE(d.docSVG.xml().contains(QStringLiteral("[ Text ]")));
    // The link without a text holds its icon only.
    EXPECT_FALSE(anchors[1].xml().contains(QStringLiteral("<text")));
}

TEST_F(Painting, ClippedObjectsAreSkippedWithoutChangingAPixel)
{
    // A grid of varied objects; a repaint of one region must give the pixels of a full paint there
    // and leave the drawing as a full pass leaves it.
    const int kinds[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                         ObjectKind::Text, ObjectKind::Link};
    for (int i = 0; i < 60; ++i) {
        const int kind = kinds[i % 5];
        const int o =
            add(kind, {(i % 10) * 1000 + 30, (i / 10) * 900 + 200, 900 + (i % 3) * 300, 600 + (i % 4) * 150},
                i % 2 ? QStringLiteral("text %1 with words").arg(i) : QString(),
                i % 3 == 0 ? QStringLiteral("mailto:x%1@y.z").arg(i) : QString());
        edit(o).BorderColor = 0x101010u * (i % 15);
        edit(o).BackColor = 0xFFFFFFu - 0x030507u * i;
        edit(o).BorderStyle = i % 6;
        edit(o).BorderWidth = 1 + i % 3;
        edit(o).FontSize = 8 + i % 5;
        edit(o).FontBold = (i % 4 == 0) ? -1 : 0;
    }
    QImage full(image.size(), QImage::Format_RGB32);
    full.fill(Qt::white);
    const Left fullLeft = paint(full, true);

    for (const QRect clip :
         {QRect(0, 0, 20, 20), QRect(220, 130, 20, 20), QRect(600, 350, 100, 50), QRect(333, 0, 40, 400)}) {
        QImage part(image.size(), QImage::Format_RGB32);
        part.fill(Qt::white);
        const Left partLeft = paint(part, true, clip);
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                ASSERT_EQ(at(part, x, y), clip.contains(x, y) ? at(full, x, y) : Colors::White)
                    << x << "," << y;
        EXPECT_TRUE(partLeft == fullLeft);
    }
}

TEST_F(Painting, IconPathsOfLinkAddresses)
{
    struct Case
    {
        const char* page; // notified page, or none
        const char* address;
        const char* icon;
    } cases[] = {
        {"D:\\work\\maps\\p.wvm", ".\\docs\\a.txt", "D:\\docs\\a.txt"},
        {"\\\\srv\\share\\maps\\p.wvm", ".\\docs\\a.txt", "\\\\srv\\docs\\a.txt"},
        {nullptr, ".\\docs\\a.txt", "\\docs\\a.txt"},
        {"/home/u/maps/p.wvm", ".\\docs\\a.txt", "\\docs\\a.txt"},
        {"D:\\m\\p.wvm", ".\\x\\.\\y.txt", "D:\\x\\y.txt"},
        {"C:\\maps\\home.wvm", "docs\\a.txt", "C:\\maps\\docs\\a.txt"},
        {nullptr, "docs\\a.txt", "docs\\a.txt"},
        {"C:\\maps\\home.wvm", "mailto:someone@example.com", "mailto:someone@example.com"},
        {"C:\\maps\\home.wvm", "http://example.com/x", "http://example.com/x"},
        {"C:\\maps\\home.wvm", "E:\\other.txt", "E:\\other.txt"},
        {"C:\\maps\\home.wvm", "\\\\srv\\s\\f.txt", "\\\\srv\\s\\f.txt"},
        {"C:\\maps\\home.wvm", "", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"},
        // Absolute paths of this system name their own place, never one below the page's folder.
        {"/home/u/maps/p.wvm", "/srv/docs/notes.txt", "/srv/docs/notes.txt"},
        {"/home/u/maps/p.wvm", "\\srv\\docs\\notes.txt", "\\srv\\docs\\notes.txt"},
        {"/home/u/maps/p.wvm", "~/notes.txt", "~/notes.txt"},
    };
    // Where the program runs from plays no part.
    QTemporaryDir elsewhere;
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    for (const Case& c : cases) {
        Objects s;
        s.Init(0, 0);
        if (c.page)
            s.NotifyLastFileName(QString::fromLatin1(c.page));
        EXPECT_EQ(s.LinkIconPath(QString::fromLatin1(c.address)), QString::fromLatin1(c.icon)) << c.address;
    }
    QDir::setCurrent(kept);
}

TEST_F(Painting, MeasuredWidthsFollowTheMeasurer)
{
    // Remembered widths belong to the measurer that gave them: another one lays out anew, and the
    // caller's measurer is the drawing's again after the pass.
    const int r = add(ObjectKind::Rectangle, {0, 0, 3000, 900}, QStringLiteral("abc"));
    edit(r).TextAlignment = 1; // right: the text's x follows its measured width
    auto layout = [&](const TextMeasurer& m) {
        cDraw d;
        d.setTextMeasurer(&m);
        d.BeginDraw(DrawTargetScript, 0, nullptr, QString(), 0, 0, nullptr, 1.0);
        store.PrintObjects(d, false, {}, 0, 0, false);
        EXPECT_EQ(d.textMeasurer(), &m);
        const QString s = d.EndDraw();
        return s.mid(s.indexOf(QStringLiteral("drawTextOut")));
    };
    FixedWidthTextMeasurer narrow(8), wide(20);
    const QString first = layout(narrow);
    EXPECT_EQ(layout(narrow), first);
    EXPECT_NE(layout(wide), first);
    EXPECT_EQ(layout(narrow), first);
}

TEST_F(Painting, RepaintOfALargePageMeasuresNothing)
{
    // A page whose texts need more widths than an ordinary page: every one of them is remembered, so
    // painting it again measures nothing, also after a pass within a clip.
    struct Counting : FixedWidthTextMeasurer
    {
        mutable long long widths = 0;
        Counting() : FixedWidthTextMeasurer(1) {}
        int width(const QFont& font, const QString& text) const override
        {
            ++widths;
            return FixedWidthTextMeasurer::width(font, text);
        }
    } counting;
    constexpr int kObjects = 6000, kWords = 50;
    for (int i = 0; i < kObjects; ++i) {
        QStringList words;
        for (int k = 0; k < kWords; ++k)
            words << QStringLiteral("w%1").arg(k);
        words.front() = QString::number(i); // every line of every object its own
        add(ObjectKind::Rectangle, {(i % 10) * 100, (i / 10) * 25, 20000, 600}, words.join(u' '));
    }
    auto paintAll = [&](const QRect& clip = {}) {
        QImage small(8, 8, QImage::Format_RGB32);
        QPainter painter(&small);
        if (!clip.isNull())
            painter.setClipRect(clip);
        cDraw d;
        d.setTextMeasurer(&counting);
        d.BeginDraw(DrawTargetDevice, 0, DeviceContext(&painter), QString(), 0, 0, nullptr, 1.0);
        store.PrintObjects(d, false, {}, 0, 0, false);
        d.EndDraw();
    };
    paintAll();
    EXPECT_GT(counting.widths, 250000); // beyond what an ordinary page needs
    counting.widths = 0;
    paintAll();
    EXPECT_EQ(counting.widths, 0);
    paintAll(QRect(0, 0, 4, 4));
    paintAll();
    EXPECT_EQ(counting.widths, 0);
}

TEST_F(Painting, RememberedWidthsChangeNoPixel)
{
    // With the real measurer, in several fonts: words sharing their beginnings, the same words in
    // another order or with a blank more, words too wide for their box, line breaks, accents, other
    // scripts and characters beyond the basic plane.
    const QString texts[] = {
        QStringLiteral("alpha beta gamma"),
        QStringLiteral("beta alpha"),
        QStringLiteral("alph"),
        QStringLiteral("alpha "),
        QStringLiteral("Wolkenkratzerfenster"),
        QStringLiteral("a\r\nb c d\r\n\r\ne"),
        QStringLiteral("office ffi fl"),
        QString::fromUtf8("Ärger über Öl"),
        QString::fromUtf8("日本語のテキスト"),
        QString::fromUtf8("😀 smile 😀"),
        QString::fromUtf8("مرحبا بالعالم"),
        QStringLiteral("12345678901234567"),
        QStringLiteral("1234"),
        QStringLiteral("x"),
        QStringLiteral("WWWW MMMM iiii"),
        QStringLiteral("alpha beta"),
    };
    const std::unique_ptr<TextMeasurer> real = TextMeasurer::createReal();
    int n = 0;
    for (const QString& text : texts) {
        const int o = add(ObjectKind::Text,
                          {(n % 4) * 2500 + 100, (n / 4) * 1400 + 100, 600 + (n % 5) * 450, 1200}, text);
        edit(o).FontSize = 7 + n % 6;
        edit(o).FontBold = n % 3 == 0 ? -1 : 0;
        edit(o).FontItalic = n % 4 == 1 ? -1 : 0;
        edit(o).TextAlignment = n % 3;
        edit(o).ForeColor = 0x102030u * (n % 5);
        ++n;
    }
    // Each text laid out by the drawing alone, measured afresh every time.
    QImage reference(image.size(), QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        cDraw d;
        d.setTextMeasurer(real.get());
        d.BeginDraw(DrawTargetDevice, 0, DeviceContext(&painter), QString(), 0, 0, nullptr, 1.0);
        for (const int i : liveSlots()) {
            const ObjectRecord& r = store.Slot(i);
            d.SetFontProperties(r.FontBold != 0, r.FontItalic != 0, r.FontName, r.FontSize, false, false);
            d.setForeColor(r.ForeColor);
            ObjectPos box;
            store.PositionText(ObjectKind::Text, r.Obj.Pos, box, false);
            d.PrintTextToCoordinates(r.Text, box.Left, box.Top, box.Width, box.Top + box.Height,
                                     r.TextAlignment, false, false);
        }
        d.EndDraw();
    }
    auto paintReal = [&] {
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        cDraw d;
        d.setTextMeasurer(real.get());
        d.BeginDraw(DrawTargetDevice, 0, DeviceContext(&painter), QString(), 0, 0, nullptr, 1.0);
        store.PrintObjects(d, false, {}, 0, 0, false);
        d.EndDraw();
        return out;
    };
    EXPECT_TRUE(paintReal() == reference); // the first paint
    EXPECT_TRUE(paintReal() == reference); // a repaint from what was remembered
}

TEST_F(Painting, CopiedPictureAndPrinterPage)
{
    // The copy command's picture: only the selection, shifted so its corner lies 4 pixels inside.
    const int shown = add(ObjectKind::Rectangle, {3000, 3000, 1500, 900}, QStringLiteral("Picked"));
    add(ObjectKind::Rectangle, {6000, 3000, 1500, 900}, QStringLiteral("Left out"));
    const int emptyText = add(ObjectKind::Text, {3000, 4500, 1500, 900});
    const int emptyLink = add(ObjectKind::Link, {3000, 6000, 4500, 900});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("copy.svg"));
    QImage reference(1280, 1024, QImage::Format_RGB32);
    {
        cDraw d;
        d.setTextMeasurer(&measurer);
        ASSERT_TRUE(d.BeginDraw(DrawTargetMetafile, 0, {}, file, 6000, 4500, &reference, 1.0));
        store.PrintObjects(d, true, refs({shown, emptyText, emptyLink}), 3000 - 60, 3000 - 60, false);
        d.EndDraw();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    EXPECT_TRUE(svg.contains("Picked"));
    EXPECT_FALSE(svg.contains("Left out"));
    EXPECT_FALSE(svg.contains("[ Text ]"));
    EXPECT_TRUE(svg.contains("[ Empty Link ] Double Click"));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
    cDraw p;
    p.DstPrinter = &printer;
    p.setTextMeasurer(&measurer);
    ASSERT_TRUE(p.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0));
    store.PrintObjects(p, false, {}, 0, 0, false);
    p.EndDraw();
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("page.pdf"))).size(), 0);
}

TEST_F(Painting, PrintedBordersAreAsWideAndDashedAsOnTheScreen)
{
    // At 1200 dots per inch a screen pixel is 12.5 dots: pens and their dashes grow by as much,
    // whatever the border before them was.
    const struct
    {
        int borderStyle, borderWidth;
        PdfPens::Pen printed;
    } borders[] = {
        {2, 1, {12.5, {225, 75}}},                             // dashed
        {1, 3, {37.5, {}}},                                    // right after the dashed one
        {3, 1, {12.5, {37.5, 37.5}}},                          // dotted
        {1, 1, {12.5, {}}},                                    // solid after a dotted one of the same width
        {4, 2, {25, {}}},                                      // dash-dot on a wide pen is solid
        {5, 1, {12.5, {112.5, 37.5, 37.5, 37.5, 37.5, 37.5}}}, // dash-dot-dot
    };
    std::vector<PdfPens::Pen> expected;
    for (size_t i = 0; i < std::size(borders); ++i) {
        const int o = add(ObjectKind::Rectangle, {1500 * int(i), 1500, 1200, 1200});
        edit(o).BorderStyle = borders[i].borderStyle;
        edit(o).BorderWidth = borders[i].borderWidth;
        expected.push_back(borders[i].printed);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("borders.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(1200);
    cDraw p;
    p.DstPrinter = &printer;
    p.setTextMeasurer(&measurer);
    ASSERT_TRUE(p.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0));
    store.PrintObjects(p, false, {}, 0, 0, false);
    p.EndDraw();
    EXPECT_EQ(PdfPens::pensOf(file), expected);
}

TEST_F(Painting, TextsAreLaidIntoTheirBoxes)
{
    // A left-aligned one-line text starts at its box's left edge; a link's sits at the top of its
    // box below the icon band, the others are centred in theirs: one line of 195 twips, moved down
    // by half the room left less 30 twips.
    struct Case
    {
        int kind;
        int linkType;
        int height;
        const char* firstText; // the first drawTextOut the script records
    } cases[] = {
        {ObjectKind::Rectangle, 2, 630, "drawTextOut(105,212,\"ab\")"},      // 1574, 3075 + 112
        {ObjectKind::Ellipse, 2, 630, "drawTextOut(116,212,\"ab\")"},        // 1737, 3105 + 82
        {ObjectKind::RoundRectangle, 2, 630, "drawTextOut(105,213,\"ab\")"}, // 1570, 3032 + 156
        {ObjectKind::Link, 2, 1000, "drawTextOut(100,236,\"ab\")"},          // 1500, 3540 at the top
        {ObjectKind::Link, 6, 630, "drawTextOut(100,200,\"ab\")"},           // no icon: the whole object
        {ObjectKind::Text, 2, 630, "drawTextOut(100,213,\"ab\")"},           // 1500, 3000 + 188
    };
    for (const Case& c : cases) {
        store.Reset();
        const int i = add(c.kind, {1500, 3000, 1425, c.height}, QStringLiteral("ab"));
        edit(i).TextAlignment = 0;
        edit(i).LinkInfo.Type = c.linkType;
        const QString s = script(false);
        const qsizetype at = s.indexOf(QStringLiteral("drawTextOut"));
        EXPECT_GE(at, 0) << c.kind;
        EXPECT_EQ(s.mid(at, s.indexOf(QLatin1Char(';'), at) - at), QString::fromLatin1(c.firstText))
            << c.kind << " " << c.linkType;
    }
}

TEST_F(Painting, ALinkOfTheDefaultHeightHasNoRoomForItsText)
{
    // 630 twips leave 90 below the icon band: less than a line, so only the icon shows.
    add(ObjectKind::Link, {1500, 3000, 1425, 630}, QStringLiteral("ab"), QStringLiteral("mailto:a@b.c"));
    EXPECT_FALSE(script(true).contains(QStringLiteral("drawTextOut")));
}

TEST_F(Painting, ObjectsFromAnyDocumentPaintOrFailCleanly)
{
    // Far, inverted and oversized records: a pass either draws them or ends in a numbered error.
    const int limit = std::numeric_limits<std::int32_t>::max();
    const ObjectPos places[] = {{-limit - 1, -limit - 1, limit, limit},
                                {limit, limit, limit, limit},
                                {5000, 5000, -4000, -3000},
                                {0, 0, 0, 0}};
    for (const ObjectPos& p : places) {
        for (const int kind : {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                               ObjectKind::Text, ObjectKind::Link, 99}) {
            const int i = add(kind, p, QStringLiteral("some words here"), QStringLiteral("x.txt"));
            edit(i).FontSize = 32767;
            edit(i).BorderWidth = 32767;
            edit(i).BorderStyle = -3;
        }
    }
    for (const int target : {int(DrawTargetDevice), int(DrawTargetSvg), int(DrawTargetScript)}) {
        cDraw d;
        d.setTextMeasurer(&measurer);
        QPainter painter(&image);
        painter.setClipRect(QRect(10, 10, 50, 50));
        d.BeginDraw(target, 0, target == DrawTargetDevice ? DeviceContext(&painter) : DeviceContext(),
                    QString(), 600, 400, nullptr, 1.0);
        try {
            store.PrintObjects(d, false, {}, -limit, limit, false);
        } catch (const ZlError& e) {
            EXPECT_EQ(e.number, ZlErrorNumber::Overflow) << target;
        }
        d.EndDraw();
    }
}
