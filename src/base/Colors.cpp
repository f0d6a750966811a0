/*
 * Packs a QColor into a page's colour value, dropping its alpha.
 */
#include "Colors.h"

ColorValue Colors::fromQColor(const QColor& c)
{
    return rgb(c.red(), c.green(), c.blue());
}
