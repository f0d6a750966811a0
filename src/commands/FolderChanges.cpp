#include "FolderChanges.h"

#include <QStringView>

#include <algorithm>
#include <utility>

namespace {

bool isDigits(QStringView word)
{
    return !word.isEmpty() &&
           std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

void FolderChanges::word(const QString& w, QChar before)
{
    // A number before "<" or ">" is the handle a redirection takes, and the word after one is where
    // it reads or writes: no argument of the command's.
    if ((before == u'<' || before == u'>') && isDigits(w))
        return;
    if (std::exchange(m_redirected, false))
        return;
    if (!m_cd)
        m_cd = w == u"cd";
    else if (w == u"-" || !w.startsWith(u'-'))
        m_cd = false; // its folder; options and "--" come before it
}

bool FolderChanges::endCommand()
{
    m_redirected = false;
    return std::exchange(m_cd, false);
}
