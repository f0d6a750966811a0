#pragma once

#include <QFont>
#include <optional>

// A copy of a font turned by an angle, for captions written upwards in a toolbar column. The built
// font is identified by handle(); a change of the font or the angle builds a new one and makes an
// earlier handle stale.
class clsLogFont
{
public:
    // What the window system is asked for when the font is built.
    struct Built
    {
        QFont font;              // with its pixel height set
        int height = 0;          // negative: the character height in pixels
        int escapement = 0;      // tenths of a degree, counter-clockwise
        int orientation = 0;     // likewise
        int outputPrecision = 0; // 7 (outline fonts only) when turned, else 0 (default)
        int quality = 2;         // proof quality
    };

    std::optional<QFont> LogFont() const { return m_logFont; }
    // No font clears the font and leaves no handle.
    void setLogFont(const std::optional<QFont>& NewFont);

    float Rotation() const { return m_rotation; }
    void setRotation(float NewVal);

    // 0 when no font is built.
    int handle() const { return m_handle; }
    // The built font; nullptr when handle() is 0.
    const Built* built() const { return m_built ? &*m_built : nullptr; }

    // Logical pixels per inch used for the height; the screen's unless set.
    void setPixelsPerInch(int dpi) { m_dpi = dpi; }

private:
    void build();

    std::optional<QFont> m_logFont;
    float m_rotation = 0;
    int m_handle = 0;
    std::optional<Built> m_built;
    int m_dpi = 0;
};
