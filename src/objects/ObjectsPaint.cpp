#include "Objects.h"

#include "base/GeneralFunctions.h"
#include "commands/RunCommand.h"
#include "files/AddressForms.h"
#include "files/LocalFs.h"
#include "platform/CPath.h"
#include "platform/TextMeasurer.h"
#include "render/cDraw.h"

#include <QFont>
#include <QHash>

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

using GeneralFunctions::roundHalfEven;

namespace {

const QString kTextPlaceholder = QStringLiteral("[ Text ]");
const QString kEmptyLinkPlaceholder = QStringLiteral("[ Empty Link ] Double Click");
const QString kRootRelative = QStringLiteral(".\\");

// Icons are 32 screen pixels square; a link's text sits below a band of 36.
constexpr double kIconPixels = 32.0;
constexpr double kIconBandPixels = 36.0;

// A twip value of the painted page held within 32 bits: records may come from any document.
std::int32_t clamped(long long v)
{
    return static_cast<std::int32_t>(std::clamp<long long>(v, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

int rounded(double v)
{
    return roundHalfEven(std::clamp(v, double(std::numeric_limits<std::int32_t>::min()),
                                    double(std::numeric_limits<std::int32_t>::max())));
}

bool hasIcon(const ObjectRecord& r)
{
    return (r.LinkInfo.Type & LinkType::NoIcon) == 0;
}

// Font and text box are made only for objects that can show a text.
bool showsText(const ObjectRecord& r)
{
    const int kind = r.Obj.Bs.ObjectType;
    return !r.Text.isEmpty() || kind == ObjectKind::Text || kind == ObjectKind::Link;
}

// The text step of shapes and texts: a screen leaves out empty shapes.
bool runsTextStep(const cDraw& d, const ObjectRecord& r)
{
    const int kind = r.Obj.Bs.ObjectType;
    if (kind == ObjectKind::Link)
        return false;
    return !(d.CurrentTarget == DrawTargetDevice && r.Text.isEmpty() && kind != ObjectKind::Text);
}

// The drawing properties an object leaves behind, set in the order painting sets them.
void applyPen(cDraw& d, const ObjectRecord& r)
{
    const int style = r.BorderStyle == 0 ? 0 : r.BorderStyle - 1;
    const ColorValue color =
        r.BorderStyle == 0 ? r.BackColor : r.BorderColor; // the outline hides in the fill
    switch (d.CurrentTarget) {
    case DrawTargetDevice:
    case DrawTargetMetafile:
    case DrawTargetPrinter:
    case DrawTargetSvg:
        // Drawing targets take the three at once: one pen instead of one per property, and
        // nothing of the previous object's pen stays.
        if (d.DrawWidth() != r.BorderWidth || d.DrawStyle() != style || d.ForeColor() != color)
            d.SetDrawProperties(style, color, r.BorderWidth);
        break;
    default:
        // Recorders write every change.
        d.setDrawWidth(r.BorderWidth);
        d.setForeColor(r.BorderColor);
        if (d.DrawStyle() != style)
            d.setDrawStyle(style);
        d.setForeColor(color);
        break;
    }
}

void applyFont(cDraw& d, const ObjectRecord& r)
{
    const bool bold = r.FontBold != 0, italic = r.FontItalic != 0, strike = r.FontStrikethru != 0,
               underline = r.FontUnderline != 0;
    // An unchanged font keeps the one made for the device, and with it the metrics already looked up.
    if (d.CurrentTarget != DrawTargetParamFile && d.FontBold() == bold && d.FontItalic() == italic &&
        d.FontStrikethru() == strike && d.FontUnderline() == underline && d.FontSize() == r.FontSize &&
        d.FontName() == r.FontName)
        return;
    d.SetFontProperties(bold, italic, r.FontName, r.FontSize, strike, underline);
}

// A remembered text. Qt's seeded string hash runs on AES instructions, which some machines execute
// slowly enough to cost more than measuring the word; a plain byte hash, finished with a mix of the
// process's random seed so no page can be written to make its words collide, is enough here.
struct MeasuredText
{
    QString text;
    bool operator==(const MeasuredText& other) const { return text == other.text; }
};

size_t qHash(const MeasuredText& key, size_t seed) noexcept
{
    const std::u16string_view view(reinterpret_cast<const char16_t*>(key.text.constData()),
                                   static_cast<std::size_t>(key.text.size()));
    // The finisher of MurmurHash3: every bit of the seed reaches every bit of the bucket index.
    std::uint64_t h = std::hash<std::u16string_view>{}(view) ^ seed;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return static_cast<size_t>(h);
}

// The layout of a text measures the same words and lines several times in one pass, and a page is
// painted again after every change: widths are remembered per measurer, font and text. The memory
// grows with the page, so a repaint of an unchanged page measures nothing; when it is full, the
// texts that neither the last full pass nor any pass since has used make room first.
class RememberingMeasurer : public TextMeasurer
{
public:
    // Enough for the texts of an ordinary page; larger pages raise it.
    static constexpr qsizetype kMinKept = 200000;
    static constexpr std::size_t kMaxFonts = 64;

    struct Width
    {
        int pixels = 0;
        quint64 pass = 0; // the last pass that used it
    };
    struct FontMemory
    {
        QFont font;
        QHash<MeasuredText, Width> widths;
        int height = -1;
    };
    struct Memory
    {
        const TextMeasurer* measurer = nullptr;
        std::vector<FontMemory> fonts;
        qsizetype kept = 0;
        qsizetype limit = kMinKept;
        quint64 pass = 0;
        quint64 fullPass = 0; // the last pass that painted every object
    };

    // A full pass paints every object of the page; a pass within a clip only some of them.
    RememberingMeasurer(const TextMeasurer& inner, Memory& memory, bool fullPass)
        : m_inner(inner), m_memory(memory)
    {
        if (m_memory.measurer != &inner) {
            m_memory = Memory{};
            m_memory.measurer = &inner;
        }
        ++m_memory.pass;
        if (fullPass)
            m_memory.fullPass = m_memory.pass;
    }
    int width(const QFont& font, const QString& text) const override
    {
        FontMemory& f = use(font);
        const MeasuredText key{text};
        if (const auto it = f.widths.find(key); it != f.widths.end()) {
            it->pass = m_memory.pass;
            return it->pixels;
        }
        const int w = m_inner.width(font, text);
        if (m_memory.kept >= m_memory.limit)
            makeRoom();
        f.widths.insert(key, Width{w, m_memory.pass});
        ++m_memory.kept;
        return w;
    }
    int height(const QFont& font, const QString& text) const override
    {
        // A line's height belongs to the font, whatever the text.
        FontMemory& f = use(font);
        if (f.height < 0)
            f.height = m_inner.height(font, text);
        return f.height;
    }

private:
    // Forgets the texts unused since the last full pass began. When that frees less than half,
    // the page needs more than the limit allows and the limit doubles, so the time spent here stays
    // in proportion to the texts measured.
    void makeRoom() const
    {
        const quint64 since = m_memory.fullPass;
        qsizetype kept = 0;
        for (FontMemory& f : m_memory.fonts) {
            f.widths.removeIf([since](const auto& it) { return it.value().pass < since; });
            kept += f.widths.size();
        }
        m_memory.kept = kept;
        if (kept > m_memory.limit / 2)
            m_memory.limit *= 2;
    }
    FontMemory& use(const QFont& font) const
    {
        if (m_current && m_current->font == font)
            return *m_current;
        for (FontMemory& f : m_memory.fonts) {
            if (f.font == font) {
                m_current = &f;
                return f;
            }
        }
        if (m_memory.fonts.size() >= kMaxFonts) {
            m_memory.fonts.clear();
            m_memory.kept = 0;
        }
        m_memory.fonts.push_back(FontMemory{font, {}, -1});
        m_current = &m_memory.fonts.back();
        return *m_current;
    }
    const TextMeasurer& m_inner;
    Memory& m_memory;
    mutable FontMemory* m_current = nullptr;
};

// Only a screen or printer painter with a clip region skips objects; every other target gets them
// all.
std::optional<QRectF> clipInTwips(const cDraw& d)
{
    return d.CurrentTarget == DrawTargetDevice || d.CurrentTarget == DrawTargetPrinter ? d.clipInTwips()
                                                                                       : std::nullopt;
}

// Everything an object can put on the page lies within this box: its shape and pen, its text
// (a line may overhang its measured width by up to a character), the icon above a narrow link and
// the link marker above its top-left corner.
QRectF paintBox(const ObjectRecord& r, double x1, double y1, double tpp)
{
    const ObjectPos& p = r.Obj.Pos;
    double pad = (std::max(r.BorderWidth, 1) + 3) * tpp + 120.0;
    if (showsText(r))
        pad += std::abs(r.FontSize) * 20.0 + tpp;
    if (r.Obj.Bs.ObjectType == ObjectKind::Link)
        pad += kIconPixels * tpp;
    const double w = p.Width, h = p.Height;
    return QRectF(std::min(x1, x1 + w) - pad, std::min(y1, y1 + h) - pad, std::abs(w) + 2 * pad,
                  std::abs(h) + 2 * pad);
}

bool outsideClip(const QRectF& clip, const ObjectRecord& r, double x1, double y1, double tpp)
{
    return !paintBox(r, x1, y1, tpp).intersects(clip);
}

} // namespace

struct Objects::MeasureMemory : RememberingMeasurer::Memory
{
};

void Objects::PositionText(int ObjectType, const ObjectPos& Pos, ObjectPos& outTextPosition, bool bLinkNoIcon,
                           double twipsPerPixelX, double twipsPerPixelY) const
{
    long long marginX = 0, marginY = 0;
    switch (ObjectType) {
    case ObjectKind::Rectangle:
        marginX = marginY = 150;
        break;
    case ObjectKind::Ellipse:
        marginX = rounded(Pos.Width / 3.0);
        marginY = rounded(Pos.Height / 3.0);
        break;
    case ObjectKind::RoundRectangle:
        marginX = rounded(Pos.Width / 1500.0 * 150.0);
        marginY = rounded(Pos.Height / 1500.0 * 150.0);
        break;
    default:
        break;
    }
    // Never less than one pixel either way.
    long long width = Pos.Width - marginX;
    long long height = Pos.Height - marginY;
    if (twipsPerPixelX > width)
        width = rounded(twipsPerPixelX);
    if (twipsPerPixelY > height)
        height = rounded(twipsPerPixelY);
    const double cx = rounded(Pos.Left + Pos.Width / 2.0);
    const double cy = rounded(Pos.Top + Pos.Height / 2.0);
    outTextPosition.Left = rounded(cx - width / 2.0);
    outTextPosition.Width = clamped(width);
    if (ObjectType == ObjectKind::Link && !bLinkNoIcon) {
        // Below the band that holds the icon.
        const long long band = rounded(kIconBandPixels * twipsPerPixelY);
        outTextPosition.Top = clamped(Pos.Top + band);
        outTextPosition.Height = clamped(Pos.Height - band);
    } else {
        outTextPosition.Top = rounded(cy - height / 2.0);
        outTextPosition.Height = clamped(height);
    }
}

QString Objects::LinkIconPath(const QString& address) const
{
    if (address.isEmpty())
        return CPath::MyComputerGuid;
    // Root-relative addresses count from the page's own folder, never the current directory:
    // where the program was started must not change a link's icon. An absolute address is its own
    // icon path, as the broken-link check takes it.
    if (!address.startsWith(kRootRelative) &&
        (CPath::IsUrlFromPage(m_documentFolder, address) || AddressForms::isMailAddress(address)))
        return address;
    return CPath::PathBesideFolder(m_documentFolder, address);
}

QString Objects::LinkIconPath(const LinkData& link) const
{
    if (runsTarget(link) && !link.Target.isEmpty()) {
        const QString program = RunCommand::programFile(link.Target, m_documentFolder);
        if (!program.isEmpty())
            return program;
    }
    return LinkIconPath(link.Target);
}

void Objects::paintObject(cDraw& d, const ObjectRecord& r, int modX, int modY, bool bIsWeb)
{
    const int kind = r.Obj.Bs.ObjectType;
    const QString& address = r.LinkInfo.Target;
    const ObjectPos& p = r.Obj.Pos;
    const bool linkNoIcon = kind == ObjectKind::Link && !hasIcon(r);
    const bool aids = d.bDrawScreenTipsAndShortcuts;

    applyPen(d, r);
    const int x1 = clamped(static_cast<long long>(p.Left) - modX);
    const int y1 = clamped(static_cast<long long>(p.Top) - modY);
    const int x2 = clamped(static_cast<long long>(x1) + p.Width);
    const int y2 = clamped(static_cast<long long>(y1) + p.Height);

    ObjectPos tb;
    if (showsText(r)) {
        applyFont(d, r);
        PositionText(kind, ObjectPos{x1, y1, p.Width, p.Height}, tb, linkNoIcon, d.ScreenTwipsPerPixelX(),
                     d.ScreenTwipsPerPixelY());
    }
    const int tbBottom = clamped(static_cast<long long>(tb.Top) + tb.Height);
    d.setFillColor(r.BackColor);

    const bool shapeLink =
        (d.CurrentTarget == DrawTargetSvg || d.CurrentTarget == DrawTargetParamFile) && !address.isEmpty();
    const bool opens = r.LinkInfo.Type & LinkType::Open;
    const bool runs = r.LinkInfo.Type & LinkType::Run;
    switch (kind) {
    case ObjectKind::Rectangle:
        d.Rectangle(x1, y1, x2, y2, shapeLink);
        break;
    case ObjectKind::Ellipse:
        d.Ellipse(x1, y1, x2, y2, shapeLink);
        break;
    case ObjectKind::RoundRectangle:
        d.RoundRect(x1, y1, x2, y2, shapeLink);
        break;
    case ObjectKind::Text:
        d.FlowStart(x1, y1, x2, y2);
        break;
    case ObjectKind::Link: {
        d.setForeColor(r.ForeColor);
        if (!r.Text.isEmpty() || !address.isEmpty())
            d.PrintTextToCoordinates(r.Text, tb.Left, tb.Top, tb.Width, tbBottom, r.TextAlignment, true,
                                     true);
        else
            d.PrintTextToCoordinates(kEmptyLinkPlaceholder, tb.Left, tb.Top, tb.Width, tbBottom,
                                     r.TextAlignment, true, true);
        d.CreateLink(x1, y1, x2, y2, address, r.Text, true, !linkNoIcon, r.LinkInfo.TargetFrame,
                     r.LinkInfo.TargetAction, opens, runs);
        if (linkNoIcon) {
            d.FlowStart(x1, y1, x2, y2);
        } else if (address.isEmpty()) {
            d.DrawFileIcon(LinkIconPath(address), x1, y1, x2, y2, false, false, bIsWeb);
        } else {
            d.DrawFileIcon(LinkIconPath(r.LinkInfo), x1, y1, x2, y2, r.LinkInfo.Broken, r.LinkInfo.Folder,
                           bIsWeb);
        }
        return;
    }
    default:
        break;
    }

    if (runsTextStep(d, r)) {
        d.setForeColor(r.ForeColor);
        const bool linked = !address.isEmpty();
        if (!r.Text.isEmpty())
            d.PrintTextToCoordinates(r.Text, tb.Left, tb.Top, tb.Width, tbBottom, r.TextAlignment, linked,
                                     false);
        else if (kind == ObjectKind::Text && aids)
            d.PrintTextToCoordinates(kTextPlaceholder, tb.Left, tb.Top, tb.Width, tbBottom, r.TextAlignment,
                                     linked, false);
        if (linked)
            d.CreateLink(x1, y1, x2, y2, address, r.Text, true, false, r.LinkInfo.TargetFrame,
                         r.LinkInfo.TargetAction, opens, runs);
    }
    if (!address.isEmpty() && aids)
        d.DrawLinkMarker(x1, y1, x2, y2);
}

void Objects::PrintObjects(cDraw& DstPicObj, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj,
                           int modX, int modY, bool bIsWeb)
{
    printObjects(DstPicObj, OnlySelected, SelectedObj, modX, modY, bIsWeb, 0);
}

void Objects::printObjectsFrom(cDraw& d, int firstSlot, bool bIsWeb)
{
    printObjects(d, false, {}, 0, 0, bIsWeb, std::max(firstSlot, 0));
}

QRectF Objects::paintedBox(int index, double twipsPerPixel) const
{
    const ObjectRecord& r = Slot(index);
    return paintBox(r, r.Obj.Pos.Left, r.Obj.Pos.Top, twipsPerPixel);
}

void Objects::printObjects(cDraw& d, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj, int modX,
                           int modY, bool bIsWeb, int firstSlot)
{
    // One pass reads each link's address once, however often its icon and checks ask.
    const LocalFs::Readings readings;
    // Measured through the store's memory, then with the caller's measurer again.
    const TextMeasurer* callersMeasurer = d.textMeasurer();
    if (!m_measureMemory)
        m_measureMemory = std::make_shared<MeasureMemory>();
    const std::optional<QRectF> clip = clipInTwips(d);
    RememberingMeasurer remembering(callersMeasurer ? *callersMeasurer : TextMeasurer::get(),
                                    *m_measureMemory, !clip && !OnlySelected && firstSlot == 0);
    struct Restore
    {
        cDraw& d;
        const TextMeasurer* measurer;
        ~Restore() { d.setTextMeasurer(measurer); }
    } restore{d, callersMeasurer};
    d.setTextMeasurer(&remembering);
    const std::size_t count = OnlySelected ? SelectedObj.size() : m_slots.size();
    const double tpp = std::max(d.ScreenTwipsPerPixelX(), d.ScreenTwipsPerPixelY());

    // Objects outside the clip or before the first slot are not drawn, but the drawing properties
    // the last of them would have left are set before anything else is drawn, so every pixel is as
    // in a full pass.
    const ObjectRecord* skippedPen = nullptr;
    const ObjectRecord* skippedFont = nullptr;
    const ObjectRecord* skippedText = nullptr;
    auto catchUp = [&] {
        if (skippedFont)
            applyFont(d, *skippedFont);
        if (skippedPen) {
            applyPen(d, *skippedPen);
            d.setFillColor(skippedPen->BackColor);
            if (skippedText == skippedPen)
                d.setForeColor(skippedPen->ForeColor);
        }
        skippedPen = skippedFont = skippedText = nullptr;
    };

    // Before the first slot only the last object, and the last one showing a text, leave anything.
    std::size_t from = 0;
    if (!OnlySelected && firstSlot > 0) {
        from = std::min(static_cast<std::size_t>(firstSlot), m_slots.size());
        for (std::size_t i = from; i-- > 0;) {
            const ObjectRecord& r = m_slots[i];
            if (r.State != SlotState::Live)
                continue;
            if (!skippedPen) {
                skippedPen = &r;
                skippedText = (r.Obj.Bs.ObjectType == ObjectKind::Link || runsTextStep(d, r)) ? &r : nullptr;
            }
            if (showsText(r)) {
                skippedFont = &r;
                break;
            }
        }
    }

    for (std::size_t n = from; n < count; ++n) {
        const long long index = OnlySelected ? SelectedObj[n].Bs.Index : static_cast<long long>(n);
        if (index < 0 || index >= static_cast<long long>(m_slots.size()))
            continue;
        const ObjectRecord& r = m_slots[static_cast<std::size_t>(index)];
        if (r.State != SlotState::Live)
            continue;
        if (clip) {
            const double x1 = static_cast<double>(r.Obj.Pos.Left) - modX;
            const double y1 = static_cast<double>(r.Obj.Pos.Top) - modY;
            if (outsideClip(*clip, r, x1, y1, tpp)) {
                skippedPen = &r;
                if (showsText(r))
                    skippedFont = &r;
                skippedText = (r.Obj.Bs.ObjectType == ObjectKind::Link || runsTextStep(d, r)) ? &r : nullptr;
                continue;
            }
            catchUp();
        }
        paintObject(d, r, modX, modY, bIsWeb);
    }
    catchUp();
}
