// The X server as the user sees it, watched from a connection of the harness's own: new
// top-level windows from the root's SubstructureNotify, every change of the screen's pixels
// from a DAMAGE object on the root (raw rectangles, each stamped when it arrives), keys through
// XTEST. The harness never blocks on the server while a window is being drawn, so that an
// event's stamp is the moment it came.
#pragma once

#include "Desktop.h"
#include "X11Session.h"

#include <X11/Xlib.h>

#include <deque>
#include <map>
#include <set>

namespace outside {

class X11Desktop : public Desktop
{
public:
    X11Desktop(const PrivateHome& Home, bool WithWindowManager);
    ~X11Desktop() override;

    std::vector<std::string> Settings() const override;
    bool Managed() const override { return FSession.Managed(); }
    void Forget() override;
    std::optional<SeenWindow> AwaitNewWindow(int QuietMilliseconds, TimePoint Deadline) override;
    bool AwaitGone(const SeenWindow& Window, TimePoint Deadline) override;
    void Focus(const SeenWindow& Window) override;
    void Type(Key Pressed) override;
    void TypeDigits(const std::string& Digits) override;
    void RequestClose(const SeenWindow& Window) override;

private:
    struct Mapping
    {
        Window Shown;
        TimePoint At;
    };
    struct Area
    {
        int X, Y, Width, Height;
        bool Meets(const XRectangle& R) const;
    };

    // Handles the events that have come, then waits for more until the deadline; returns
    // whether any came.
    bool Pump(TimePoint Deadline);
    void Handle(const XEvent& Event, TimePoint At);
    Window ClientOf(Window Shown) const;
    Area AreaOf(Window Shown, Window Client);

    X11Session FSession;
    ::Display* FConnection = nullptr;
    Window FRoot = 0;
    int FDamageEvent = 0;
    unsigned long FDamage = 0;
    Atom FWmProtocols = 0, FWmDeleteWindow = 0;

    // What the root's events have told: each window's place in its parent, and which
    // windows left the root for another parent.
    std::map<Window, Area> FSizes;
    std::map<Window, Window> FParents;
    std::deque<Mapping> FMapped;
    std::set<Window> FGone;
    // The client area being watched, and the last change inside it.
    std::optional<Area> FWatched;
    Window FWatchedShown = 0;
    TimePoint FLastChange;
};

} // namespace outside
