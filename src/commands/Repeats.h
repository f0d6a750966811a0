#pragma once

#include <QStringView>

// What in a command text may run a word of it more than once, so that a "cd .." in it may go up any
// number of folders: a loop ("for", "while", "until", "select"), a function ("name()", "function"),
// an alias, "eval" and "trap".
namespace Repeats {

// The word begins such a form.
bool isKeyword(QStringView word);

// The "(" at `at` of the text opens a function's "()", blanks allowed between.
bool opensFunction(QStringView text, qsizetype at);

} // namespace Repeats
