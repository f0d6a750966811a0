// The objects of a page of 10,000, built through the store's own API: painting them all next to
// bare QPainter drawing the same primitives in the same run, repainting a 300 x 300 twip region,
// and finding the object under a point.

#include "BenchApplication.h"
#include "BenchSupport.h"

#include "objects/Objects.h"
#include "platform/SystemColors.h"
#include "render/FileIcons.h"
#include "render/cDraw.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 100;
constexpr int kCellWidth = 300;  // 100 columns over the 30000-twip plane
constexpr int kCellHeight = 180; // 100 rows over 18000 twips
constexpr int kWidth = 600;      // objects overlap their neighbours by half
constexpr int kHeight = 360;
bool kAids = true; // screen aids: connector-start handles

const int kKinds[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                      ObjectKind::Text, ObjectKind::Link};

// Every fifth object a mail link; shapes in four border colours and two border styles, each with a
// short text.
struct Page
{
    Objects store;
    Page(const Page&) = delete;
    Page()
    {
        store.Init(30000, 18000);
        for (int id = 0; id < kColumns * kRows; ++id) {
            store.setObjectBorderColor(static_cast<ColorValue>(0x303030 * (id % 4)));
            store.setObjectTextBackColor(static_cast<ColorValue>(0xFFFFFF - 0x010203 * (id % 7)));
            store.setObjectBorderStyle(id % 9 == 0 ? 2 : 1);
            const int kind = kKinds[id % 5];
            const int i = store.CreateObject(
                kind, ObjectAttributeFlags::Shape,
                {(id % kColumns) * kCellWidth, (id / kColumns) * kCellHeight, kWidth, kHeight}, false);
            store.SetText(kind, i, QString::number(id)); // every text its own
            if (kind == ObjectKind::Link)
                store.SetLink(kind, i, QStringLiteral("mailto:p%1@example.com").arg(id));
        }
    }
};

Page* current = nullptr;

Page& page()
{
    static Page p;
    return current ? *current : p;
}

QImage& canvas()
{
    static QImage image(2000, 1200, QImage::Format_RGB32);
    return image;
}

void paintObjects(QImage& image, const QRect& clip = {})
{
    QPainter painter(&image);
    if (!clip.isNull())
        painter.setClipRect(clip);
    cDraw d;
    d.BeginDraw(DrawTargetDevice, 0, DeviceContext(&painter), QString(), 0, 0, nullptr, 1.0);
    d.bDrawScreenTipsAndShortcuts = kAids;
    page().store.PrintObjects(d, false, {}, 0, 0, false);
    d.EndDraw();
}

int px(int twips)
{
    return static_cast<int>(std::nearbyint(twips / 15.0));
}

int nearest(double v)
{
    return static_cast<int>(std::nearbyint(v)); // ties to even, as the drawing rounds
}

// Bare QPainter drawing the same picture: every object's pen, brush and shape, its font and its
// text placed in the text box, the icon of the links and the screen aids, at the same pixels. Like
// the store it remembers the widths it has measured (per font and text) and makes a pen or a font
// only when it changes; the page's texts are single words, so a text is one line, or as many of
// its first characters as fit.
class BarePainter
{
public:
    struct Font
    {
        QFont font;
        int ascent = 0;
        int height = 0; // twips
        QHash<QString, int> widths;
    };

    void forget() { m_fonts.clear(); }

