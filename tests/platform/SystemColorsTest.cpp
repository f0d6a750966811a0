/*
 * Checks how colour values turn into Qt colours under light and dark desktop palettes. Each check
 * runs while a ScopedPalette for the desktop in question is alive. Plain RGB values must come out
 * the same from toQColor and onLightGround, whereas system colours follow the palette in the first
 * and may depart from it in the second.
 */
#include "platform/SystemColors.h"
#include "support/DesktopPalettes.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A light desktop whose texts are not Qt's own black, so that following it shows.
QPalette lightDesktop()
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, QColor(0x20, 0x30, 0x40));
    p.setColor(QPalette::Window, QColor(0xEE, 0xEE, 0xEE));
    // Differs from Text on purpose: the tests expect Colors::WindowText to give 0x203040, so a
    // lookup of this role would give 0x101010 and fail.
    p.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
    return p;
}

} // namespace

TEST(SystemColors, PlainValuesAreTheirOwnColourOnEveryDesktop)
{
    std::vector<DesktopPalette> desktops = darkDesktopPalettes();
    desktops.push_back({"light", lightDesktop()});
    const ColorValue orange = Colors::rgb(255, 128, 0);
    for (const DesktopPalette& desktop : desktops) {
        const ScopedPalette palette(desktop.palette);
        EXPECT_EQ(SystemColors::toQColor(orange), QColor(255, 128, 0)) << desktop.name;
        EXPECT_EQ(SystemColors::onLightGround(orange), QColor(255, 128, 0)) << desktop.name;
        EXPECT_EQ(Colors::fromQColor(SystemColors::toQColor(orange)), orange) << desktop.name;
    }
}

TEST(SystemColors, SystemColoursFollowTheDesktopButStandOutOnALightGround)
{
    // Despite the name, this is compared with the palette's Base role, not its Window role.
    constexpr ColorValue window = Colors::SystemFlag | 5;
    {
        const ScopedPalette palette(lightDesktop());
        EXPECT_EQ(SystemColors::toQColor(Colors::WindowText), QColor(0x20, 0x30, 0x40));
        // A light desktop keeps its own text colour here; plain black is expected only under the
        // dark palettes below.
        EXPECT_EQ(SystemColors::onLightGround(Colors::WindowText), QColor(0x20, 0x30, 0x40));
        // A number past the known ones is the window's text.
        EXPECT_EQ(SystemColors::toQColor(Colors::SystemFlag | 99), QColor(0x20, 0x30, 0x40));
    }
    for (const DesktopPalette& desktop : darkDesktopPalettes()) {
        const ScopedPalette palette(desktop.palette);
        EXPECT_EQ(SystemColors::toQColor(Colors::WindowText), desktop.palette.color(QPalette::Text))
            << desktop.name;
        EXPECT_EQ(SystemColors::toQColor(window), desktop.palette.color(QPalette::Base)) << desktop.name;
        // On the page, as on a light desktop: dark text on a white window.
        EXPECT_EQ(SystemColors::onLightGround(Colors::WindowText), QColor(Qt::black)) << desktop.name;
        EXPECT_EQ(SystemColors::onLightGround(window), QColor(Qt::white)) << desktop.name;
    }
}
