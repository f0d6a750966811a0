#include "CommandWords.h"

#include "FolderChanges.h"
#include "HomeForms.h"
#include "NameFinders.h"
#include "Repeats.h"
#include "files/LocalFs.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>

namespace CommandWords {

namespace {

// What a shell or a program may turn into a name when the command runs.
constexpr char16_t kDoubtful[] = u"$`*?[{\\";
// How many times a quoted text is read again as a command text of its own; one still deeper is
// doubtful.
constexpr int kMostReadings = 4;

bool endsWord(QChar c)
{
    return c.isSpace() || QStringView(u";|&<>()").contains(c);
}

// A text a shell would read again: it holds what parts or quotes words.
bool isCommandText(QStringView word)
{
    return std::any_of(word.begin(), word.end(),
                       [](QChar c) { return endsWord(c) || c == u'\'' || c == u'"'; });
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiLetterOrDigit(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

QStringView withoutAt(QStringView word)
{
    return word.startsWith(u'@') ? word.mid(1) : word;
}

// The parts of a word between "=", ":" and ",", "@" read off it: the name before the first "=", and
// the value after it, whole and in its parts, unless the value is a web address. Each part is handed
// to f until it says false.
template <class F> bool forEachPart(QStringView word, F f)
{
    const QStringView body = withoutAt(word);
    const qsizetype eq = body.indexOf(u'=');
    const QStringView head = eq < 0 ? body : body.left(eq);
    const auto split = [&](QStringView text, QStringView separators) {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !separators.contains(text.at(i)))
                continue;
            if (!f(withoutAt(text.mid(start, i - start))))
                return false;
            start = i + 1;
        }
        return true;
    };
    if (!split(head, u":,"))
        return false;
    if (eq < 0)
        return true;
    const QStringView value = body.mid(eq + 1);
    return isWebAddress(value) || (f(withoutAt(value)) && split(value, u"=:,"));
}

// Where, after a short option ("-xvf…"), a name may begin: after each letter of the options, up to
// the first character that is none. Past the longest path the system takes, nothing is a name.
template <class F> void forEachOptionValue(QStringView word, F f)
{
    if (word.size() <= 2 || word.at(0) != u'-' || word.at(1) == u'-')
        return;
    qsizetype letters = 1;
    while (letters < word.size() && isAsciiLetterOrDigit(word.at(letters)))
        ++letters;
    const qsizetype first = std::max<qsizetype>(2, word.size() - (PATH_MAX - 1));
    for (qsizetype i = first; i <= letters && i < word.size(); ++i)
        if (!f(word.mid(i)))
            return;
}

bool isDoubtfulPart(QStringView part)
{
    const qsizetype home = HomeForms::any(part);
    if (home == 0 && part.startsWith(u'~'))
        return true; // "~name", "~+", "~-": another's home or a folder of the shell's
    const QStringView rest = part.mid(home);
    return std::any_of(rest.begin(), rest.end(), [](QChar c) { return QStringView(kDoubtful).contains(c); });
}

// Whether `part` holds for a part of the word, or `value` for what may follow a short option's letters.
template <class P, class V> bool anyPart(QStringView word, P part, V value)
{
    bool found = false;
    forEachPart(word, [&](QStringView p) {
        found = part(p);
        return !found;
    });
    if (!found) {
        forEachOptionValue(word, [&](QStringView v) {
            found = value(v);
            return !found;
        });
    }
    return found;
}

// The variable or shell option by which names are found (NameFinders) that the word sets or names:
// one of its parts, or what follows a short option's letters, is its name. Empty for none.
QString nameFinderIn(QStringView word)
{
    QString name;
    const auto named = [&](QStringView part) {
        name = NameFinders::of(part);
        return !name.isEmpty();
    };
    anyPart(word, named, named);
    return name;
}

bool isDoubtful(QStringView word)
{
    return anyPart(word, isDoubtfulPart,
                   [](QStringView value) { return value.startsWith(u'~') && HomeForms::any(value) == 0; });
}

class Reader
{
public:
    Reader(const QString& home, const std::function<bool(const Word&)>& take) : m_home(home), m_take(take) {}

    // Whether a form of the text may run its words more than once (Repeats).
    bool repeats() const { return m_repeats; }

    // The argument whole, then as a command text; one the system would cut short is doubtful whole.
    void argument(const QString& argument)
    {
        if (argument.contains(QChar(0))) {
            give(argument, Doubt::Nul);
            return;
        }
        m_word = ++m_words;
        name(argument);
        // An argument that is one plain word is that word once, not twice.
        m_sameWord = !isCommandText(argument);
        text(argument, 0);
    }

private:
    void give(const QString& text, Doubt doubt, const QString& variable = {})
    {
        if (m_stopped || text.isEmpty())
            return;
        if (doubt != Doubt::None) {
            if (m_doubtful.contains(text))
                return;
            m_doubtful.insert(text);
        } else {
            // A name comes once for each word that gives it: a word met twice may take a command on
            // twice ("cd ..; cd ..").
            const auto seen = m_names.constFind(text);
            if (seen != m_names.cend() && *seen == m_word)
                return;
            m_names.insert(text, m_word);
        }
        m_stopped = !m_take({text, doubt, variable});
    }

