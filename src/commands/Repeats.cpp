/*
 * Tests a word, or a bracket in a text, for forms that can run the same words again.
 */
#include "Repeats.h"

#include <algorithm>
#include <iterator>

namespace Repeats {

namespace {

constexpr QStringView kKeywords[] = {u"for",      u"while", u"until", u"select",
                                     u"function", u"alias", u"eval",  u"trap"};

} // namespace

bool isKeyword(QStringView word)
{
    return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

bool opensFunction(QStringView text, qsizetype at)
{
    if (at >= text.size() || text.at(at) != u'(')
        return false;
    // "f( )" passes, while a line break between the brackets or a text that ends after "(" does
    // not.
    qsizetype next = at + 1;
    while (next < text.size() && (text.at(next) == u' ' || text.at(next) == u'\t'))
        ++next;
    return next < text.size() && text.at(next) == u')';
}

} // namespace Repeats
