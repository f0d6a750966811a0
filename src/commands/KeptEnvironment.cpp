#include "KeptEnvironment.h"

#include <algorithm>
#include <iterator>

namespace KeptEnvironment {

namespace {

struct Variable
{
    const char* name;
    Kept kept;
};

constexpr Variable kKept[] = {
    // The session: its display, bus and runtime folder, and which desktop it is.
    {"DISPLAY", Kept::AsItIs},
    {"WAYLAND_DISPLAY", Kept::AsItIs},
    {"XAUTHORITY", Kept::FromRoot},
    {"DBUS_SESSION_BUS_ADDRESS", Kept::AsItIs},
    {"XDG_RUNTIME_DIR", Kept::FromRoot},
    {"XDG_SESSION_TYPE", Kept::AsItIs},
    {"XDG_SESSION_ID", Kept::AsItIs},
    {"XDG_SEAT", Kept::AsItIs},
    {"XDG_CURRENT_DESKTOP", Kept::AsItIs},
    {"XDG_SESSION_DESKTOP", Kept::AsItIs},
    {"DESKTOP_SESSION", Kept::AsItIs},
    {"KDE_FULL_SESSION", Kept::AsItIs},
    {"KDE_SESSION_VERSION", Kept::AsItIs},
    {"GNOME_DESKTOP_SESSION_ID", Kept::AsItIs},
    {"XDG_DATA_HOME", Kept::Folders},
    {"XDG_CONFIG_HOME", Kept::Folders},
    {"XDG_DATA_DIRS", Kept::Folders},
    {"XDG_CONFIG_DIRS", Kept::Folders},
    // The agents.
    {"SSH_AUTH_SOCK", Kept::FromRoot},
    {"SSH_AGENT_PID", Kept::AsItIs},
    // The language, the time zone and the terminal.
    {"LANG", Kept::Name},
    {"LANGUAGE", Kept::Name},
    {"LC_ALL", Kept::Name},
    {"LC_ADDRESS", Kept::Name},
    {"LC_COLLATE", Kept::Name},
    {"LC_CTYPE", Kept::Name},
    {"LC_IDENTIFICATION", Kept::Name},
    {"LC_MEASUREMENT", Kept::Name},
    {"LC_MESSAGES", Kept::Name},
    {"LC_MONETARY", Kept::Name},
    {"LC_NAME", Kept::Name},
    {"LC_NUMERIC", Kept::Name},
    {"LC_PAPER", Kept::Name},
    {"LC_TELEPHONE", Kept::Name},
    {"LC_TIME", Kept::Name},
    {"TZ", Kept::AsItIs},
    {"TERM", Kept::Name},
    {"COLORTERM", Kept::AsItIs},
    // The account.
    {"USER", Kept::AsItIs},
    {"LOGNAME", Kept::AsItIs},
    // The proxies, as programs spell them.
    {"http_proxy", Kept::AsItIs},
    {"https_proxy", Kept::AsItIs},
    {"ftp_proxy", Kept::AsItIs},
    {"all_proxy", Kept::AsItIs},
    {"no_proxy", Kept::AsItIs},
    {"HTTP_PROXY", Kept::AsItIs},
    {"HTTPS_PROXY", Kept::AsItIs},
    {"FTP_PROXY", Kept::AsItIs},
    {"ALL_PROXY", Kept::AsItIs},
    {"NO_PROXY", Kept::AsItIs},
    // The look of windows and the input method, by name.
    {"QT_QPA_PLATFORM", Kept::Name},
    {"QT_QPA_PLATFORMTHEME", Kept::Name},
    {"QT_SCALE_FACTOR", Kept::AsItIs},
    {"QT_SCREEN_SCALE_FACTORS", Kept::AsItIs},
    {"QT_IM_MODULE", Kept::Name},
    {"GTK_IM_MODULE", Kept::Name},
    {"XMODIFIERS", Kept::AsItIs},
    {"GTK_THEME", Kept::Name},
    {"GDK_SCALE", Kept::AsItIs},
    {"GDK_DPI_SCALE", Kept::AsItIs},
    {"XCURSOR_THEME", Kept::Name},
    {"XCURSOR_SIZE", Kept::AsItIs},
    // Where temporary files are made: a private one of the user's is kept, a shared one left to the
    // program's own default.
    {"TMPDIR", Kept::Folders},
    // zenLattice's own settings folder, for the window a dropped file opens in.
    {"ZENLATTICE_HOME", Kept::FromRoot},
};

} // namespace

Kept of(const QByteArray& name)
{
    const auto found =
        std::find_if(std::begin(kKept), std::end(kKept), [&](const Variable& v) { return name == v.name; });
    return found == std::end(kKept) ? Kept::No : found->kept;
}

} // namespace KeptEnvironment
