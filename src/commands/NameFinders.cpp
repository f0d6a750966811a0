#include "NameFinders.h"

#include <algorithm>
#include <iterator>

namespace NameFinders {

namespace {

// Where a shell finds programs, folders and the files it reads, and what it skips or runs on its own.
constexpr QStringView kShell[] = {u"PATH",     u"HOME", u"CDPATH",        u"PWD",
                                  u"OLDPWD",   u"ENV",  u"BASH_ENV",      u"SHELLOPTS",
                                  u"BASHOPTS", u"IFS",  u"GLOBIGNORE",    u"EXECIGNORE",
                                  u"FIGNORE",  u"PS4",  u"BASH_XTRACEFD", u"BASH_LOADABLES_PATH"};
// Where the C library, interpreters and tools load code, modules and data from.
constexpr QStringView kLoaders[] = {
    u"GCONV_PATH",    u"LOCPATH",         u"NLSPATH",           u"TZDIR",           u"HOSTALIASES",
    u"PYTHONPATH",    u"PYTHONHOME",      u"PYTHONSTARTUP",     u"PYTHONUSERBASE",  u"PERL5LIB",
    u"PERLLIB",       u"PERL5OPT",        u"RUBYLIB",           u"RUBYOPT",         u"NODE_PATH",
    u"NODE_OPTIONS",  u"CLASSPATH",       u"JAVA_TOOL_OPTIONS", u"_JAVA_OPTIONS",   u"GIT_EXEC_PATH",
    u"XDG_DATA_DIRS", u"XDG_CONFIG_DIRS", u"XDG_DATA_HOME",     u"XDG_CONFIG_HOME", u"TERMINFO",
    u"TERMINFO_DIRS", u"QT_PLUGIN_PATH",  u"GTK_PATH",          u"GIO_MODULE_DIR"};
// Whole families: the loader's own (LD_PRELOAD, LD_LIBRARY_PATH, LD_AUDIT, ...) and a shell's
// exported functions.
constexpr QStringView kPrefixes[] = {u"LD_", u"BASH_FUNC_"};
// Shell options by which "cd" or a bare word reaches a folder the command does not name, or "."
// reads a file from elsewhere.
constexpr QStringView kOptions[] = {u"cdable_vars", u"autocd", u"cdspell", u"dirspell", u"sourcepath"};

bool listed(const auto& list, QStringView name)
{
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

} // namespace

QString of(QStringView part)
{
    if (part.endsWith(u'+'))
        part.chop(1);
    if (const qsizetype open = part.indexOf(u'['); open > 0 && part.endsWith(u']'))
        part = part.left(open);
    if (part.isEmpty())
        return {};
    const bool prefixed = std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                                      [&](QStringView p) { return part.startsWith(p); });
    return prefixed || listed(kShell, part) || listed(kLoaders, part) || listed(kOptions, part)
               ? part.toString()
               : QString();
}

} // namespace NameFinders
