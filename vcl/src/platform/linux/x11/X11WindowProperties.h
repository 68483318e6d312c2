// What the X11 display tells the window manager about its windows (ICCCM and EWMH), and the
// requests it sends it.
#pragma once

#include "platform/Display.h"
#include "platform/linux/x11/X11Atoms.h"

#include <optional>
#include <string>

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

class X11WindowProperties
{
public:
    X11WindowProperties(::Display* Dpy, const X11Atoms& Atoms, X11ClientIdentity Identity);

    // Everything a window carries from its creation on. Owner is the owner's window for a
    // dialog, or None.
    void WriteInitial(Window W, const SurfaceSpec& Look, Window Owner) const;
    // The title-bar caption and the icon name (WM_NAME, WM_ICON_NAME and their EWMH forms).
    void WriteCaption(Window W, const SurfaceSpec& Look) const;
    // The state a window manager reads when the window is mapped; it drops it again when the
    // window is withdrawn, so it is written before every map.
    void WriteStateBeforeMap(Window W, const SurfaceSpec& Look) const;
    void WriteUserTime(Window W, Time UserTime) const;
    // The position and size hints; a fixed-size window's only size. Written again when the
    // window takes another size of its own.
    void WriteNormalHints(Window W, const SurfaceSpec& Look) const;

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
    void WriteClientHints(Window W) const;
    void WriteProtocols(Window W) const;
    void WriteWindowType(Window W, const SurfaceSpec& Look) const;
    void WriteMotifHints(Window W, const SurfaceSpec& Look) const;
    void WriteIcon(Window W, const IconImage& Icon) const;

    ::Display* FDisplay;
    const X11Atoms& FAtoms;
    X11ClientIdentity FIdentity;
    Window FRoot;
    mutable std::optional<bool> FWindowManager;
};

} // namespace vcl
