/*
 * Turns a ColorValue into a QColor. A plain value is split into its bytes; a system value carries
 * an index in its low byte, which systemColor looks up in a palette. The two public functions
 * differ only in that palette: toQColor takes the application's as it is, while onLightGround
 * falls back to a fixed light one when the application's is not light.
 */
#include "SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

QColor systemColor(int index, const QPalette& pal)
{
    switch (index) {
    case 0:
        return pal.color(QPalette::Button); // scroll bar
    case 1:
        return pal.color(QPalette::Window); // desktop
    case 2:
        // Both captions use the Highlight role and differ only in colour group; cases 14 and 19
        // split HighlightedText in a similar way.
        return pal.color(QPalette::Active, QPalette::Highlight); // active caption
    case 3:
        return pal.color(QPalette::Inactive, QPalette::Highlight); // inactive caption
    case 4:
        return pal.color(QPalette::Window); // menu
    case 5:
        return pal.color(QPalette::Base); // window
    case 6:
        return pal.color(QPalette::Shadow); // window frame
    case 7:
        return pal.color(QPalette::WindowText); // menu text
    case 8:
        return pal.color(QPalette::Text); // window text
    case 9:
        return pal.color(QPalette::HighlightedText); // caption text
    case 10:
        return pal.color(QPalette::Mid); // active border
    case 11:
        return pal.color(QPalette::Midlight); // inactive border
    case 12:
        return pal.color(QPalette::Dark); // application workspace
    case 13:
        return pal.color(QPalette::Highlight);
    case 14:
        return pal.color(QPalette::HighlightedText);
    case 15:
        return pal.color(QPalette::Button); // button face
    case 16:
        return pal.color(QPalette::Dark); // button shadow
    case 17:
        return pal.color(QPalette::Disabled, QPalette::Text); // grey text
    case 18:
        return pal.color(QPalette::ButtonText);
    case 19:
        return pal.color(QPalette::Inactive, QPalette::HighlightedText);
    case 20:
        return pal.color(QPalette::Light); // button highlight
    case 21:
        return pal.color(QPalette::Shadow); // 3D dark shadow
    case 22:
        return pal.color(QPalette::Midlight); // 3D light
    case 23:
        return pal.color(QPalette::ToolTipText);
    case 24:
        return pal.color(QPalette::ToolTipBase);
    // An index outside the table still gives a usable colour, the ordinary text colour.
    default:
        return pal.color(QPalette::Text);
    }
}

// The palette of a light desktop: Qt's own colours where no theme gives others.
QPalette lightDesktop()
{
    const QColor window(0xEF, 0xEF, 0xEF);
    // The constructor takes window text, button, light, dark, mid, text, bright text, base and
    // window, in that order; further roles are set below.
    QPalette p(Qt::black, window, Qt::white, QColor(0x9F, 0x9F, 0x9F), QColor(0xB8, 0xB8, 0xB8), Qt::black,
               Qt::white, Qt::white, window);
    p.setColor(QPalette::Midlight, QColor(0xCA, 0xCA, 0xCA));
    p.setColor(QPalette::Shadow, QColor(0x76, 0x76, 0x76));
    p.setColor(QPalette::ButtonText, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // Set for the disabled group alone, so index 17 gives grey while index 8 stays black.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0xBE, 0xBE, 0xBE));
    return p;
}

// Light: its texts are darker than the grounds they are written on.
bool isLight(const QPalette& pal)
{
    const auto darker = [&pal](QPalette::ColorRole text, QPalette::ColorRole ground) {
        return qGray(pal.color(text).rgb()) < qGray(pal.color(ground).rgb());
    };
    // Both pairs must pass, and equal greys fail. Black on 0xEFEFEF compares 0 with 239 and
    // passes.
    return darker(QPalette::Text, QPalette::Base) && darker(QPalette::WindowText, QPalette::Window);
}

QColor plain(ColorValue c)
{
    // Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

} // namespace

QColor SystemColors::toQColor(ColorValue c)
{
    if (Colors::isSystem(c))
        return systemColor(static_cast<int>(c & 0xFF), QGuiApplication::palette());
    return plain(c);
}

QColor SystemColors::onLightGround(ColorValue c)
{
    if (!Colors::isSystem(c))
        return plain(c);
    // Built once, on the first system colour asked for; its colours are constants, so it never
    // goes stale, whereas the application's palette is read anew on each call.
    static const QPalette light = lightDesktop();
    const QPalette pal = QGuiApplication::palette();
    return systemColor(static_cast<int>(c & 0xFF), isLight(pal) ? pal : light);
}
