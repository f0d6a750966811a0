#pragma once

#include <QString>

class QWidget;

// The font a property dialog edits: the caller fills it, the font dialog changes name, size, bold
// and italic (it offers no effects), the caller reads it back.
struct FontValues
{
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikethru = false;

    // The font dialog; true when the user chose a font, false (nothing changed) on cancel.
    bool choose(QWidget* dialogParent);
};
