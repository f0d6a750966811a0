/*
 * Seeds a QFont from the struct, lets the common font dialog change it and copies the choice back.
 */
#include "FontValues.h"

#include "platform/CommonDialog.h"

#include <QFont>

bool FontValues::choose(QWidget* dialogParent)
{
    QFont initial(FontName);
    if (FontSize > 0)
        initial.setPointSizeF(FontSize);
    initial.setBold(FontBold);
    initial.setItalic(FontItalic);
    const std::optional<QFont> chosen = CommonDialog::get().chooseFont(initial, dialogParent);
    if (!chosen)
        return false;
    FontName = chosen->family();
    // A font sized in pixels reports -1 points; the old size is kept then.
    if (chosen->pointSizeF() > 0)
        FontSize = chosen->pointSizeF();
    FontBold = chosen->bold();
    FontItalic = chosen->italic();
    return true;
}
