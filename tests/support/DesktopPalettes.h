#pragma once

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// The application's palette as a desktop theme would set it, for one scope: the palette before it
// comes back whatever happens.
class ScopedPalette
{
public:
    explicit ScopedPalette(const QPalette& palette) : m_saved(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~ScopedPalette() { QApplication::setPalette(m_saved); }
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    QPalette m_saved;
};

struct DesktopPalette
{
    std::string name;
    QPalette palette;
};

// A dark scheme and a high-contrast one, each with light texts on dark grounds.
inline std::vector<DesktopPalette> darkDesktopPalettes()
{
    const auto make = [](QColor ground, QColor base, QColor text, QColor highlight) {
        QPalette p = QApplication::palette();
        for (QPalette::ColorRole role :
             {QPalette::Window, QPalette::Button, QPalette::AlternateBase, QPalette::ToolTipBase})
            p.setColor(role, ground);
        p.setColor(QPalette::Base, base);
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
              QPalette::BrightText, QPalette::HighlightedText})
            p.setColor(role, text);
        p.setColor(QPalette::Highlight, highlight);
        p.setColor(QPalette::Light, ground.lighter(150));
        p.setColor(QPalette::Midlight, ground.lighter(125));
        p.setColor(QPalette::Mid, ground.darker(125));
        p.setColor(QPalette::Dark, ground.darker(150));
        p.setColor(QPalette::Shadow, Qt::black);
        return p;
    };
    return {{"dark", make(QColor(0x42, 0x42, 0x45), QColor(0x2E, 0x2E, 0x30), QColor(0xF0, 0xF0, 0xF0),
                          QColor(0x2A, 0x82, 0xDA))},
            {"high contrast", make(Qt::black, Qt::black, Qt::white, QColor(0x1A, 0xEB, 0xFF))}};
}

// How far the pixels of an area stand out from the ground they are drawn on: the largest difference
// in grey from the pixel at `groundAt`.
inline int contrastIn(const QImage& image, const QRect& area, QPoint groundAt)
{
    const int ground = qGray(image.pixel(groundAt));
    int most = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            most = std::max(most, std::abs(qGray(image.pixel(x, y)) - ground));
    return most;
}
