/*
 * Fills the fields of X11Atoms with the identifiers the server gives their names. One table pairs
 * each name with its field, and the answers are copied back through it by position, so names and
 * fields cannot drift apart.
 */
#include "platform/linux/x11/X11Atoms.h"

#include <array>
#include <string>
#include <utility>

namespace vcl {

// The fields have no initialisers: one added to the struct without a row in this table stays
// indeterminate.
X11Atoms::X11Atoms(::Display* Dpy)
{
    // The selection is named per screen: screen 0 gives "_XSETTINGS_S0". The string must live
    // until the names are sent, because the table holds only its c_str pointer.
    const std::string SettingsSelection = "_XSETTINGS_S" + std::to_string(DefaultScreen(Dpy));
    std::pair<const char*, Atom*> Names[] = {
        {"WM_PROTOCOLS", &WmProtocols},
        {"WM_STATE", &WmState},
        {"WM_DELETE_WINDOW", &WmDeleteWindow},
        {"_NET_WM_PING", &NetWmPing},
        {"_NET_WM_NAME", &NetWmName},
        {"_NET_WM_ICON_NAME", &NetWmIconName},
        {"_NET_WM_PID", &NetWmPid},
        {"_NET_WM_ICON", &NetWmIcon},
        {"_NET_WM_USER_TIME", &NetWmUserTime},
        {"_NET_WM_DESKTOP", &NetWmDesktop},
        {"_NET_WM_WINDOW_TYPE", &NetWmWindowType},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &NetWmWindowTypeNormal},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &NetWmWindowTypeDialog},
        {"_NET_WM_WINDOW_TYPE_POPUP_MENU", &NetWmWindowTypePopupMenu},
        {"_NET_WM_STATE", &NetWmState},
        {"_NET_WM_STATE_MODAL", &NetWmStateModal},
        {"_NET_WM_STATE_MAXIMIZED_VERT", &NetWmStateMaximizedVert},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &NetWmStateMaximizedHorz},
        {"_NET_WM_STATE_FULLSCREEN", &NetWmStateFullscreen},
        {"_NET_ACTIVE_WINDOW", &NetActiveWindow},
        {"_NET_SUPPORTING_WM_CHECK", &NetSupportingWmCheck},
        {"_MOTIF_WM_HINTS", &MotifWmHints},
        {"UTF8_STRING", &Utf8String},
        {"CLIPBOARD", &Clipboard},
        {"TARGETS", &Targets},
        {"MULTIPLE", &Multiple},
        {"TIMESTAMP", &Timestamp},
        {"TEXT", &Text},
        {"INCR", &Incr},
        {"ATOM_PAIR", &AtomPair},
        {"CLIPBOARD_MANAGER", &ClipboardManager},
        {"SAVE_TARGETS", &SaveTargets},
        {"VCL_SELECTION_TRANSFER", &Transfer},
        {"VCL_CLOCK_TICK", &ClockTick},
        {SettingsSelection.c_str(), &XSettingsSelection},
        {"_XSETTINGS_SETTINGS", &XSettingsSettings},
        {"MANAGER", &Manager},
    };
    constexpr std::size_t Count = std::size(Names);
    std::array<char*, Count> Strings{};
    // Xlib's signature wants non-const strings, though it only reads them.
    for (std::size_t I = 0; I < Count; ++I) Strings[I] = const_cast<char*>(Names[I].first);
    std::array<Atom, Count> Atoms{};
    // False lets the server create names it does not know yet, so the atoms are valid even before
    // a window manager or settings manager runs; True would give None for those.
    XInternAtoms(Dpy, Strings.data(), static_cast<int>(Count), False, Atoms.data());
    for (std::size_t I = 0; I < Count; ++I) *Names[I].second = Atoms[I];
}

} // namespace vcl
