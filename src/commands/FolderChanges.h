#pragma once

#include <QChar>
#include <QString>

// Follows the changes of folder in one command text, word by word, for the one whose folder the
// text does not name: a "cd" with no folder goes to the home. ("cd -", "pushd" and "popd" go back
// to a folder the text named before or the one it started in, which are read from anyway.)
class FolderChanges
{
public:
    // A word of the text, and the character that ended it.
    void word(const QString& w, QChar before);
    // A "<" or ">": the word after it is where the command reads or writes.
    void redirection() { m_redirected = true; }
    // A line break or an operator ends the command: true where it was a "cd" with no folder.
    bool endCommand();

private:
    bool m_cd = false; // a "cd" whose folder is still to come
    bool m_redirected = false;
};
