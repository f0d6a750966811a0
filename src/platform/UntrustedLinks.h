#pragma once

#include "commands/RunCommand.h"

#include <QString>
#include <functional>

class QWidget;

// How a link is judged before anything opens. Every way of following a link asks decide once and
// acts on its answer alone; the page's trust decides what may open without a question.
namespace UntrustedLinks {

// A link exactly as its page holds it.
struct Link
{
    QString target;
    bool open = false; // the link opens its target
    bool run = false;  // the link starts its target as a program
};

struct Decision
{
    enum class Action {
        // `target` is a map page: a local path, or an http or https address. It is loaded in the
        // program; on a page that is not trusted only a regular file of this system or a web
        // address ending in the page extension, with no query or fragment, gets here.
        LoadPage,
        // Trusted pages only: `target` is a folder (or its map's name), loaded as its folder map,
        // which is made when it is missing; where no map can be made the folder is explored.
        LoadFolder,
        // `target` goes to the browser, the mail program, the file manager or the desktop's
        // default program. A web address written without a scheme is given "http://"; one that
        // names a scheme keeps it. An open link to a mail address ("mailto:" in any letter case,
        // whatever follows) sends mail, on any page; one of a page that is not trusted is rebuilt
        // from its recipients, every one kept, encoded anew with no delimiter raw among them, and
        // the fields "to", "cc", "bcc", "subject", "body" and "in-reply-to" alone, without a
        // fragment; control characters are dropped from recipients and fields alike. One that
        // cannot be rebuilt is Nothing.
        OpenWeb,
        SendMail,
        Explore,
        Open,
        // `command` runs, as RunCommand::build made it for this page: on a page that is not
        // trusted always after the question, on a trusted one where what it runs or reads may have
        // been put there or changed by another user (HeldCommand), the question adding
        // why (command.why). A command that asks has its RunCommand::text as `target`, so the
        // question names exactly what a Yes starts; one that cannot start carries its error, asks
        // nothing and is refused when handed on. An open link to a program is such a command, on
        // any page: nothing but a Run starts a program.
        Run,
        // The link neither opens nor runs anything.
        Nothing,
    };
    Action action = Action::Nothing;
    QString target;
    RunCommand command;
    // LoadPage of a folder's own map: it opens as that folder's map.
    bool folderMap = false;
    // Nothing happens unless the user says Yes to the question showing `target`.
    bool ask = false;
    // A Run of an open link on a trusted page: a start that fails says nothing, as opening a
    // document does not.
    bool quiet = false;
    // A Run the system could not start, too long for it (RunLimits::refusal): handing it on shows
    // this message, and nothing is asked.
    QString refusal;

    // A command that cannot start: nothing is asked, and handing it on throws or shows the refusal.
    bool refused() const { return action == Action::Run && (command.error != 0 || !refusal.isEmpty()); }
    // Following the link opens its target without a question and without an error: what may be
    // live where the page's links are shown outside the program.
    bool opensUnasked() const { return action != Action::Nothing && !ask && !refused(); }
};

// On a page that is not trusted, http and https addresses with a host, mailto addresses and map
// pages open without a question; anything else (folders, other files, programs, other schemes)
// asks, a run link always. The address is parsed, never searched, so a query, fragment or path
// that merely mentions "http://" or the page extension changes nothing. On any page, a link that
// names a scheme keeps it: "http://" is given only to a web address written without one.
Decision decide(const Link& link, const QString& pageAddress, bool pageTrusted);

// Carries out a decision that leaves the program (OpenWeb, SendMail, Explore, Open, Run), after the
// question when it asks; `starting` is called just before the target is handed on. Throws ZlError
// when a program cannot start; a command too long for the system is refused with its message.
void handOn(const Decision& decision, QWidget* parent, const std::function<void()>& starting = {});

// "WWW SECURITY WARNING", the target shown exactly (control characters as visible marks); No the
// default. True only for Yes.
bool confirm(const QString& target, QWidget* parent);

// The run question of a command, showing target and, on the line below, command.programIs: a page
// from the web's as confirm asks it; a trusted page's, where another user may have put or changed
// what it runs or reads, headed "SECURITY WARNING" and saying so, each of command.why on a line of
// its own below. No the default. True only for Yes.
bool confirmRun(const RunCommand& command, const QString& target, QWidget* parent);

// Whether the file manager may start on a folder shown from a page: a page that is not trusted
// asks first, showing the folder.
bool mayExplore(const QString& folder, bool pageTrusted, QWidget* parent);

// The most combining marks a character of a question keeps as they are; drawn, more would pile up
// over the lines around it.
inline constexpr int kMostCombiningMarks = 4;

// The one preparation of a question's text: line breaks and every other character that draws
// nothing or looks like a blank (controls, format and bidi characters, separators but the plain
// blank, fillers such as U+2800 and U+3164, variation selectors, the object replacement character)
// written as a visible mark, and so is every mark of a character that carries more than
// kMostCombiningMarks of them, so a question shows the whole command and no part can hide, pass
// for empty space or cover another.
QString visibleControls(const QString& text);

} // namespace UntrustedLinks
