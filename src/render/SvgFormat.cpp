#include "SvgFormat.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Writes the decimal digits of n at out and returns the end; no NUL.
char* writeDigits(char* out, unsigned long long n)
{
    char digits[20];
    int count = 0;
    do {
        digits[count++] = char('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

} // namespace

QString SvgFormat::number(double value)
{
    char text[kTextSize];
    if (numberText(value, text))
        return QString::fromLatin1(text);
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Fifteen significant digits, counted from the first one that is not zero.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::clamp(14 - magnitude, 0, 330);
    QString result = QLocale::c().toString(value, 'f', decimals);
    result.remove(QLatin1Char(','));
    if (result.contains(QLatin1Char('.'))) {
        while (result.endsWith(QLatin1Char('0')))
            result.chop(1);
        if (result.endsWith(QLatin1Char('.')))
            result.chop(1);
    }
    if (result == QLatin1String("-0"))
        result = QStringLiteral("0");
    return result;
}

bool SvgFormat::numberText(double value, char (&out)[kTextSize])
{
    // Whole numbers and halves below 10^12 have at most 13 significant digits, all of them exact,
    // so the general rule above writes them just as plainly.
    if (!std::isfinite(value) || std::fabs(value) >= 1e12)
        return false;
    const double twice = value * 2;
    if (twice != std::floor(twice))
        return false;
    const long long halves = static_cast<long long>(twice);
    char* p = out;
    if (halves < 0)
        *p++ = '-';
    const unsigned long long magnitude = static_cast<unsigned long long>(halves < 0 ? -halves : halves);
    p = writeDigits(p, magnitude / 2);
    if (magnitude % 2 != 0) {
        *p++ = '.';
        *p++ = '5';
    }
    *p = 0;
    return true;
}

QString SvgFormat::color(ColorValue value)
{
    char text[kTextSize];
    colorText(value, text);
    return QString::fromLatin1(text);
}

void SvgFormat::colorText(ColorValue value, char (&out)[kTextSize])
{
    char* p = out;
    for (const char c : {'r', 'g', 'b', '('})
        *p++ = c;
    p = writeDigits(p, value & 0xFF);
    *p++ = ',';
    p = writeDigits(p, (value >> 8) & 0xFF);
    *p++ = ',';
    p = writeDigits(p, (value >> 16) & 0xFF);
    *p++ = ')';
    *p = 0;
}

QString SvgFormat::dashArray(int penWidth, int penStyle)
{
    const char* text = dashArrayText(penWidth, penStyle);
    return text ? QString::fromLatin1(text) : QString();
}

const char* SvgFormat::dashArrayText(int penWidth, int penStyle)
{
    if (penWidth != 1)
        return nullptr;
    switch (penStyle) {
    case 1:
        return "15 10";
    case 2:
        return "5 3";
    case 3:
        return "10 5 3 5";
    case 4:
        return "10 5 5";
    default:
        return nullptr;
    }
}

QString SvgFormat::lineText(const QString& text)
{
    const auto special = [](QChar c) {
        return c == QChar(0x0B) || c == QChar(0x0C) || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    // Nearly every text has none of them and is passed on without a copy.
    if (std::none_of(text.begin(), text.end(), special))
        return text;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QChar(0x0B) || c == QChar(0x0C))
            out += QLatin1Char(' ');
        else if (!special(c))
            out += c;
    }
    return out;
}
