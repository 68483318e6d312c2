// What the X11 display tells the window manager about its windows (ICCCM and EWMH), and the
// requests it sends it.
#pragma once

#include "platform/Display.h"
#include "platform/linux/x11/X11Atoms.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

// Who the windows belong to: the same for every window of the process.
struct X11ClientIdentity
{
    std::string Instance; // RESOURCE_NAME, else the executable's name
    std::string Class;    // the executable's name, capitalised
    std::string Host;
    long Pid = 0;

    static X11ClientIdentity OfThisProcess();
};

// What a window carries of what the program wrote to it, so that a window kept for another
// form is sent only what differs. Empty: the window lacks the property.
struct X11WrittenProperties
{
    // WM_HINTS, WM_CLASS, WM_CLIENT_MACHINE, _NET_WM_PID and WM_PROTOCOLS: the same for every
    // window of the process.
    bool Identity = false;
    std::optional<Window> Owner;
    std::optional<Atom> Type;
    std::optional<std::pair<std::string, std::string>> Names; // the caption, the icon's name
    std::optional<std::pair<TRect, bool>> Hints;              // the bounds, whether sizeable
    std::optional<std::vector<long>> Motif;
    // A fingerprint of the icon's size and pixels, rather than a copy of them.
    std::optional<std::size_t> Icon;

    friend bool operator==(const X11WrittenProperties&, const X11WrittenProperties&) = default;
};

class X11WindowProperties
{
public:
    X11WindowProperties(::Display* Dpy, const X11Atoms& Atoms, X11ClientIdentity Identity);

    // Everything a window carries from its creation on, where it differs from what Written
    // says it carries (all of it for a new window), and Written brought up to date. Owner is
    // the owner's window for a dialog, or None.
    void Write(Window W, const SurfaceSpec& Look, Window Owner, X11WrittenProperties& Written) const;
    // The title-bar caption and the icon name (WM_NAME, WM_ICON_NAME and their EWMH forms).
    void WriteCaption(Window W, const SurfaceSpec& Look, X11WrittenProperties& Written) const;
    // The state a window manager reads when the window is mapped; it drops it again when the
    // window is withdrawn, so it is written before every map.
    void WriteStateBeforeMap(Window W, const SurfaceSpec& Look) const;
    void WriteUserTime(Window W, Time UserTime) const;
    // The position and size hints; a fixed-size window's only size. Written again when the
    // window takes another size of its own.
    void WriteNormalHints(Window W, const SurfaceSpec& Look, X11WrittenProperties& Written) const;
    // Takes off a withdrawn window what a window manager may have left there that it would
    // read as the client's wish at the next map: the desktop it was on.
    void ClearManagersMarks(Window W) const;

    // Asked of the server once, then again only after ForgetWindowManager: the display calls
    // it when the root's _NET_SUPPORTING_WM_CHECK changes, as a window manager starts or ends.
    bool WindowManagerRunning() const;
    void ForgetWindowManager() { FWindowManager.reset(); }
    // Asks the window manager to activate W, as the application's own request.
    void RequestActivation(Window W, Time UserTime, Window CurrentlyActive) const;
    // Sends a _NET_WM_PING back to the root, which tells the window manager we are alive.
    void AnswerPing(const XClientMessageEvent& Ping) const;

private:
    using LegacyNameSetter = void (*)(::Display*, Window, XTextProperty*);
    void WriteName(Window W, const std::string& Name, LegacyNameSetter SetLegacy, Atom Modern) const;
    void WriteOwner(Window W, Window Owner, X11WrittenProperties& Written) const;
    void WriteClientHints(Window W) const;
    void WriteProtocols(Window W) const;
    void WriteWindowType(Window W, const SurfaceSpec& Look, X11WrittenProperties& Written) const;
    void WriteMotifHints(Window W, const SurfaceSpec& Look, X11WrittenProperties& Written) const;
    void WriteIcon(Window W, const IconImage* Icon, X11WrittenProperties& Written) const;
    // Writes Wanted as a format-32 property, or deletes the property for nullopt, unless the
    // window carries it already.
    void WriteLongsIfChanged(Window W, Atom Property, Atom Type, std::optional<std::vector<long>>& Carried,
                             std::optional<std::vector<long>> Wanted) const;

    ::Display* FDisplay;
    const X11Atoms& FAtoms;
    X11ClientIdentity FIdentity;
    Window FRoot;
    mutable std::optional<bool> FWindowManager;
};

} // namespace vcl
