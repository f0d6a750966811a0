/*
 * Matches a home form at a word's start by its text alone and gives its length, which expanded()
 * then cuts off and replaces.
 */
#include "HomeForms.h"

namespace HomeForms {

namespace {

qsizetype formAt(QStringView word, QStringView form)
{
    // A form must fill the word or stop at a "/": "~/x" gives 1, "~bob" 0.
    return word.startsWith(form) && (word.size() == form.size() || word.at(form.size()) == u'/') ? form.size()
                                                                                                 : 0;
}

} // namespace

qsizetype tilde(QStringView word)
{
    return formAt(word, u"~");
}

qsizetype any(QStringView word)
{
    for (const QStringView form : {QStringView(u"~"), QStringView(u"$HOME"), QStringView(u"${HOME}")})
        if (const qsizetype length = formAt(word, form))
            return length;
    return 0;
}

QString expanded(QStringView word, qsizetype length, const QString& home)
{
    return home + word.mid(length).toString();
}

} // namespace HomeForms
