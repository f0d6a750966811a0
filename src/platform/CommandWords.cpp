#include "CommandWords.h"

#include "LocalFs.h"

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>

namespace CommandWords {

namespace {

// Where a word inside an argument ends: a blank, "=", or a character that joins commands, redirects,
// groups or quotes in a command text, or parts the entries of a list.
bool endsWord(QChar c)
{
    static const QString kSeparators = QStringLiteral("=;|&<>()`'\",:");
    return c.isSpace() || kSeparators.contains(c);
}

} // namespace

QStringList of(const QString& argument)
{
    QStringList words;
    const auto add = [&words](const QString& word) {
        if (!word.isEmpty() && !words.contains(word))
            words << word;
    };
    add(argument);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= argument.size(); ++i) {
        if (i < argument.size() && !endsWord(argument.at(i)))
            continue;
        add(argument.mid(start, i - start));
        start = i + 1;
    }
    // "-fMakefile", "-C/srv/build": what follows a short option's letter.
    if (argument.size() > 2 && argument.at(0) == QLatin1Char('-') && argument.at(1) != QLatin1Char('-'))
        add(argument.mid(2));
    return words;
}

bool isName(const QString& word, int folder)
{
    if (word.isEmpty() || word.size() >= PATH_MAX || word.contains(QChar(0)))
        return false;
    if (word.contains(QLatin1Char('/')))
        return true;
    struct stat st
    {
    };
    return folder >= 0 &&
           ::fstatat(folder, LocalFs::encodeName(word).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace CommandWords
