#include "SvgFormat.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

QString SvgFormat::number(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == 0.0)
        return QStringLiteral("0");
    // Fifteen significant digits, counted from the first one that is not zero.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(14 - magnitude, 0, 330);
    QString text = QLocale::c().toString(value, 'f', decimals);
    text.remove(QLatin1Char(','));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString SvgFormat::color(ColorValue value)
{
    return QStringLiteral("rgb(%1,%2,%3)")
        .arg(value & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg((value >> 16) & 0xFF);
}

QString SvgFormat::dashArray(int penWidth, int penStyle)
{
    if (penWidth != 1)
        return {};
    switch (penStyle) {
    case 1:
        return QStringLiteral("15 10");
    case 2:
        return QStringLiteral("5 3");
    case 3:
        return QStringLiteral("10 5 3 5");
    case 4:
        return QStringLiteral("10 5 5");
    default:
        return {};
    }
}
