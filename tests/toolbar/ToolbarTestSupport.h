#pragma once

#include "support/FixedWidthTextMeasurer.h"
#include "toolbar/basOvrelIFceComp.h"
#include "toolbar/frmTooltip.h"
#include "toolbar/qvtToolbar.h"

#include <QFont>
#include <QImage>
#include <QSignalSpy>
#include <memory>
#include <vector>

// Every character 7 pixels wide, every line 13 high: layouts that can be worked out by hand.
inline std::shared_ptr<TextMeasurer> fixedWidthToolbarMeasurer()
{
    return std::make_shared<FixedWidthTextMeasurer>(7, 13);
}

// Plain colours, so that pixels can be compared without a palette.
namespace tbc {
constexpr ColorValue Back = 0xC0C0C0u;
constexpr ColorValue Highlight = 0xFFFFFFu;
constexpr ColorValue Shadow = 0x808080u;
constexpr ColorValue HighlightDark = 0xE0E0E0u;
constexpr ColorValue ShadowDark = 0x404040u;
constexpr ColorValue Text = 0x000000u;
} // namespace tbc

inline QRgb rgbOf(ColorValue c)
{
    return qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

// A surface in one colour no drawing uses, so untouched pixels show.
constexpr ColorValue Ground = 0x123456u;
inline QImage groundImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(rgbOf(Ground));
    return img;
}

// The colour value (red in the low byte) of a surface pixel.
inline ColorValue pixelAt(const QImage& img, int x, int y)
{
    const QRgb p = img.pixel(x, y);
    return static_cast<ColorValue>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

// A toolbar of the given pixel size with plain colours, drawing on; no border unless asked.
inline std::unique_ptr<qvtToolbar> makeToolbar(int w, int h)
{
    auto tb = std::make_unique<qvtToolbar>();
    tb->setTextMeasurer(fixedWidthToolbarMeasurer());
    tb->resize(w, h);
    tb->InitProperties();
    tb->setBackColor(tbc::Back);
    tb->setHighlightColor(tbc::Highlight);
    tb->setShadowColor(tbc::Shadow);
    tb->setHighlightDarkColor(tbc::HighlightDark);
    tb->setShadowDarkColor(tbc::ShadowDark);
    tb->setTextColor(tbc::Text);
    tb->setBorderStyle(tbbsNone);
    return tb;
}

// A bitmap of one colour with a border of another.
inline QImage framedImage(int w, int h, QRgb inside, QRgb border)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(border);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x)
            img.setPixel(x, y, inside);
    return img;
}

// The desktop as the toolbar sees it, under the test's control: the pointer is where the test last
// put it, the widget under it is the tooltip or one of the listed widgets whose window holds the
// point, and the active window is whatever the test says.
class FakeDesktop
{
public:
    QPoint pointer{-1000, -1000};
    std::vector<QWidget*> widgets;
    QWidget* active = nullptr;
    QRect screen{0, 0, 800, 600};
    // When set, the widget under the pointer wherever it is.
    QWidget* under = nullptr;

    FakeDesktop()
    {
        auto& d = basOvrelIFceComp::desktop();
        d.cursorPos = [this] { return pointer; };
        d.widgetAt = [this](const QPoint& p) -> QWidget* {
            if (under)
                return under;
            if (frmTooltip* tip = basOvrelIFceComp::CurrentToolTip())
                if (tip->isVisible() && tip->geometry().contains(p))
                    return tip;
            for (QWidget* w : widgets)
                if (w->isVisible() && QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(p))
                    return w;
            return nullptr;
        };
        d.activeWindow = [this] { return active; };
        d.screenRect = [this](const QPoint&) { return screen; };
    }
    ~FakeDesktop()
    {
        basOvrelIFceComp::HideToolTip();
        basOvrelIFceComp::resetDesktopProbe();
    }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;
};
