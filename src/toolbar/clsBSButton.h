#pragma once

#include "base/Colors.h"
#include "toolbar/TbPicture.h"

#include <QString>
#include <array>
#include <cstdint>

// One toolbar button. The fields are public: the toolbar, its host and its pages read and write
// them directly. A fresh record is blank: empty texts, false flags, zero numbers, no pictures.
class clsBSButton
{
public:
    QString Caption;
    QString Tag;
    QString ToolTipText;
    bool Enabled = false;
    bool Visible = false;
    bool UseMaskColor = false;
    bool Checked = false;
    ColorValue MaskColor = 0;
    // The cell of the last layout in which the button was visible, pixels.
    float ClientLeft = 0;
    float ClientHeight = 0;
    float ClientWidth = 0;
    float ClientTop = 0;
    // Kept for hosts; neither layout nor painting uses them.
    float TextClientLeft = 0;
    float TextClientHeight = 0;
    float TextClientWidth = 0;
    float TextClientTop = 0;
    QString Key;
    QString Description;
    std::int32_t Style = 0; // TbButtonStyle
    float PlaceholderSize = 0;
    bool AlwaysShowCaption = false;
    std::int16_t GroupID = 0;
    // Painted over the cell instead of the back colour when set.
    TbPicture TemporaryPicture;

    // 0 normal, 1 under the pointer, 2 pressed or checked. Any other number throws ZlError 9.
    const TbPicture& APicture(int WhichPicture) const;
    void setAPicture(int WhichPicture, const TbPicture& picture);

private:
    std::array<TbPicture, 3> m_pictures;
};
