/*
 * Parses the number at the start of a text by copying its valid characters into a byte buffer for
 * strtod. Text after the number is ignored: " -12.5abc" gives -12.5.
 */
#include "ToolbarText.h"

#include <QByteArray>
#include <cstdlib>

double ToolbarText::leadingNumber(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n'))
        ++i;
    QByteArray digits;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        digits += static_cast<char>(text[i++].unicode());
    bool any = false;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        digits += static_cast<char>(text[i++].unicode());
        any = true;
    }
    if (i < n && text[i] == u'.') {
        digits += '.';
        ++i;
        while (i < n && text[i].unicode() >= '0' && text[i].unicode() <= '9') {
            digits += static_cast<char>(text[i++].unicode());
            any = true;
        }
    }
    // A lone sign or point ends here, while "5." and ".5" pass.
    if (!any)
        return 0;
    // The exponent is collected apart and added only if it has digits, so "1e+" gives 1. A d
    // counts as e, which strtod needs: "3d2" gives 300.
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        int j = i + 1;
        QByteArray exponent = "e";
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            exponent += static_cast<char>(text[j++].unicode());
        bool expDigits = false;
        while (j < n && text[j].unicode() >= '0' && text[j].unicode() <= '9') {
            exponent += static_cast<char>(text[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            digits += exponent;
    }
    return std::strtod(digits.constData(), nullptr);
}
