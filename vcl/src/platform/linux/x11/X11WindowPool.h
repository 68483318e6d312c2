// Top-level windows kept after their forms are gone, for the next forms of their kind to take:
// moving a withdrawn window and sending it what differs costs the server far less than a new
// window with all its properties, its icon and its picture. A window withdrawn under a window
// manager is taken again only once the manager has let it go (ICCCM 4.1.4): its WM_STATE
// removed or Withdrawn, and the window a child of the root again; any withdrawn window only once
// the server has reported it unmapped.
#pragma once

#include "platform/linux/x11/X11Atoms.h"
#include "platform/linux/x11/X11WindowProperties.h"

#include <deque>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

namespace vcl {

class X11WindowPool
{
public:
    struct Kept
    {
        Window Handle = None;
        X11WrittenProperties Written;
    };

    X11WindowPool(::Display* Dpy, const X11Atoms& Atoms);

    // Keeps K for a later form. Beyond the few it keeps, the oldest is given up: its window is
    // returned, to be destroyed (and forgotten); None otherwise.
    Window Keep(Kept K);
    // A window free to be mapped again, one Preferred accepts if there is one; nullopt when
    // none is.
    std::optional<Kept> Take(const std::function<bool(Window)>& Preferred);
    // W was withdrawn: it is not free until the server has unmapped it, and the window manager
    // running, if one is, has let it go. A window is then never mapped again in the same breath
    // as it was withdrawn, where the user and other clients could not see the one form go.
    void Withdrawn(Window W, bool ManagerRunning);
    // Follows what the window manager does with the windows: where it puts them, and when it
    // lets a withdrawn one go. Returns a kept window that another client destroyed, no longer
    // kept; None otherwise.
    Window Follow(const XEvent& E);
    // W is being destroyed.
    void Forget(Window W);
    // Every kept window, no longer kept; to be destroyed.
    std::vector<Window> GiveUpAll();

private:
    bool Free(Window W) const
    {
        return !FUnmapping.contains(W) && !FHeldByManager.contains(W) && !FFramed.contains(W);
    }
    bool ManagerLetGo(const XPropertyEvent& Change) const;
    // Forgets W and stops keeping it; W when it was kept, else None.
    Window Drop(Window W);

    ::Display* FDisplay;
    const X11Atoms& FAtoms;
    Window FRoot;
    std::deque<Kept> FKept;
    std::unordered_set<Window> FUnmapping;
    std::unordered_set<Window> FHeldByManager;
    // Windows a window manager has put in a frame of its own.
    std::unordered_set<Window> FFramed;
};

} // namespace vcl