    void paint(QImage& image, const QRect& clip)
    {
        static const QPixmap mailIcon =
            FileIcons::iconFor(QStringLiteral("mailto:a@b.c"), false, false, false);
        const Objects& store = page().store;
        QPainter painter(&image);
        if (!clip.isNull())
            painter.setClipRect(clip);
        m_painter = &painter;
        m_image = &image;
        m_pen = {};
        m_hasPen = false;
        m_hasBrush = false;
        m_font = nullptr;
        for (int i = 0; i < store.SlotCount(); ++i) {
            const ObjectRecord& r = store.Slot(i);
            if (r.State != SlotState::Live)
                continue;
            const ObjectPos& p = r.Obj.Pos;
            // Culled like the store: nothing of an object reaches beyond its box, its icon band and
            // its text's line.
            if (!clip.isNull() && !QRect(px(p.Left), px(p.Top), px(p.Width), px(p.Height))
                                       .adjusted(-40, -40, 40, 40)
                                       .intersects(clip))
                continue;
            paintOne(r, mailIcon);
        }
        m_painter = nullptr;
    }

private:
    void setPen(ColorValue color, int style, int width)
    {
        if (m_hasPen && m_penColor == color && m_penStyle == style && m_penWidth == width)
            return;
        // One-pixel pens show dashes; wider ones are solid and round.
        static const QList<qreal> dashes[] = {{}, {18, 6}, {3, 3}, {9, 6, 3, 6}, {9, 3, 3, 3, 3, 3}};
        QPen pen(SystemColors::onLightGround(color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        if (style == 5)
            pen = QPen(Qt::NoPen);
        else if (width <= 1) {
            pen = QPen(SystemColors::onLightGround(color), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            if (style > 0 && style < 5)
                pen.setDashPattern(dashes[style]);
        }
        m_painter->setPen(pen);
        m_pen = pen;
        m_hasPen = true;
        m_penColor = color;
        m_penStyle = style;
        m_penWidth = width;
    }
    void setBrush(ColorValue color)
    {
        if (m_hasBrush && m_brushColor == color)
            return;
        m_painter->setBrush(SystemColors::onLightGround(color));
        m_hasBrush = true;
        m_brushColor = color;
    }

    Font& useFont(const ObjectRecord& r)
    {
        const bool bold = r.FontBold != 0, italic = r.FontItalic != 0, strike = r.FontStrikethru != 0,
                   underline = r.FontUnderline != 0;
        const FontKey key{r.FontName, r.FontSize, bold, italic, strike, underline};
        if (m_font && m_fontKey == key)
            return *m_font;
        Font& f = m_fonts[key];
        if (f.height == 0) {
            f.font.setFamily(r.FontName.left(31));
            const int size = std::abs(nearest(-(r.FontSize * 20.0) / 15.0));
            if (size > 0)
                f.font.setPixelSize(size);
            f.font.setWeight(bold ? QFont::Bold : QFont::Normal);
            f.font.setItalic(italic);
            f.font.setUnderline(underline);
            f.font.setStrikeOut(strike);
            f.font.setStyleStrategy(QFont::PreferAntialias);
            f.ascent = QFontMetrics(f.font, m_image).ascent();
            f.height = nearest(15.0 * QFontMetrics(f.font).height());
        }
        m_painter->setFont(f.font);
        m_font = &f;
        m_fontKey = key;
        return f;
    }

    int widthOf(Font& f, const QString& text)
    {
        const auto it = f.widths.constFind(text);
        if (it != f.widths.cend())
            return *it;
        const int w = nearest(15.0 * QFontMetrics(f.font).horizontalAdvance(text));
        f.widths.insert(text, w);
        return w;
    }

    void textAt(const Font& f, int x, int y, const QString& text, ColorValue color)
    {
        m_painter->setPen(SystemColors::onLightGround(color));
        m_painter->drawText(QPoint(px(x), px(y) + f.ascent), text);
        m_painter->setPen(m_pen);
    }

    void aligned(Font& f, int left, int y, int width, const QString& text, int alignment, ColorValue color)
    {
        const int w = widthOf(f, text);
        if (alignment == 0)
            textAt(f, left, y, text, color);
        else if (alignment == 1)
            textAt(f, nearest(double(left) + width - w), y, text, color);
        else if (alignment == 2)
            textAt(f, nearest(nearest(left + width / 2.0) - w / 2.0), y, text, color);
    }

    // One word in the box: centred as a block of one line unless aligned at the top; a word wider
    // than the box loses the characters that do not fit.
    void word(Font& f, const ObjectPos& box, const QString& text, int alignment, bool alignTop,
              ColorValue color)
    {
        const int lh = f.height;
        const int bottom = box.Top + box.Height;
        const bool fits = widthOf(f, text) <= box.Width;
        int offset = 0;
        if (!alignTop) {
            const int firstY = box.Top + lh;
            const int h = lh + (firstY + lh > bottom || fits ? 0 : lh);
            offset = std::max(0, nearest((bottom - box.Top) / 2.0 - h / 2.0 - 30.0));
        }
        const int y = box.Top + offset;
        if (y + lh > bottom)
            return;
        if (fits) {
            aligned(f, box.Left, y, box.Width, text, alignment, color);
            return;
        }
        for (int k = 1; k <= text.size(); ++k) {
            if (widthOf(f, text.left(k)) > box.Width) {
                if (k > 1)
                    aligned(f, box.Left, y, box.Width, text.left(k - 1), alignment, color);
                return;
            }
        }
    }

    // The connector-start handle below the middle of the box, in the object's fill.
    void handle(const ObjectPos& p)
    {
        const int left = nearest(px(p.Left) + (px(p.Left + p.Width) - px(p.Left)) / 2.0) - 3;
        const int top = px(p.Top + p.Height) - 7;
        const QPen kept = m_pen;
        m_painter->setPen(QPen(QColor(220, 220, 220), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        m_painter->drawRect(QRect(left, top, 5, 5));
        m_painter->setPen(kept);
    }

    static ObjectPos textBox(int kind, const ObjectPos& p)
    {
        int mx = 0, my = 0;
        if (kind == ObjectKind::Rectangle) {
            mx = my = 150;
        } else if (kind == ObjectKind::Ellipse) {
            mx = nearest(p.Width / 3.0);
            my = nearest(p.Height / 3.0);
        } else if (kind == ObjectKind::RoundRectangle) {
            mx = nearest(p.Width / 1500.0 * 150.0);
            my = nearest(p.Height / 1500.0 * 150.0);
        }
        const int w = std::max(p.Width - mx, 15), h = std::max(p.Height - my, 15);
        const int cx = nearest(p.Left + p.Width / 2.0), cy = nearest(p.Top + p.Height / 2.0);
        if (kind == ObjectKind::Link)
            return {nearest(cx - w / 2.0), p.Top + 540, w, p.Height - 540};
        return {nearest(cx - w / 2.0), nearest(cy - h / 2.0), w, h};
    }

    void paintOne(const ObjectRecord& r, const QPixmap& mailIcon)
    {
        const ObjectPos& p = r.Obj.Pos;
        const int kind = r.Obj.Bs.ObjectType;
        setPen(r.BorderStyle == 0 ? r.BackColor : r.BorderColor, r.BorderStyle == 0 ? 0 : r.BorderStyle - 1,
               r.BorderWidth);
        setBrush(r.BackColor);
        Font& f = useFont(r);
        const QRect box(QPoint(px(p.Left), px(p.Top)), QPoint(px(p.Left + p.Width), px(p.Top + p.Height)));
        const QRect area(box.left(), box.top(), box.width() - 2, box.height() - 2);
        switch (kind) {
        case ObjectKind::Rectangle:
            m_painter->drawRect(area);
            break;
        case ObjectKind::Ellipse:
            m_painter->drawEllipse(area);
            break;
        case ObjectKind::RoundRectangle: {
            // The corner grows with the box's diagonal and shrinks with its aspect ratio.
            const double w = p.Width, h = p.Height;
            const double aspect = w > h ? w / h : h / w;
            double c = std::sqrt(w * w + h * h) / 5.0 / aspect + 15.0 * 15.0;
            if (c > 200.0)
                c *= 0.9;
            const int corner = px(static_cast<int>(std::floor(c)));
            m_painter->drawRoundedRect(QRectF(area), corner / 2.0, corner / 2.0, Qt::AbsoluteSize);
            break;
        }
        case ObjectKind::Link:
            word(f, textBox(kind, p), r.Text, r.TextAlignment, true, r.ForeColor);
            m_painter->drawPixmap(px(nearest(p.Left + p.Width / 2.0 - 16 * 15)), px(p.Top), mailIcon);
            if (kAids)
                handle(p);
            return;
        default:
            break;
        }
        if (kAids)
            handle(p);
        word(f, textBox(kind, p), r.Text, r.TextAlignment, false, r.ForeColor);
    }

    struct FontKey
    {
        QString name;
        int size = 0;
        bool bold = false, italic = false, strike = false, underline = false;
        bool operator==(const FontKey&) const = default;
        bool operator<(const FontKey& o) const
        {
            return std::tie(name, size, bold, italic, strike, underline) <
                   std::tie(o.name, o.size, o.bold, o.italic, o.strike, o.underline);
        }
    };
    std::map<FontKey, Font> m_fonts; // a font's place stays while others are added
    QPainter* m_painter = nullptr;
    QImage* m_image = nullptr;
    Font* m_font = nullptr;
    FontKey m_fontKey;
    ColorValue m_brushColor = 0;
    bool m_hasBrush = false;
    QPen m_pen;
    bool m_hasPen = false;
    ColorValue m_penColor = 0;
    int m_penStyle = 0;
    int m_penWidth = 0;
};

BarePainter& bare()
{
    static BarePainter b;
    return b;
}

void paintBare(QImage& image, const QRect& clip = {})
{
    bare().paint(image, clip);
}

// Bare: the same edge test over the same records.
int bareHit(const Objects& store, int x, int y)
{
    int best = -1;
    int bestKey = 0;
    for (int i = 0; i < store.SlotCount() - 1; ++i) {
        const ObjectRecord& r = store.Slot(i);
        if (r.State != SlotState::Live)
            continue;
        const ObjectPos& p = r.Obj.Pos;
        const bool inX = std::abs(p.Left - x) < 15 || (x >= p.Left && x <= p.Left + p.Width);
        const bool inY = std::abs(p.Top - y) < 15 || (y >= p.Top && y <= p.Top + p.Height);
        if (inX && inY && (best < 0 || r.CreationKey < bestKey)) {
            best = i;
            bestKey = r.CreationKey;
        }
    }
    return best;
}

// A 300 x 300 twip region in the middle of the page, in pixels.
const QRect kRegion(px(15000), px(9000), px(300), px(300));

// The share of pixels in which the two sides' pictures differ, drawn on white.
double differingShare(const QRect& clip = {})
{
    QImage ours(canvas().size(), QImage::Format_RGB32), theirs(canvas().size(), QImage::Format_RGB32);
    ours.fill(Qt::white);
    theirs.fill(Qt::white);
    paintObjects(ours, clip);
    paintBare(theirs, clip);
    long long differ = 0;
    for (int y = 0; y < ours.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(theirs.constScanLine(y));
        for (int x = 0; x < ours.width(); ++x)
            differ += a[x] != b[x];
    }
    const QRect area = clip.isNull() ? ours.rect() : clip;
    return double(differ) / (double(area.width()) * area.height());
}

void BM_PaintAllObjects(benchmark::State& state)
{
    for (auto _ : state)
        paintObjects(canvas());
}
BENCHMARK(BM_PaintAllObjects)->Unit(benchmark::kMillisecond);

void BM_BareQPainter(benchmark::State& state)
{
    for (auto _ : state)
        paintBare(canvas());
}
BENCHMARK(BM_BareQPainter)->Unit(benchmark::kMillisecond);

void BM_PaintRegion(benchmark::State& state)
{
    for (auto _ : state)
        paintObjects(canvas(), kRegion);
}
BENCHMARK(BM_PaintRegion)->Unit(benchmark::kMicrosecond);

void BM_BarePaintRegion(benchmark::State& state)
{
    for (auto _ : state)
        paintBare(canvas(), kRegion);
}
BENCHMARK(BM_BarePaintRegion)->Unit(benchmark::kMicrosecond);

void BM_GetObjectOnXY(benchmark::State& state)
{
    ObjectRef out;
    for (auto _ : state)
        benchmark::DoNotOptimize(page().store.GetObjectOnXY(15100, 9050, out));
}
BENCHMARK(BM_GetObjectOnXY)->Unit(benchmark::kMicrosecond);

void BM_BareHitTest(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareHit(page().store, 15100, 9050));
}
BENCHMARK(BM_BareHitTest)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    kAids = qgetenv("ZL_BENCH_AIDS") != "0";
    page();
    // Both sides must draw the same picture for their times to compare.
    std::printf("pixels that differ between the two sides: %.4f %% of the page, %.4f %% of the region\n",
                100 * differingShare(), 100 * differingShare(kRegion));
    benchmark::RunSpecifiedBenchmarks();

    // Each comparison interleaved in one run, both sides warm (their widths remembered).
    const Comparison all = compare([] { paintObjects(canvas()); }, [] { paintBare(canvas()); }, 15, 3);
    const Comparison region =
        compare([] { paintObjects(canvas(), kRegion); }, [] { paintBare(canvas(), kRegion); }, 15, 50);
    // The first paint of a page just read: nothing remembered on either side.
    const Comparison cold = compareSamples(
        [] {
            Page fresh;
            current = &fresh;
            const double ms = timedMs([] { paintObjects(canvas()); });
            current = nullptr;
            return ms;
        },
        [] {
            bare().forget();
            return timedMs([] { paintBare(canvas()); });
        },
        5);
    ObjectRef out;
    const Comparison hit =
        compare([&] { page().store.GetObjectOnXY(15100, 9050, out); },
                [] { benchmark::DoNotOptimize(bareHit(page().store, 15100, 9050)); }, 15, 200);

    std::printf("\nObjects on a page of %d (screen aids %s)\n", page().store.GetNumberOfObjects(),
                kAids ? "on" : "off");
    printComparison("paint all objects", all, 1.1, "PrintObjects", "bare QPainter");
    printComparison("first paint of a page just read", cold, 0, "PrintObjects", "bare QPainter");
    printComparison("paint a 300 x 300 twip region (goal <= 1 ms)", region, 0, "PrintObjects",
                    "bare QPainter");
    printComparison("GetObjectOnXY (goal <= 0.1 ms)", hit, 0, "GetObjectOnXY", "bare loop");
    benchmark::Shutdown();
    return 0;
}