    // A "cd" with no folder: the home, which the state a command starts in always names.
    void home()
    {
        if (m_home.isEmpty())
            give(QStringLiteral("cd"), Doubt::FolderChange);
        else
            give(m_home, Doubt::None);
    }

    // A word that may name a place, and the home it begins with.
    void name(QStringView word)
    {
        if (word.isEmpty() || isWebAddress(word))
            return;
        give(word.toString(), Doubt::None);
        if (const qsizetype home = HomeForms::any(word); home > 0 && !m_home.isEmpty())
            give(HomeForms::expanded(word, home, m_home), Doubt::None);
    }

    // The words of a command text, its quotes removed.
    void text(QStringView s, int depth)
    {
        enum class Quote { None, Single, Double } quote = Quote::None;
        QString word;
        bool inWord = false;
        FolderChanges changes;
        // before: the character that ends the word.
        const auto end = [&](QChar before = u' ') {
            if (inWord) {
                if (!std::exchange(m_sameWord, false))
                    m_word = ++m_words;
                changes.word(word, before);
                this->word(word, depth);
            }
            word.clear();
            inWord = false;
        };
        for (qsizetype i = 0; i < s.size() && !m_stopped; ++i) {
            const QChar c = s.at(i);
            const bool last = i + 1 == s.size();
            if (quote == Quote::Single) {
                if (c == u'\'')
                    quote = Quote::None;
                else
                    word += c;
                continue;
            }
            if (quote == Quote::Double) {
                if (c == u'"') {
                    quote = Quote::None;
                } else if (c == u'\\' && !last && QStringView(u"$`\"\\\n").contains(s.at(i + 1))) {
                    if (s.at(++i) != u'\n')
                        word += s.at(i);
                } else {
                    word += c;
                }
                continue;
            }
            if (c == u'\'' || c == u'"') {
                quote = c == u'\'' ? Quote::Single : Quote::Double;
                inWord = true;
            } else if (c == u'\\' && !last) {
                if (s.at(++i) != u'\n')
                    word += s.at(i);
                inWord = true;
            } else if (endsWord(c)) {
                end(c);
                m_repeats = m_repeats || Repeats::opensFunction(s, i);
                if (c == u'<' || c == u'>' ||
                    (c == u'&' && i > 0 && QStringView(u"<>").contains(s.at(i - 1))))
                    changes.redirection();
                else if (c != u' ' && c != u'\t' && changes.endCommand())
                    home();
            } else {
                word += c;
                inWord = true;
            }
        }
        // A quote left open runs to the end, as far as names go: a shell runs nothing of it.
        end();
        if (changes.endCommand())
            home();
    }

    void word(const QString& w, int depth)
    {
        m_repeats = m_repeats || Repeats::isKeyword(w);
        if (isCommandText(w)) {
            name(w);
            if (depth + 1 < kMostReadings)
                text(w, depth + 1);
            else
                give(w, Doubt::Pattern);
            return;
        }
        if (isWebAddress(w))
            return;
        if (const QString variable = nameFinderIn(w); !variable.isEmpty()) {
            give(w, Doubt::Variable, variable);
            return;
        }
        if (isDoubtful(w)) {
            give(w, Doubt::Pattern);
            return;
        }
        name(w);
        name(withoutAt(w));
        forEachPart(w, [&](QStringView part) {
            name(part);
            return !m_stopped;
        });
        forEachOptionValue(w, [&](QStringView value) {
            name(value);
            name(withoutAt(value));
            return !m_stopped;
        });
    }

    const QString& m_home;
    const std::function<bool(const Word&)>& m_take;
    QHash<QString, int> m_names; // each name, and the word that gave it last
    QSet<QString> m_doubtful;
    int m_words = 0, m_word = 0; // the words so far, and the one being read
    bool m_sameWord = false;     // the next word is the argument read whole already
    bool m_stopped = false;
    bool m_repeats = false;
};

} // namespace

bool read(const QString& argument, const QString& home, const std::function<bool(const Word&)>& take)
{
    Reader reader(home, take);
    reader.argument(argument);
    return reader.repeats();
}

QList<Word> of(const QString& argument, const QString& home)
{
    QList<Word> words;
    read(argument, home, [&](const Word& w) {
        words << w;
        return true;
    });
    return words;
}

bool isName(const QString& word, int folder)
{
    if (word.isEmpty() || word.contains(QChar(0)))
        return false;
    const QByteArray native = LocalFs::encodeName(word);
    if (native.size() >= PATH_MAX)
        return false;
    if (word.contains(QLatin1Char('/')))
        return true;
    if (folder < 0)
        return false;
    struct stat st
    {
    };
    return ::fstatat(folder, native.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 ||
           (errno != ENOENT && errno != ENAMETOOLONG);
}

bool isWebAddress(QStringView word)
{
    qsizetype scheme = 0;
    if (word.isEmpty() || !isAsciiLetter(word.at(0)))
        return false;
    while (scheme < word.size() &&
           (isAsciiLetterOrDigit(word.at(scheme)) || QStringView(u"+-.").contains(word.at(scheme))))
        ++scheme;
    return word.mid(scheme).startsWith(u"://") &&
           word.left(scheme).compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
}

} // namespace CommandWords
