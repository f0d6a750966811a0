#pragma once

#include <QString>

// How a link of a page that is not trusted is judged before anything opens.
namespace UntrustedLinks {

// What a link of a page that is not trusted does, decided once on the address exactly as it will
// be used. The caller acts on this answer alone and reads the address no more.
struct Decision
{
    enum class Action {
        // `target` is a map page: a regular file of this system (its local path) or an http or
        // https address, ending in the page extension in any letter case, with no query or
        // fragment. It is loaded in the program as a page that is not trusted, never handed on.
        LoadPage,
        // `target` is an http or https address with a host: the browser shows it.
        OpenWeb,
        // `target` is a "mailto:" address: the mail program gets it.
        SendMail,
        // Anything else (folders, other files, programs with or without arguments, other
        // schemes): nothing happens unless the user says Yes to the question showing `target`.
        Ask,
    };
    Action action = Action::Ask;
    QString target;
};

// The address is parsed, never searched, so a query, fragment or path that merely mentions
// "http://" or the page extension changes nothing.
Decision decide(const QString& address);

// True when the address may open without a question: decide gives anything but Ask.
bool opensWithoutAsking(const QString& address);

// The text with line breaks and every other control or invisible format character written as a
// visible mark, so a question shows the whole command and no part can hide below the box's edge.
QString visibleControls(const QString& text);

} // namespace UntrustedLinks
